#include "BoundTexts.h"

#include <QStringEncoder>

#include <algorithm>

namespace {
// A statement with a text or two takes a small block; a bulk insert soon takes large ones.
constexpr qsizetype kFirstBlockBytes = 4 * 1024;
constexpr qsizetype kBlockBytes = 64 * 1024;
} // namespace

std::string_view BoundTexts::add(QStringView text)
{
    QStringEncoder toUtf8(QStringEncoder::Utf8);
    const qsizetype room = toUtf8.requiredSpace(text.size());
    if (m_blocks.empty() || m_used + room > m_blocks[m_current].size) {
        if (!m_blocks.empty() && m_used > 0)
            ++m_current;
        m_used = 0;
        while (m_current < m_blocks.size() && m_blocks[m_current].size < room)
            ++m_current;
        if (m_current >= m_blocks.size()) {
            const qsizetype size = std::max(room, m_blocks.empty() ? kFirstBlockBytes : kBlockBytes);
            m_blocks.push_back({std::make_unique<char[]>(std::size_t(size)), size});
            m_current = m_blocks.size() - 1;
        }
    }
    char* const start = m_blocks[m_current].bytes.get() + m_used;
    char* const end = toUtf8.appendToBuffer(start, text);
    m_used += end - start;
    return std::string_view(start, std::size_t(end - start));
}

void BoundTexts::clear()
{
    m_current = 0;
    m_used = 0;
}
