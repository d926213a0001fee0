// A new list applied to a list model: which rows are removed, inserted, moved and announced as changed,
// and that a view following only the notifications (reading rows as each arrives) ends with the new list.
#include "core/models/ListRows.h"

#include <QAbstractItemModelTester>
#include <QRandomGenerator>
#include <QtTest>

namespace {

// The key says which row an item is and the value what it shows. A new key means another row; a
// new value under the same key means a changed row.
struct Item {
    QString key;
    QString value;
};

// "a b=2 c": keys a, b, c; b shows "2".
QList<Item> itemsOf(const QString& text)
{
    QList<Item> items;
    for (const QString& token : text.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        // Only the first equals sign splits, so "b=2" gives key "b" and value "2". A token without
        // one gets an empty value.
        const qsizetype equals = token.indexOf(QLatin1Char('='));
        items.append(equals < 0 ? Item{token, {}} : Item{token.left(equals), token.mid(equals + 1)});
    }
    return items;
}

// Turns an item back into the notation that itemsOf reads. The model displays this text and the
// checks compare it, so a difference in key or value shows up in either place.
QString textOf(const Item& item)
{
    return item.value.isEmpty() ? item.key : item.key + QLatin1Char('=') + item.value;
}

// A flat model whose items can be set directly. Direct assignment announces nothing, so it is for
// filling the model before anyone listens; later changes go through show.
class ItemModel : public QAbstractListModel {
public:
    QList<Item> items;

    int rowCount(const QModelIndex& parent = {}) const override
    {
        // Items have no children, so only the invalid root index has rows.
        return parent.isValid() ? 0 : int(items.size());
    }
    QVariant data(const QModelIndex& index, int role) const override
    {
        // checkIndex turns down invalid, foreign and out-of-range indexes before items.at is
        // reached.
        if (role != Qt::DisplayRole || !checkIndex(index, CheckIndexOption::IndexIsValid))
            return {};
        return textOf(items.at(index.row()));
    }
    // Hands the model, its held items and the new list to ListRows::apply with two rules: the
    // first lambda gives an item's identity, the second says whether a matched pair shows the same
    // value. Pairs that differ in value are the ones to be announced as changed.
    void show(QList<Item> next)
    {
        ListRows::apply(
            *this, items, std::move(next), [](const Item& item) { return item.key; },
            [](const Item& held, const Item& next) { return held.value == next.value; });
    }
};

// Writes inclusive row bounds as the expected logs do: 1 and 2 give "1..2", while 3 and 3 give
// just "3".
QString range(int first, int last)
{
    return first == last ? QString::number(first) : QStringLiteral("%1..%2").arg(first).arg(last);
}

// What a view sees: the notifications in order, and the rows it would hold by following them, reading
// each inserted or changed row when it is announced.
class Watcher {
public:
    QStringList log;
    QStringList rows;

