#pragma once

#include <QAbstractListModel>
#include <QHash>
#include <QList>

#include <algorithm>
#include <type_traits>
#include <vector>

// Applies a new list to a list model as a view wants it: rows that left are removed, rows that came are
// inserted, rows that stayed are moved where they now belong and announced as changed only when what
// they show differs. A view bound to the model keeps its delegates, its current item and its scroll
// position; a reset would throw all three away.
//
// Rows are matched by a key (a title's id, a catalogue row id); equal keys are matched in order, so a
// list with repeats still updates in place. The common head and tail are matched without hashing, so a
// refresh of 100,000 rows that changed a few costs one pass. Rows that stayed but changed their order
// are moved (the longest run that kept its order stays put); past `moveLimit` moves they are removed
// and inserted again, which costs a few range notifications instead of one per row.
namespace ListRows {

inline constexpr qsizetype kMoveLimit = 64;
// Past this many separate ranges to remove or insert, the changed middle is replaced in one removal
// and one insertion: each range costs the view a pass over its delegates.
inline constexpr qsizetype kRangeLimit = 512;

namespace Detail {

// The row notifications are protected members of the model; a class derived from it may take their
// addresses, which then apply to any list model.
struct Notifications : QAbstractListModel {
    static constexpr auto beginInsert = &Notifications::beginInsertRows;
    static constexpr auto endInsert = &Notifications::endInsertRows;
    static constexpr auto beginRemove = &Notifications::beginRemoveRows;
    static constexpr auto endRemove = &Notifications::endRemoveRows;
    static constexpr auto beginMove = &Notifications::beginMoveRows;
    static constexpr auto endMove = &Notifications::endMoveRows;
};

// Marks the longest subsequence of `values` (distinct) that rises: those rows keep their order.
inline std::vector<bool> risingRun(const std::vector<qsizetype>& values)
{
    std::vector<qsizetype> ends; // ends[l]: where the rising run of length l + 1 with the lowest end ends
    std::vector<qsizetype> before(values.size(), -1);
    for (qsizetype at = 0; at < qsizetype(values.size()); ++at) {
        const auto place = std::lower_bound(
            ends.begin(), ends.end(), values[std::size_t(at)],
            [&](qsizetype end, qsizetype value) { return values[std::size_t(end)] < value; });
        const qsizetype length = place - ends.begin();
        before[std::size_t(at)] = length > 0 ? ends[std::size_t(length - 1)] : -1;
        if (place == ends.end())
            ends.push_back(at);
        else
            *place = at;
    }
    std::vector<bool> kept(values.size(), false);
    for (qsizetype at = ends.empty() ? -1 : ends.back(); at >= 0; at = before[std::size_t(at)])
        kept[std::size_t(at)] = true;
    return kept;
}

} // namespace Detail

// Turns `rows`, the model's storage, into `next` with row notifications on `model`; at every
// notification `rows` holds what the model shows, so a view that reads rows while it reacts reads the
// right ones. `keyOf(row)` gives a row's key (any type QHash takes); `sameShown(held, next)` says whether
// a row that stayed shows the same, else it is announced as changed. Every row that stayed takes its new
// value either way.
template<class Row, class KeyOf, class SameShown>
void apply(QAbstractListModel& model, QList<Row>& rows, QList<Row> next, KeyOf keyOf, SameShown sameShown,
           qsizetype moveLimit = kMoveLimit)
{
    using Key = std::decay_t<decltype(keyOf(std::as_const(rows).front()))>;
    using N = Detail::Notifications;
    const QModelIndex root;
    const qsizetype heldCount = rows.size();
    const qsizetype nextCount = next.size();

    // The common head and tail stay where they are.
    qsizetype head = 0;
    while (head < heldCount && head < nextCount && keyOf(rows.at(head)) == keyOf(next.at(head)))
        ++head;
    qsizetype tail = 0;
    while (tail < heldCount - head && tail < nextCount - head &&
           keyOf(rows.at(heldCount - 1 - tail)) == keyOf(next.at(nextCount - 1 - tail)))
        ++tail;
    const qsizetype heldMiddle = heldCount - head - tail;
    const qsizetype nextMiddle = nextCount - head - tail;

    // Which held row of the middle each new row of the middle is; -1: a row that came.
    std::vector<qsizetype> heldOf(std::size_t(nextMiddle), -1);
    std::vector<qsizetype> nextOf(std::size_t(heldMiddle), -1);
    if (heldMiddle > 0 && nextMiddle > 0) {
        QHash<Key, qsizetype> first;
        first.reserve(heldMiddle);
        std::vector<qsizetype> sameKeyAfter(std::size_t(heldMiddle), -1);
        for (qsizetype held = heldMiddle - 1; held >= 0; --held) {
            auto found = first.find(keyOf(rows.at(head + held)));
            if (found == first.end()) {
                first.insert(keyOf(rows.at(head + held)), held);
            } else {
                sameKeyAfter[std::size_t(held)] = found.value();
                found.value() = held;
            }
        }
        for (qsizetype at = 0; at < nextMiddle; ++at) {
            auto found = first.find(keyOf(next.at(head + at)));
            if (found == first.end() || found.value() < 0)
                continue;
            const qsizetype held = found.value();
            found.value() = sameKeyAfter[std::size_t(held)];
            heldOf[std::size_t(at)] = held;
            nextOf[std::size_t(held)] = at;
        }
    }

    // Rows that stayed out of order move, unless that takes too many moves.
    std::vector<qsizetype> stayed; // new places of the rows that stayed, in the new order
    std::vector<qsizetype> heldPlaces;
    for (qsizetype at = 0; at < nextMiddle; ++at) {
        if (heldOf[std::size_t(at)] >= 0) {
            stayed.push_back(at);
            heldPlaces.push_back(heldOf[std::size_t(at)]);
        }
    }
    std::vector<bool> inOrder = Detail::risingRun(heldPlaces);
    const auto outOfOrder = qsizetype(std::count(inOrder.begin(), inOrder.end(), false));
    const auto forget = [&](qsizetype stayedAt) {
        const qsizetype at = stayed[std::size_t(stayedAt)];
        nextOf[std::size_t(heldOf[std::size_t(at)])] = -1;
        heldOf[std::size_t(at)] = -1;
    };
    const auto countRuns = [](const std::vector<qsizetype>& places) {
        qsizetype runs = 0;
        for (std::size_t at = 0; at < places.size(); ++at)
            runs += places[at] < 0 && (at == 0 || places[at - 1] >= 0) ? 1 : 0;
        return runs;
    };
    if (outOfOrder > moveLimit) {
        for (qsizetype at = 0; at < qsizetype(stayed.size()); ++at)
            if (!inOrder[std::size_t(at)])
                forget(at);
    }
    if (countRuns(nextOf) + countRuns(heldOf) > kRangeLimit) {
        for (qsizetype at = 0; at < qsizetype(stayed.size()); ++at)
            if (heldOf[std::size_t(stayed[std::size_t(at)])] >= 0)
                forget(at);
    }

    // Rows that left, the last range first so the places before it hold.
    for (qsizetype last = heldMiddle - 1; last >= 0;) {
        if (nextOf[std::size_t(last)] >= 0) {
            --last;
            continue;
        }
        qsizetype first = last;
        while (first > 0 && nextOf[std::size_t(first - 1)] < 0)
            --first;
        (model.*N::beginRemove)(root, int(head + first), int(head + last));
        rows.remove(head + first, last - first + 1);
        (model.*N::endRemove)();
        last = first - 1;
    }

    // The middle now holds the rows that stayed in their old order; each moves behind the row that
    // comes before it in the new order.
    std::vector<qsizetype> order; // new places of the middle's rows, as they stand
    for (qsizetype held = 0; held < heldMiddle; ++held)
        if (nextOf[std::size_t(held)] >= 0)
            order.push_back(nextOf[std::size_t(held)]);
    const auto placeOf = [&order](qsizetype at) {
        return qsizetype(std::find(order.begin(), order.end(), at) - order.begin());
    };
    qsizetype previous = -1;
    for (qsizetype stayedAt = 0; stayedAt < qsizetype(stayed.size()); ++stayedAt) {
        const qsizetype at = stayed[std::size_t(stayedAt)];
        if (heldOf[std::size_t(at)] < 0)
            continue;
        if (!inOrder[std::size_t(stayedAt)]) {
            const qsizetype from = placeOf(at);
            const qsizetype before = previous < 0 ? 0 : placeOf(previous) + 1;
            if (from != before) {
                (model.*N::beginMove)(root, int(head + from), int(head + from), root, int(head + before));
                const qsizetype to = from < before ? before - 1 : before;
                rows.move(head + from, head + to);
                const auto source = order.begin() + from;
                if (from < before)
                    std::rotate(source, source + 1, order.begin() + before);
                else
                    std::rotate(order.begin() + before, source, source + 1);
                (model.*N::endMove)();
            }
        }
        previous = at;
    }

    // Rows that came, the first range first so the places before it are final.
    for (qsizetype first = 0; first < nextMiddle;) {
        if (heldOf[std::size_t(first)] >= 0) {
            ++first;
            continue;
        }
        qsizetype last = first;
        while (last + 1 < nextMiddle && heldOf[std::size_t(last + 1)] < 0)
            ++last;
        (model.*N::beginInsert)(root, int(head + first), int(head + last));
        rows.insert(head + first, last - first + 1, next.at(head + first));
        for (qsizetype at = first + 1; at <= last; ++at)
            rows[head + at] = std::move(next[head + at]);
        (model.*N::endInsert)();
        first = last + 1;
    }

    // Rows that stayed take their new values; those that show something else are announced.
    qsizetype changedFrom = -1;
    const auto announce = [&](qsizetype end) {
        if (changedFrom >= 0)
            emit model.dataChanged(model.index(int(changedFrom)), model.index(int(end - 1)));
        changedFrom = -1;
    };
    for (qsizetype at = 0; at < nextCount; ++at) {
        const qsizetype middle = at - head;
        const bool came = middle >= 0 && middle < nextMiddle && heldOf[std::size_t(middle)] < 0;
        if (came) {
            announce(at);
            continue;
        }
        const bool same = sameShown(std::as_const(rows).at(at), std::as_const(next).at(at));
        rows[at] = std::move(next[at]);
        if (same)
            announce(at);
        else if (changedFrom < 0)
            changedFrom = at;
    }
    announce(nextCount);
}

} // namespace ListRows
