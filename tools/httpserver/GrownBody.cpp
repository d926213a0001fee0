/*
 * Grows an answer to at least a wanted size by repeating a small unit between a fixed head and
 * tail. One planning step picks the three parts and the repeat count; the piece generator and the
 * size calculation both use it, so an announced length matches the bytes produced. The generator
 * keeps its position in shared state and walks through head, units and tail, one piece for each
 * call.
 */
#include "GrownBody.h"

#include <algorithm>
#include <memory>

namespace {

constexpr qsizetype kPieceBytes = 64 * 1024;

struct Growth {
    QByteArray head;
    QByteArray unit; // repeated between head and tail
    QByteArray tail;
    qint64 repeats = 0;
};

// Rounds the repeats up, so the result is never shorter than asked but may run over by less than
// one unit. For [1,2] and 20 bytes the head is 4, the unit 4 and the tail 1: room is 15, repeats
// are 4 and the total is 21. If head and tail already exceed the size, repeats are 0 and nothing
// is cut.
Growth planFor(const QByteArray& answer, qint64 bytes)
{
    const QByteArray text = answer.trimmed();
    const QByteArray inner = text.size() >= 2 ? text.mid(1, text.size() - 2).trimmed() : QByteArray();
    Growth growth;
    if (text.startsWith('{') && text.endsWith('}')) {
        growth.head = '{' + inner + (inner.isEmpty() ? "" : ",") + "\"padding\":\"";
        growth.unit = "x";
        growth.tail = "\"}";
    } else if (text.startsWith('[') && text.endsWith(']') && !inner.isEmpty()) {
        growth.head = '[' + inner;
        growth.unit = ',' + inner;
        growth.tail = "]";
    } else {
        // An empty array lands here too: with no element to repeat, a leading comma would break
        // the JSON. Trailing blanks do not.
        growth.head = answer;
        growth.unit = " ";
    }
    const qint64 room = bytes - growth.head.size() - growth.tail.size();
    growth.repeats = std::max<qint64>(0, (room + growth.unit.size() - 1) / growth.unit.size());
    return growth;
}

} // namespace

std::function<QByteArray()> grownBody(const QByteArray& answer, qint64 bytes)
{
    struct State {
        Growth growth;
        QByteArray block; // whole units, about one piece
        qint64 unitsPerBlock = 1;
        int stage = 0; // head, units, tail, end
    };
    // std::function needs a copyable callable, so the state is shared: copies of the returned
    // function continue one sequence instead of starting their own.
    auto state = std::make_shared<State>();
    state->growth = planFor(answer, bytes);
    // A unit larger than a piece still gives one unit per block, so pieces can exceed 64 KiB when
    // the array is large.
    state->unitsPerBlock = std::max<qint64>(1, kPieceBytes / state->growth.unit.size());
    state->block = state->growth.unit.repeated(state->unitsPerBlock);
    return [state]() -> QByteArray {
        Growth& growth = state->growth;
        switch (state->stage) {
        case 0:
            // The stage moves on before the return, so the next call resumes after the head. An
            // empty head must fall through, because returning it would end the body early.
            state->stage = 1;
            if (!growth.head.isEmpty())
                return growth.head;
            [[fallthrough]];
        case 1:
            // Full blocks go out first, then one shorter rest. With a one-byte unit and 150000
            // repeats the pieces are 65536, 65536 and 18928 bytes.
            if (growth.repeats >= state->unitsPerBlock) {
                growth.repeats -= state->unitsPerBlock;
                return state->block;
            }
            if (growth.repeats > 0) {
                const QByteArray rest = growth.unit.repeated(growth.repeats);
                growth.repeats = 0;
                return rest;
            }
            state->stage = 2;
            [[fallthrough]];
        case 2:
            state->stage = 3;
            if (!growth.tail.isEmpty())
                return growth.tail;
            [[fallthrough]];
        default:
            return {};
        }
    };
}

qint64 grownBodySize(const QByteArray& answer, qint64 bytes)
{
    const Growth growth = planFor(answer, bytes);
    return growth.head.size() + growth.repeats * growth.unit.size() + growth.tail.size();
}
