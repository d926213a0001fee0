#pragma once

#include "core/errors/ProviderFormatError.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QtConcurrent/QtConcurrentMap>

#include <nlohmann/json.hpp>

#include <memory>
#include <optional>
#include <utility>

namespace simdjson::dom {
class element;
}
class SharedTexts;

// Reading a catalogue answer, which must be a JSON array. The array's elements are located first without
// decoding them, then decoded one by one, large answers in parallel parts, so no answer is ever held
// decoded as a whole. Only the array's objects become rows. Elements are read by the fast reader; the few
// it refuses that are still JSON (integers beyond 64 bits, deep nesting) by the complete one.

struct ElementSpan {
    qsizetype begin = 0;
    qsizetype end = 0; // one past the element's last byte (white space around it included)
};

// Where the elements of a JSON array text lie; none when the text is not one bracketed array (white
// space around it aside). The elements themselves are not checked here: decoding them does that.
std::optional<QList<ElementSpan>> arrayElementSpans(const QByteArray& text);

// The element decoded; none when it is not valid JSON.
std::optional<nlohmann::ordered_json> decodeElement(const QByteArray& text, ElementSpan span);

// One decoded element: exactly one of the two is set.
struct DecodedElement {
    const simdjson::dom::element* fast = nullptr;
    const nlohmann::ordered_json* complete = nullptr;
    // Where the texts of the rows formed from a fast reader's element go: the rows of a part are
    // formed and freed together, so their texts need not be allocated one by one.
    SharedTexts* texts = nullptr;
    bool isObject() const;
};

// Decodes the elements of one part, one after the other, reusing its buffers.
class ElementDecoder {
public:
    ElementDecoder();
    ~ElementDecoder();
    ElementDecoder(const ElementDecoder&) = delete;
    ElementDecoder& operator=(const ElementDecoder&) = delete;

    // The element decoded, valid until the next call; none when it is not valid JSON.
    std::optional<DecodedElement> decode(const QByteArray& text, ElementSpan span);

private:
    struct State;
    std::unique_ptr<State> m_state;
};

// The parts a list of elements is decoded in: a single part for small answers.
struct ElementRange {
    qsizetype first = 0;
    qsizetype last = 0; // one past
};
QList<ElementRange> decodingParts(qsizetype elements);

// "Invalid catalogue response for " followed by the action.
ProviderFormatError invalidCatalogueAnswer(const QString& action);

template<class Row> struct CatalogueList {
    QList<Row> rows;
    qsizetype count = 0; // elements of the answer, objects or not
};

// An answer whose elements have been located, kept whole so that its elements can be decoded a part at
// a time.
struct LocatedAnswer {
    QByteArray body;
    QList<ElementSpan> spans;
};

// Fails with invalidCatalogueAnswer when the body is not one JSON array.
LocatedAnswer locateCatalogueAnswer(QByteArray body, const QString& action);

// Decodes the answer's elements in `range` (large ranges in parallel parts) and adds them to the collector
// in answer order. Fails with invalidCatalogueAnswer, adding nothing, when one of them is not JSON.
template<class Collector>
void decodeAnswerElements(const LocatedAnswer& answer, ElementRange range, Collector& collector,
                          const QString& action)
{
    struct Part {
        typename Collector::Part decoded;
        bool invalid = false;
    };
    // Decoding is the collector's const part, safe to run in several parts at once; adding keeps the
    // answer's order.
    const Collector& reader = collector;
    const auto decodePart = [&answer, &reader](const ElementRange& part) {
        Part decoded;
        // At least one row per element for most answers: the list is not moved as it grows.
        decoded.decoded.reserve(part.last - part.first);
        ElementDecoder decoder;
        for (qsizetype i = part.first; i < part.last; ++i) {
            const std::optional<DecodedElement> element = decoder.decode(answer.body, answer.spans.at(i));
            if (!element) {
                decoded.invalid = true;
                break;
            }
            if (element->isObject())
                reader.decode(*element, decoded.decoded);
        }
        return decoded;
    };
    QList<ElementRange> ranges = decodingParts(range.last - range.first);
    for (ElementRange& part : ranges) {
        part.first += range.first;
        part.last += range.first;
    }
    QList<Part> parts;
    if (ranges.size() == 1)
        parts.append(decodePart(ranges.constFirst()));
    else
        parts = QtConcurrent::blockingMapped<QList<Part>>(ranges, decodePart);
    for (const Part& part : std::as_const(parts)) {
        if (part.invalid)
            throw invalidCatalogueAnswer(action);
    }
    if constexpr (requires(Collector & c) { c.reserve(qsizetype()); }) {
        qsizetype rows = 0;
        for (const Part& part : std::as_const(parts))
            rows += part.decoded.size();
        collector.reserve(rows);
    }
    for (Part& part : parts)
        collector.add(std::exchange(part.decoded, {}));
}

// The rows a collector forms from a whole answer body. Takes the body so that it is freed before the rows
// are formed. Meant to run off the UI thread; it may use further worker threads for the decoding.
template<class Collector>
CatalogueList<typename Collector::Row> formCatalogueList(QByteArray body, const QString& action,
                                                         Collector collector)
{
    LocatedAnswer answer = locateCatalogueAnswer(std::move(body), action);
    decodeAnswerElements(answer, ElementRange{0, answer.spans.size()}, collector, action);
    CatalogueList<typename Collector::Row> list;
    list.count = answer.spans.size();
    answer = LocatedAnswer();
    list.rows = collector.take();
    return list;
}
