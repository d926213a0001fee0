/*
 * Drives the channel list model through filter queries and replacement lists, and checks that a
 * view following only its change signals ends up with the right rows. A mirror copies the names
 * once, then edits its copy as rows are inserted, removed or changed. Comparing that copy with the
 * expected names catches a signal with a wrong range, which reading the model directly would miss.
 * Spies on resets and count changes run beside it, and Qt's model tester checks the signals
 * against the item model contract.
 */
#include "ChannelListModel.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QtTest>

namespace {

QList<Channel> channelsNamed(const QStringList& names)
{
    QList<Channel> channels;
    for (int i = 0; i < names.size(); ++i) {
        Channel channel;
        channel.name = names.at(i);
        // Ids follow the position, not the name: "Alpha" and a later list's "Delta" both get 100.
        // Lists built here therefore share ids while their names differ.
        channel.streamId = QString::number(100 + i);
        channels.append(channel);
    }
    return channels;
}

// What a view knows of the model: built only from the model's change signals, never read afresh.
class ViewMirror {
public:
    // The connections have the model as their context, so they last as long as the model does.
    // Declare the mirror after the model and change no rows once the mirror is gone.
    explicit ViewMirror(ChannelListModel& model)
        : m_model(model)
    {
        for (int row = 0; row < model.rowCount(); ++row)
            m_names.append(name(row));
        QObject::connect(&model, &QAbstractItemModel::rowsInserted, &model,
                         [this](const QModelIndex&, int first, int last) {
                             // Going upwards keeps each index valid: for rows 1 to 2, the name at
                             // 1 is in place before 2 is inserted.
                             for (int row = first; row <= last; ++row)
                                 m_names.insert(row, name(row));
                         });
        QObject::connect(
            &model, &QAbstractItemModel::rowsRemoved, &model,
            [this](const QModelIndex&, int first, int last) { m_names.remove(first, last - first + 1); });
        QObject::connect(&model, &QAbstractItemModel::dataChanged, &model,
                         [this](const QModelIndex& from, const QModelIndex& to) {
                             for (int row = from.row(); row <= to.row(); ++row)
                                 m_names[row] = name(row);
                         });
        // Following a reset keeps the names right even then, so comparing names can't reveal one.
        // The tests count resets separately.
        QObject::connect(&model, &QAbstractItemModel::modelReset, &model, [this] {
            m_names.clear();
            for (int row = 0; row < m_model.rowCount(); ++row)
                m_names.append(name(row));
        });
    }
    const QStringList& names() const { return m_names; }

private:
    QString name(int row) const
    {
        return m_model.data(m_model.index(row), ChannelListModel::NameRole).toString();
    }

    ChannelListModel& m_model;
    QStringList m_names;
};

const QStringList kNames = {"BBC News", "Sport 1", "Sky News", "CNN", "news 24", "Arte"};

} // namespace

// The channel list under the name filter, as a view sees it through the model's signals.
class ChannelListModelTest : public QObject {
    Q_OBJECT

private slots:
    void keystrokesChangeRowsInPlaceWithoutAReset_data();
    void keystrokesChangeRowsInPlaceWithoutAReset();
    void aNewListReachesTheViewWithoutAReset();
};

void ChannelListModelTest::keystrokesChangeRowsInPlaceWithoutAReset_data()
{
    QTest::addColumn<QStringList>("queries");
    QTest::addColumn<QStringList>("shown"); // after the last query

    // "n" still matches "CNN"; "ne" drops it, leaving the three names that "news" matches too.
    QTest::newRow("typing narrows") << QStringList{"n", "ne", "new", "news"}
                                    << QStringList{"BBC News", "Sky News", "news 24"};
    QTest::newRow("deleting widens again") << QStringList{"news", "new", "ne", "n", ""} << kNames;
    QTest::newRow("nothing matches, then everything") << QStringList{"zz", ""} << kNames;
    // One row before and one after: the row count alone would not show that the content changed.
    QTest::newRow("a different match of the same size")
        << QStringList{"sport", "arte"} << QStringList{"Arte"};
    QTest::newRow("blanks and case") << QStringList{"  NEWS "}
                                     << QStringList{"BBC News", "Sky News", "news 24"};
}

void ChannelListModelTest::keystrokesChangeRowsInPlaceWithoutAReset()
{
    QFETCH(QStringList, queries);
    QFETCH(QStringList, shown);
    ChannelListModel model;
    // Filled before the mirror and the spies exist, so the first load counts neither as a reset
    // nor as a count change.
    model.setChannels(channelsNamed(kNames));
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    ViewMirror view(model);
    QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
    QSignalSpy counts(&model, &ChannelListModel::countChanged);

    for (const QString& query : std::as_const(queries))
        model.setQuery(query);

    QCOMPARE(view.names(), shown);
    QCOMPARE(model.rowCount(), shown.size());
    QCOMPARE(resets.count(), 0);
    // Queries that end on the full list finish with the six rows they began with, so no count
    // signal is demanded there.
    if (shown.size() != kNames.size())
        QVERIFY(!counts.isEmpty());
}

void ChannelListModelTest::aNewListReachesTheViewWithoutAReset()
{
    ChannelListModel model;
    model.setChannels(channelsNamed({"Alpha", "Beta", "Gamma"}));
    // All three names contain an "a", so the view starts with three rows.
    model.setQuery(QStringLiteral("a"));
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    ViewMirror view(model);
    QSignalSpy resets(&model, &QAbstractItemModel::modelReset);

    // The filter stays across lists: a longer list, then a shorter one.
    model.setChannels(channelsNamed({"Delta", "Omega", "Kappa", "Sigma", "Pi"}));
    // "Pi" has no "a" and stays hidden, so five channels give four rows.
    QCOMPARE(view.names(), (QStringList{"Delta", "Omega", "Kappa", "Sigma"}));
    model.setChannels(channelsNamed({"Zeta", "Rho"}));
    QCOMPARE(view.names(), QStringList{"Zeta"});
    QCOMPARE(resets.count(), 0);
    // Rows here are those left by the filter, and the channel behind row 0 must come from the
    // newest list.
    QCOMPARE(model.channelAt(0)->name, QStringLiteral("Zeta"));
}

QTEST_GUILESS_MAIN(ChannelListModelTest)
#include "tst_channel_list_model.moc"