    explicit Watcher(ItemModel& model)
        : m_model(model)
    {
        // The starting rows are copied once, so the model must be filled before the watcher is
        // built and must change only afterwards.
        for (int row = 0; row < model.rowCount(); ++row)
            rows.append(read(row));
        // The handlers capture this without a context object, so they stay connected until the
        // model goes. The model must therefore not change once the watcher is gone.
        QObject::connect(&model, &QAbstractItemModel::rowsRemoved,
                         [this](const QModelIndex&, int first, int last) {
                             log.append(QLatin1Char('-') + range(first, last));
                             // Both bounds are inclusive, hence the extra one: "-1..2" removes two
                             // rows.
                             rows.remove(first, last - first + 1);
                         });
        QObject::connect(&model, &QAbstractItemModel::rowsInserted,
                         [this](const QModelIndex&, int first, int last) {
                             log.append(QLatin1Char('+') + range(first, last));
                             // Going upwards puts each new row at its final place. The text is
                             // read now, so the model must already hold the inserted rows when it
                             // announces them.
                             for (int row = first; row <= last; ++row)
                                 rows.insert(row, read(row));
                         });
        QObject::connect(&model, &QAbstractItemModel::rowsMoved,
                         [this](const QModelIndex&, int first, int last, const QModelIndex&, int before) {
                             log.append(QStringLiteral("move %1>%2").arg(range(first, last)).arg(before));
                             // The handler follows single-row moves only. On failure QCOMPARE
                             // leaves just this lambda, with the row unmoved.
                             QCOMPARE(first, last);
                             // Qt gives the destination as the row to land before, counted while
                             // the moved row is still in place; QList::move wants the final index.
                             // In a list of four, "move 0>4" becomes move(0, 3), while "move 3>0"
                             // needs no correction.
                             rows.move(first, before > first ? before - 1 : before);
                         });
        QObject::connect(&model, &QAbstractItemModel::dataChanged,
                         [this](const QModelIndex& from, const QModelIndex& to) {
                             log.append(QLatin1Char('~') + range(from.row(), to.row()));
                             for (int row = from.row(); row <= to.row(); ++row)
                                 rows[row] = read(row);
                         });
        // The rows are not read again here, so a reset to different content leaves the old ones
        // behind and apply reports a mismatch.
        QObject::connect(&model, &QAbstractItemModel::modelReset,
                         [this] { log.append(QStringLiteral("reset")); });
    }

private:
    QString read(int row) const { return m_model.data(m_model.index(row), Qt::DisplayRole).toString(); }

    ItemModel& m_model;
};

QStringList textsOf(const QList<Item>& items)
{
    QStringList texts;
    for (const Item& item : items)
        texts.append(textOf(item));
    return texts;
}

QList<Item> numbered(int count, int from = 0)
{
    QList<Item> items;
    items.reserve(count);
    for (int at = 0; at < count; ++at)
        items.append({QString::number(from + at), {}});
    return items;
}

} // namespace

class ListRowsTest : public QObject {
    Q_OBJECT

private slots:
    void appliesTheFewestNotifications_data();
    void appliesTheFewestNotifications();
    void randomEditsEndWithTheNewList_data();
    void randomEditsEndWithTheNewList();
    void aLargeListWithOneEditIsOneNotification_data();
    void aLargeListWithOneEditIsOneNotification();
    void aReversedListIsReplacedInRangesNotMovedRowByRow();
    void scatteredEditsOfALargeListStayFewRanges();

private:
    // Applies `after` to a model holding `before`; the watcher's log of what happened.
    QStringList apply(const QList<Item>& before, const QList<Item>& after);
};

// Checks the end state itself and returns the log for the caller to judge. The model is filled
// before the tester and watcher attach, so the log holds only what show announced.
QStringList ListRowsTest::apply(const QList<Item>& before, const QList<Item>& after)
{
    ItemModel model;
    model.items = before;
    // Checks the model's consistency as it signals changes, such as row counts around an
    // insertion, and reports problems as test failures.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    Watcher watcher(model);
    model.show(after);
    const QStringList expected = textsOf(after);
    // The items can be right while the notifications were not, so the model's rows and the
    // watcher's are both compared with the new list.
    if (textsOf(model.items) != expected || watcher.rows != expected) {
        qWarning() << "model" << textsOf(model.items) << "view" << watcher.rows << "expected" << expected;
        // QCOMPARE returns without a value, which doesn't fit a function returning a list. This
        // marker takes its place: it matches no expected log, and the callers that only inspect
        // the log look for it.
        return {QStringLiteral("wrong rows")};
    }
    return watcher.log;
}

