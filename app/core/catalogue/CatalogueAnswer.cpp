#include "CatalogueAnswer.h"

#include "core/json/SharedTexts.h"

#include <QThread>

#include <simdjson.h>

#include <algorithm>
#include <cstring>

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

// The closing quote of the string opened at `open`, or `size` when there is none. Brackets and commas
// inside a string do not count; the search jumps from quote to quote, as strings hold most of the bytes.
qsizetype stringEnd(const char* data, qsizetype open, qsizetype size)
{
    qsizetype from = open + 1;
    while (from < size) {
        const void* found = std::memchr(data + from, '"', std::size_t(size - from));
        if (!found)
            return size;
        const qsizetype quote = static_cast<const char*>(found) - data;
        qsizetype escapes = 0;
        while (quote - escapes - 1 > open && data[quote - escapes - 1] == '\\')
            ++escapes;
        if (escapes % 2 == 0)
            return quote;
        from = quote + 1;
    }
    return size;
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
    for (; i < size; ++i) {
        const char c = data[i];
        if (c == '"') {
            i = stringEnd(data, i, size);
            if (i >= size)
                return std::nullopt;
        } else if (c == '[' || c == '{') {
            ++depth;
        } else if (c == ']' || c == '}') {
            if (depth > 0) {
                --depth;
                continue;
            }
            if (c != ']')
                return std::nullopt;
            // "[]" and "[ ]" have no element; any other blank element fails to decode later.
            if (skipBlanks(data, start, i) < i || !spans.isEmpty())
                spans.append({start, i});
            if (skipBlanks(data, i + 1, size) != size)
                return std::nullopt;
            return spans;
        } else if (c == ',' && depth == 0) {
            spans.append({start, i});
            start = i + 1;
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
