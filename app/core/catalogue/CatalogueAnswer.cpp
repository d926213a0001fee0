#include "CatalogueAnswer.h"

#include "core/json/SharedTexts.h"

#include <QThread>

#include <simdjson.h>

#include <algorithm>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

// Below this many elements an answer is decoded in one part: threads would cost more than they save. A
// stored part of 4,096 elements still goes to every core of a common machine.
constexpr qsizetype kElementsPerPart = 1024;

bool isBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

qsizetype skipBlanks(const char* data, qsizetype from, qsizetype size)
{
    while (from < size && isBlank(data[from]))
        ++from;
    return from;
}

// The answer is scanned 64 bytes at a time, as bit masks with one bit per byte: where strings lie follows
// from the unescaped quotes, and only brackets and commas outside strings are looked at one by one.
constexpr qsizetype kBlockBytes = 64;

struct BlockMasks {
    std::uint64_t quotes = 0;
    std::uint64_t backslashes = 0;
    std::uint64_t structure = 0; // brackets, braces and commas
};

#if defined(__SSE2__)
std::uint64_t bytesEqual(const char* block, char c)
{
    const __m128i wanted = _mm_set1_epi8(c);
    std::uint64_t mask = 0;
    for (int part = 0; part < 4; ++part) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(block + 16 * part));
        mask |= std::uint64_t(std::uint32_t(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, wanted)))) << (16 * part);
    }
    return mask;
}
#else
std::uint64_t bytesEqual(const char* block, char c)
{
    std::uint64_t mask = 0;
    for (int i = 0; i < kBlockBytes; ++i)
        mask |= std::uint64_t(block[i] == c) << i;
    return mask;
}
#endif

BlockMasks masksOf(const char* block)
{
    return {bytesEqual(block, '"'), bytesEqual(block, '\\'),
            bytesEqual(block, '[') | bytesEqual(block, ']') | bytesEqual(block, '{') |
                bytesEqual(block, '}') | bytesEqual(block, ',')};
}

// The bytes escaped by a backslash: the second of each pair in a run of backslashes. `carried` says
// whether the previous block's last byte escapes this block's first one, and is updated.
std::uint64_t escapedBytes(std::uint64_t backslashes, std::uint64_t& carried)
{
    constexpr std::uint64_t evenBits = 0x5555555555555555ULL;
    backslashes &= ~carried;
    const std::uint64_t followsEscape = (backslashes << 1) | carried;
    const std::uint64_t oddStarts = backslashes & ~evenBits & ~followsEscape;
    std::uint64_t evenStartsEnds = 0;
    carried = __builtin_add_overflow(oddStarts, backslashes, &evenStartsEnds) ? 1 : 0;
    const std::uint64_t invert = evenStartsEnds << 1;
    return (evenBits ^ invert) & followsEscape;
}

// Bit i set when an odd number of bits 0..i are set: the bytes from an opening quote up to (not
// including) its closing one.
std::uint64_t prefixXor(std::uint64_t bits)
{
    for (int shift = 1; shift < 64; shift *= 2)
        bits ^= bits << shift;
    return bits;
}

} // namespace

std::optional<QList<ElementSpan>> arrayElementSpans(const QByteArray& text)
{
    const char* data = text.constData();
    const qsizetype size = text.size();
    qsizetype i = skipBlanks(data, 0, size);
    if (i >= size || data[i] != '[')
        return std::nullopt;
    QList<ElementSpan> spans;
    qsizetype start = ++i;
    int depth = 0; // brackets open inside the array
    std::uint64_t carriedEscape = 0;
    std::uint64_t carriedString = 0; // all ones while a string runs on from the previous block
    for (qsizetype base = start; base < size; base += kBlockBytes) {
        const char* block = data + base;
        char last[kBlockBytes];
        if (size - base < kBlockBytes) {
            // Zeros match nothing the scan looks for.
            std::memset(last, 0, sizeof last);
            std::memcpy(last, block, std::size_t(size - base));
            block = last;
        }
        const BlockMasks masks = masksOf(block);
        const std::uint64_t quotes = masks.quotes & ~escapedBytes(masks.backslashes, carriedEscape);
        const std::uint64_t inString = prefixXor(quotes) ^ carriedString;
        carriedString = std::uint64_t(std::int64_t(inString) >> 63);
        for (std::uint64_t found = masks.structure & ~inString; found != 0; found &= found - 1) {
            const qsizetype at = base + __builtin_ctzll(found);
            const char c = data[at];
            if (c == '[' || c == '{') {
                ++depth;
            } else if (c == ']' || c == '}') {
                if (depth > 0) {
                    --depth;
                    continue;
                }
                if (c != ']')
                    return std::nullopt;
                // "[]" and "[ ]" have no element; any other blank element fails to decode later.
                if (skipBlanks(data, start, at) < at || !spans.isEmpty())
                    spans.append({start, at});
                if (skipBlanks(data, at + 1, size) != size)
                    return std::nullopt;
                return spans;
            } else if (depth == 0) {
                spans.append({start, at});
                start = at + 1;
            }
        }
    }
    return std::nullopt;
}

std::optional<nlohmann::ordered_json> decodeElement(const QByteArray& text, ElementSpan span)
{
    const char* data = text.constData();
    nlohmann::ordered_json element =
        nlohmann::ordered_json::parse(data + span.begin, data + span.end, nullptr, false);
    if (element.is_discarded())
        return std::nullopt;
    return element;
}

bool DecodedElement::isObject() const
{
    return fast ? fast->is_object() : complete && complete->is_object();
}

struct ElementDecoder::State {
    simdjson::dom::parser parser;
    simdjson::dom::element fast;
    nlohmann::ordered_json complete;
    SharedTexts texts{kElementsPerPart * SharedTexts::rowCharacters};
};

ElementDecoder::ElementDecoder()
    : m_state(std::make_unique<State>())
{
}

ElementDecoder::~ElementDecoder() = default;

std::optional<DecodedElement> ElementDecoder::decode(const QByteArray& text, ElementSpan span)
{
    // The parser copies the element into its own padded buffer: the answer has no padding of its own.
    const char* data = text.constData() + span.begin;
    const std::size_t size = std::size_t(span.end - span.begin);
    if (m_state->parser.parse(data, size, true).get(m_state->fast) == simdjson::SUCCESS)
        return DecodedElement{&m_state->fast, nullptr, &m_state->texts};
    std::optional<nlohmann::ordered_json> complete = decodeElement(text, span);
    if (!complete)
        return std::nullopt;
    m_state->complete = std::move(*complete);
    return DecodedElement{nullptr, &m_state->complete};
}

QList<ElementRange> decodingParts(qsizetype elements)
{
    const qsizetype threads = std::max(1, QThread::idealThreadCount());
    const qsizetype count = std::clamp<qsizetype>(elements / kElementsPerPart, 1, threads);
    QList<ElementRange> ranges;
    for (qsizetype part = 0; part < count; ++part)
        ranges.append({elements * part / count, elements * (part + 1) / count});
    return ranges;
}

LocatedAnswer locateCatalogueAnswer(QByteArray body, const QString& action)
{
    std::optional<QList<ElementSpan>> spans = arrayElementSpans(body);
    if (!spans)
        throw invalidCatalogueAnswer(action);
    return LocatedAnswer{std::move(body), std::move(*spans)};
}

ProviderFormatError invalidCatalogueAnswer(const QString& action)
{
    return ProviderFormatError(QStringLiteral("Invalid catalogue response for ") + action);
}
