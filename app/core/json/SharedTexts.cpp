#include "SharedTexts.h"

#include <algorithm>

namespace {

// Characters per block at most: large enough that a list allocates rarely, small enough that keeping one
// row of a list alive keeps little memory. Blocks stay below the size the C allocator maps separately
// (128 KiB): mapped blocks come back as fresh pages every time, and first touches of pages cost more
// than the reading.
constexpr qsizetype largestBlock = 16 * 1024;
constexpr qsizetype smallestBlock = 256;

bool isAscii(std::string_view text)
{
    unsigned char any = 0;
    for (const char c : text)
        any |= static_cast<unsigned char>(c);
    return any < 0x80;
}

} // namespace

SharedTexts::SharedTexts(qsizetype expectedCharacters)
    : m_blockCharacters(std::clamp(expectedCharacters, smallestBlock, largestBlock))
{
}

QString SharedTexts::text(std::string_view utf8)
{
    const auto length = qsizetype(utf8.size());
    if (length == 0 || !isAscii(utf8))
        return QString::fromUtf8(utf8.data(), length);
    // Each text keeps the terminating zero QString promises after its characters.
    if (!m_block.d_ptr() || m_used + length + 1 > m_block.constAllocatedCapacity()) {
        const auto [header, data] =
            QTypedArrayData<char16_t>::allocate(std::max(m_blockCharacters, length + 1));
        Q_CHECK_PTR(header);
        m_block = QStringPrivate(header, data, 0);
        m_used = 0;
    }
    char16_t* start = m_block.data() + m_used;
    std::copy(utf8.begin(), utf8.end(), start);
    start[length] = u'\0';
    m_used += length + 1;
    m_block.d_ptr()->ref();
    return QString(QStringPrivate(m_block.d_ptr(), start, length));
}
