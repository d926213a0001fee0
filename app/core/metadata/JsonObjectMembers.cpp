#include "JsonObjectMembers.h"

namespace {

bool isSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

class Scanner {
public:
    explicit Scanner(std::string_view text)
        : m_text(text)
    {
    }

    void skipSpace()
    {
        while (m_at < m_text.size() && isSpace(m_text[m_at]))
            ++m_at;
    }
    bool atEnd() const { return m_at >= m_text.size(); }
    char peek() const { return m_text[m_at]; }
    void advance() { ++m_at; }

    std::string_view string()
    {
        const std::size_t start = m_at++;
        skipStringBody();
        return m_text.substr(start, m_at - start);
    }

    std::string_view value()
    {
        const std::size_t start = m_at;
        const char first = m_text[m_at];
        if (first == '"') {
            ++m_at;
            skipStringBody();
        } else if (first == '{' || first == '[') {
            skipNested();
        } else {
            while (m_at < m_text.size() && !isDelimiter(m_text[m_at]))
                ++m_at;
        }
        return m_text.substr(start, m_at - start);
    }

private:
    static bool isDelimiter(char c) { return c == ',' || c == '}' || c == ']' || isSpace(c); }

    // From just after the opening quote to just after the closing one.
    void skipStringBody()
    {
        while (m_at < m_text.size() && m_text[m_at] != '"')
            m_at += m_text[m_at] == '\\' ? 2 : 1;
        ++m_at;
    }

    void skipNested()
    {
        int depth = 0;
        while (m_at < m_text.size()) {
            const char c = m_text[m_at++];
            if (c == '"')
                skipStringBody();
            else if (c == '{' || c == '[')
                ++depth;
            else if ((c == '}' || c == ']') && --depth == 0)
                return;
        }
    }

    std::string_view m_text;
    std::size_t m_at = 0;
};

} // namespace

std::vector<JsonMemberSlice> jsonObjectMembers(std::string_view validJson)
{
    std::vector<JsonMemberSlice> members;
    Scanner scanner(validJson);
    scanner.skipSpace();
    if (scanner.atEnd() || scanner.peek() != '{')
        return members;
    scanner.advance();
    while (true) {
        scanner.skipSpace();
        if (scanner.atEnd() || scanner.peek() == '}')
            break;
        const std::string_view key = scanner.string();
        scanner.skipSpace();
        scanner.advance(); // ':'
        scanner.skipSpace();
        members.push_back({key, scanner.value()});
        scanner.skipSpace();
        if (!scanner.atEnd() && scanner.peek() == ',')
            scanner.advance();
    }
    return members;
}