// Row numbers in the logs are those valid at the moment of each step, after the steps before it.
// Removals come first and value changes last.
void ListRowsTest::appliesTheFewestNotifications_data()
{
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("after");
    QTest::addColumn<QStringList>("notifications");

    QTest::newRow("the same list: nothing") << "a b c"
                                            << "a b c" << QStringList{};
    QTest::newRow("one value changed") << "a b=1 c"
                                       << "a b=2 c" << QStringList{"~1"};
    QTest::newRow("neighbouring changes: one range") << "a b c d"
                                                     << "a b=1 c=1 d" << QStringList{"~1..2"};
    QTest::newRow("changes apart: two ranges") << "a b c d"
                                               << "a=1 b c d=1" << QStringList{"~0", "~3"};
    QTest::newRow("a row added at the end") << "a b"
                                            << "a b c" << QStringList{"+2"};
    QTest::newRow("a row added at the start") << "b c"
                                              << "a b c" << QStringList{"+0"};
    QTest::newRow("rows removed in the middle") << "a b c d"
                                                << "a d" << QStringList{"-1..2"};
    QTest::newRow("removed and added apart") << "a b c d e"
                                             << "a c d e f" << QStringList{"-1", "+4"};
    // The keys differ, so this is a removal and an insertion, not a change of row 1.
    QTest::newRow("one replaced by another") << "a b c"
                                             << "a x c" << QStringList{"-1", "+1"};
    QTest::newRow("the last moved to the front") << "a b c d"
                                                 << "d a b c" << QStringList{"move 3>0"};
    // Moving a alone is enough, since b, c and d keep their order.
    QTest::newRow("the first moved to the end") << "a b c d"
                                                << "b c d a" << QStringList{"move 0>4"};
    // The change is announced at row 0, where b stands after the move, not at its old row.
    QTest::newRow("moved and changed") << "a b=1"
                                       << "b=2 a" << QStringList{"move 1>0", "~0"};
    // The first a stays matched to the first a, so b only has to pass the second one.
    QTest::newRow("repeated keys matched in order") << "a a b"
                                                    << "a b a" << QStringList{"move 2>1"};
    QTest::newRow("a repeat added") << "a b"
                                    << "a b a" << QStringList{"+2"};
    QTest::newRow("emptied") << "a b"
                             << "" << QStringList{"-0..1"};
    QTest::newRow("filled") << ""
                            << "a b" << QStringList{"+0..1"};
    QTest::newRow("nothing in common") << "a b"
                                       << "c d" << QStringList{"-0..1", "+0..1"};
    // Removing b leaves a c d e; moving row 3 to the front gives e a c d; inserting x at 3 gives e
    // a c x d; then e's new value is announced at row 0.
    QTest::newRow("removed, moved, added and changed")
        << "a b c d e"
        << "e=1 a c x d" << QStringList{"-1", "move 3>0", "+3", "~0"};
}

void ListRowsTest::appliesTheFewestNotifications()
{
    QFETCH(QString, before);
    QFETCH(QString, after);
    QFETCH(QStringList, notifications);
    QCOMPARE(apply(itemsOf(before), itemsOf(after)), notifications);
}

void ListRowsTest::randomEditsEndWithTheNewList_data()
{
    QTest::addColumn<quint32>("seed");
    QTest::addColumn<int>("count");
    for (quint32 seed = 1; seed <= 12; ++seed)
        QTest::addRow("seed %u, 30 rows", seed) << seed << 30;
    for (quint32 seed = 20; seed <= 23; ++seed)
        QTest::addRow("seed %u, 3000 rows", seed) << seed << 3000;
}

