// ListRows::apply on a list model of 100,000 rows, as a browser grid of a large catalogue refreshes:
// nothing changed, one mark changed, one row added, one moved far, a row in ten dropped, the order
// reversed. Prints min / median / max milliseconds over 15 runs and the machine's load average.
//
//   build/bin/bench_list_rows
#include "core/models/ListRows.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>

#include <algorithm>
#include <cstdio>
#include <functional>

namespace {

constexpr int kRows = 100000;
constexpr int kRuns = 15;

// The rowId is the card's identity across two lists; name and favourite are the content that may
// change under it.
struct Card {
    qint64 rowId = 0;
    QString name;
    bool favourite = false;
};

class CardModel : public QAbstractListModel {
public:
    QList<Card> cards;

    int rowCount(const QModelIndex& parent = {}) const override
    {
        // A flat list: a valid parent is a row, and rows have no children.
        return parent.isValid() ? 0 : int(cards.size());
    }
    QVariant data(const QModelIndex& index, int) const override { return cards.at(index.row()).name; }
    // Gives ListRows the live list, the key that pairs old rows with new ones, and the test for
    // changed content. The test leaves out rowId because it compares cards already paired by it.
    void show(QList<Card> next)
    {
        ListRows::apply(
            *this, cards, std::move(next), [](const Card& card) { return card.rowId; },
            [](const Card& held, const Card& next) {
                return held.name == next.name && held.favourite == next.favourite;
            });
    }
};

QList<Card> cardsOf(int count)
{
    QList<Card> cards;
    cards.reserve(count);
    for (int n = 0; n < count; ++n)
        cards.append({n, QStringLiteral("Title %1").arg(n), false});
    return cards;
}

// The edit runs once, outside the timing, and its result is the target of all fifteen runs. Each
// run starts with a new model in the old state, because applying the change to an updated model
// would measure the unchanged case.
void measure(const char* name, const std::function<QList<Card>(const QList<Card>&)>& edit)
{
    const QList<Card> before = cardsOf(kRows);
    const QList<Card> after = edit(before);
    QList<double> times;
    int notifications = 0;
    for (int run = 0; run < kRuns; ++run) {
        CardModel model;
        model.cards = before;
        int seen = 0;
        // Counts signals, not rows: a removal of several adjacent rows announced together adds
        // one. The counting itself is a single increment inside the timed call.
        QObject::connect(&model, &QAbstractItemModel::rowsInserted, [&] { ++seen; });
        QObject::connect(&model, &QAbstractItemModel::rowsRemoved, [&] { ++seen; });
        QObject::connect(&model, &QAbstractItemModel::rowsMoved, [&] { ++seen; });
        QObject::connect(&model, &QAbstractItemModel::dataChanged, [&] { ++seen; });
        QList<Card> next = after;
        // QList shares its data between copies. Detaching here makes the deep copy of the new list
        // before the clock starts, instead of at the first write inside show.
        next.detach();
        QElapsedTimer clock;
        clock.start();
        model.show(std::move(next));
        times.append(double(clock.nsecsElapsed()) / 1e6);
        notifications = seen;
    }
    std::sort(times.begin(), times.end());
    std::printf("list-rows %-22s min %7.2f ms  median %7.2f ms  max %7.2f ms  (%d notifications)\n", name,
                times.front(), times.at(times.size() / 2), times.back(), notifications);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QFile load(QStringLiteral("/proc/loadavg"));
    if (load.open(QIODevice::ReadOnly))
        std::printf("load average %s", load.readLine().constData());
    std::printf("%d rows, %d runs each\n", kRows, kRuns);
    measure("unchanged", [](const QList<Card>& cards) { return cards; });
    // The list is taken by value, so the write detaches this copy and the list measure holds as
    // the old state stays as it was.
    measure("one mark changed", [](QList<Card> cards) {
        cards[kRows / 2].favourite = true;
        return cards;
    });
    measure("one row added", [](QList<Card> cards) {
        // The ids made by cardsOf end at 99,999, so kRows is a free id and the card counts as new.
        cards.insert(kRows / 2, {kRows, QStringLiteral("New"), false});
        return cards;
    });
    measure("one row moved far", [](QList<Card> cards) {
        // Row 99,990 goes to row 10, so nearly the whole list shifts by one although a single card
        // has moved.
        cards.move(kRows - 10, 10);
        return cards;
    });
    measure("a row in ten dropped", [](const QList<Card>& cards) {
        // Drops rows 5, 15, 25 up to 99,995: 10,000 separate gaps with no two dropped rows
        // adjacent, so the removals cannot be joined into one range.
        QList<Card> kept;
        for (int n = 0; n < cards.size(); ++n)
            if (n % 10 != 5)
                kept.append(cards.at(n));
        return kept;
    });
    measure("reversed", [](const QList<Card>& cards) { return QList<Card>(cards.crbegin(), cards.crend()); });
    return 0;
}
