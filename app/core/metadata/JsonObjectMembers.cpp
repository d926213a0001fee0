/*
 * Splits the text of a JSON object into key and value slices with a small forward-only scanner.
 * jsonObjectMembers checks the braces, colons and commas between members, while the scanner merely
 * finds where each key or value ends. The slices point into the caller's text and are valid only
 * as long as it is.
 */
#include "JsonObjectMembers.h"

#include <algorithm>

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
    // Steps over c when it is next.
    bool take(char c)
    {
        if (atEnd() || m_text[m_at] != c)
            return false;
        ++m_at;
        return true;
    }
    bool next(char c) const { return !atEnd() && m_text[m_at] == c; }

    std::string_view string()
    {
        // The caller has already checked that a quote is next, so it is stepped over unseen.
        const std::size_t start = m_at++;
        skipStringBody();
        // An unterminated string leaves m_at beyond the end, hence the clamp; the missing colon,
        // comma or brace then makes jsonObjectMembers fail.
        return m_text.substr(start, std::min(m_at, m_text.size()) - start);
    }

    std::string_view value()
    {
        const std::size_t start = m_at;
        if (atEnd())
            return {};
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
        return m_text.substr(start, std::min(m_at, m_text.size()) - start);
    }

private:
    static bool isDelimiter(char c) { return c == ',' || c == '}' || c == ']' || isSpace(c); }

    // From just after the opening quote to just after the closing one.
    void skipStringBody()
    {
        // A backslash takes the next character with it, so in "a\"b" the middle quote does not end
        // the string.
        while (m_at < m_text.size() && m_text[m_at] != '"')
            m_at += m_text[m_at] == '\\' ? 2 : 1;
        ++m_at;
    }

    void skipNested()
    {
        // Both bracket kinds share one depth, so a mismatched pair such as [} passes here and is
        // left to the reader's parse. Strings are skipped whole, because brackets inside them must
        // not count.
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

std::optional<std::vector<JsonMemberSlice>> jsonObjectMembers(std::string_view json)
{
    std::vector<JsonMemberSlice> members;
    Scanner scanner(json);
    scanner.skipSpace();
    if (!scanner.take('{'))
        return std::nullopt;
    scanner.skipSpace();
    bool more = !scanner.take('}');
    while (more) {
        scanner.skipSpace();
        if (!scanner.next('"'))
            return std::nullopt;
        const std::string_view key = scanner.string();
        scanner.skipSpace();
        if (!scanner.take(':'))
            return std::nullopt;
        scanner.skipSpace();
        const std::string_view value = scanner.value();
        // Empty when a delimiter or the end follows the colon, as in {"a":,"b":1}.
        if (value.empty())
            return std::nullopt;
        members.push_back({key, value});
        scanner.skipSpace();
        if (scanner.take('}'))
            more = false;
        else if (!scanner.take(','))
            return std::nullopt;
    }
    scanner.skipSpace();
    if (!scanner.atEnd())
        return std::nullopt;
    return members;
}