void ListRowsTest::randomEditsEndWithTheNewList()
{
    QFETCH(quint32, seed);
    QFETCH(int, count);
    // Seeding from the row's own number makes a failing case repeatable by name.
    QRandomGenerator random(seed);
    // Keys drawn from a small set repeat; values change now and then.
    const auto draw = [&] {
        QList<Item> items;
        for (int at = 0; at < count; ++at)
            items.append({QString::number(random.bounded(count)), QString::number(random.bounded(3))});
        return items;
    };
    const QList<Item> before = draw();
    QList<Item> after = before;
    for (int edit = 0; edit < count / 3; ++edit) {
        // A bound of at least 1 keeps the draw valid for an emptied list; the position is then 0
        // and the removing, moving and changing cases skip it.
        const int at = int(random.bounded(qMax<int>(1, int(after.size()))));
        switch (random.bounded(4)) {
        case 0:
            if (!after.isEmpty())
                after.remove(at);
            break;
        case 1:
            // Drawn keys stay below count, so count + edit is a new key each time: with 30 rows
            // and 10 edits, inserted keys fall in 30..39.
            after.insert(qMin<int>(at, int(after.size())), {QString::number(count + edit), {}});
            break;
        case 2:
            if (!after.isEmpty())
                after.move(at, int(random.bounded(int(after.size()))));
            break;
        default:
            // The drawn value may equal the old one, in which case this edit changes nothing.
            if (!after.isEmpty())
                after[at].value = QString::number(random.bounded(3));
        }
    }
    const QStringList log = apply(before, after);
    QVERIFY(!log.contains(QStringLiteral("wrong rows")));
    QVERIFY(!log.contains(QStringLiteral("reset")));
    // The exact log isn't predictable here, so only its limits are checked: correct rows, no reset
    // and no more single-row moves than kMoveLimit.
    const qsizetype moves = std::count_if(
        log.cbegin(), log.cend(), [](const QString& step) { return step.startsWith(QLatin1String("move")); });
    QVERIFY(moves <= ListRows::kMoveLimit);
}

void ListRowsTest::aLargeListWithOneEditIsOneNotification_data()
{
    QTest::addColumn<QString>("edit");
    QTest::addColumn<QStringList>("notifications");
    QTest::newRow("one row changed") << "change" << QStringList{"~50000"};
    QTest::newRow("one row added") << "insert" << QStringList{"+50000"};
    QTest::newRow("one row removed") << "remove" << QStringList{"-50000"};
    // The destination is ahead of the source, so the list index 10 and the announced row agree.
    QTest::newRow("one row moved far") << "move" << QStringList{"move 90000>10"};
}

void ListRowsTest::aLargeListWithOneEditIsOneNotification()
{
    QFETCH(QString, edit);
    QFETCH(QStringList, notifications);
    const QList<Item> before = numbered(100000);
    QList<Item> after = before;
    if (edit == QLatin1String("change"))
        after[50000].value = QStringLiteral("x");
    else if (edit == QLatin1String("insert"))
        after.insert(50000, {QStringLiteral("new"), {}});
    else if (edit == QLatin1String("remove"))
        after.remove(50000);
    else
        after.move(90000, 10);
    QCOMPARE(apply(before, after), notifications);
}

// In a reversed list no two rows keep their order, so moving row by row would take 999 moves for
// 1000 rows. Four notifications at most means that whole ranges were replaced.
void ListRowsTest::aReversedListIsReplacedInRangesNotMovedRowByRow()
{
    const QList<Item> before = numbered(1000);
    const QList<Item> after(before.crbegin(), before.crend());
    const QStringList log = apply(before, after);
    QVERIFY(!log.contains(QStringLiteral("wrong rows")));
    QVERIFY2(log.size() <= 4, qPrintable(log.join(QLatin1Char(' '))));
}

void ListRowsTest::scatteredEditsOfALargeListStayFewRanges()
{
    // Every other row removed and every third added: past the range limit the middle is replaced.
    const QList<Item> before = numbered(20000);
    QList<Item> after;
    for (int at = 0; at < 20000; ++at) {
        if (at % 2 == 0)
            after.append(before.at(at));
        // The "n" keeps added keys apart from the numeric ones. This adds 6667 rows between kept
        // ones, while the 10000 removed odd rows are all separate, so exact edits would need
        // thousands of notifications.
        if (at % 3 == 0)
            after.append({QStringLiteral("n%1").arg(at), {}});
    }
    const QStringList log = apply(before, after);
    QVERIFY(!log.contains(QStringLiteral("wrong rows")));
    QVERIFY2(log.size() <= 4, qPrintable(log.join(QLatin1Char(' '))));
}

QTEST_GUILESS_MAIN(ListRowsTest)
#include "tst_list_rows.moc"
