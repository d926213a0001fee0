/*
 * Encodes texts one after another into heap blocks that are never resized, so earlier views hold
 * while later texts are added.
 */
#include "BoundTexts.h"

#include <QStringEncoder>

#include <algorithm>

std::string_view BoundTexts::add(const QString& text)
{
    QStringEncoder toUtf8(QStringEncoder::Utf8);
    const std::size_t needed = std::size_t(toUtf8.requiredSpace(text.size()));
    // Room is judged by the encoder's upper bound, while m_used grows by the bytes really written.
    while (m_current < m_blocks.size() && m_blocks[m_current].size - m_used < needed) {
        ++m_current;
        m_used = 0;
    }
    if (m_current == m_blocks.size()) {
        const std::size_t size = std::max(kBlockBytes, needed);
        m_blocks.push_back({std::make_unique<char[]>(size), size});
        m_used = 0;
    }
    char* const start = m_blocks[m_current].bytes.get() + m_used;
    char* const end = toUtf8.appendToBuffer(start, text);
    m_used += std::size_t(end - start);
    return {start, std::size_t(end - start)};
}

void BoundTexts::clear()
{
    m_current = 0;
    m_used = 0;
}
