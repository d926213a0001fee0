// The index alone: which entries a clean-up removes, and that a damaged or hostile index is not trusted.
#include "metadata/ImageCacheIndex.h"

#include <QtTest>

using namespace std::chrono_literals;

namespace {
// A fixed base time keeps the real clock out of the tests; the ages below are offsets from it.
const QDateTime start = QDateTime::fromSecsSinceEpoch(1'700'000'000, Qt::UTC);
QString keyOf(int n)
{
    return ImageCacheIndex::keyFor(QUrl(QStringLiteral("http://img.test/%1.jpg").arg(n)));
}
} // namespace

// Qt Test runs each private slot as a test, and a slot whose name ends in _data supplies the rows
// for the slot it is named after.
class TestImageCacheIndex : public QObject {
    Q_OBJECT

private slots:
    void expired_data()
    {
        QTest::addColumn<qint64>("ageSeconds");
        QTest::addColumn<bool>("removed");
        // Thirty days are 30 * 86,400 = 2,592,000 seconds. The rows sit on both sides of that
        // border, and the border itself still counts as kept.
        QTest::newRow("used just now is kept") << qint64(0) << false;
        QTest::newRow("one second under 30 days is kept") << qint64(2'592'000 - 1) << false;
        QTest::newRow("exactly 30 days is kept") << qint64(2'592'000) << false;
        QTest::newRow("one second over 30 days is removed") << qint64(2'592'000 + 1) << true;
    }
    void expired()
    {
        QFETCH(qint64, ageSeconds);
        QFETCH(bool, removed);
        ImageCacheIndex index;
        index.touch(keyOf(1), start);
        // The entry limit of 1000 is far above the single entry, so only age can decide here.
        const QStringList expired = index.expired(start.addSecs(ageSeconds), std::chrono::days(30), 1000);
        QCOMPARE(expired.contains(keyOf(1)), removed);
    }

    void leastRecentlyUsedBeyondLimit()
    {
        ImageCacheIndex index;
        // 1001 entries are one more than the limit used below. Even the oldest is about 6000
        // seconds old at the check, so the 30 days cannot remove any.
        for (int i = 0; i < 1001; ++i)
            index.touch(keyOf(i), start.addSecs(i));
        index.touch(keyOf(0), start.addSecs(5000)); // used again: no longer the oldest
        // Entry 0 now carries second 5000, which leaves entry 1, used at second 1, as the one to
        // go.
        QCOMPARE(index.expired(start.addSecs(6000), std::chrono::days(30), 1000), QStringList{keyOf(1)});
    }

    void roundTrip()
    {
        ImageCacheIndex index;
        index.touch(keyOf(1), start);
        index.touch(keyOf(2), start.addSecs(10));
        const ImageCacheIndex read = ImageCacheIndex::fromJson(index.toJson());
        QCOMPARE(read.size(), 2);
        // Both entries are younger than an hour, so the limit of 1 forces one out. That it is the
        // older one shows the times survived the JSON, not just the keys.
        QCOMPARE(read.expired(start.addSecs(10), 1h, 1), QStringList{keyOf(1)});
    }

    void untrustedIndex_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::newRow("not JSON") << QByteArray("{{{");
        QTest::newRow("wrong kind") << QByteArray("[]");
        QTest::newRow("a key that climbs out of the folder")
            << QByteArray(R"({"version":1,"lastUsed":{"../../.bashrc":1}})");
        // The key is a real one apart from its case, so case alone must make it refused.
        QTest::newRow("an upper-case hash")
            << QByteArray(R"({"version":1,"lastUsed":{")" + keyOf(1).toUpper().toLatin1() + R"(":1}})");
        QTest::newRow("a time that is not a number")
            << QByteArray(R"({"version":1,"lastUsed":{")" + keyOf(1).toLatin1() + R"(":"x"}})");
    }
    void untrustedIndex()
    {
        QFETCH(QByteArray, json);
        // Damaged input is expected to give an empty index, not an exception.
        QCOMPARE(ImageCacheIndex::fromJson(json).size(), 0);
    }

    void keyIsAHashOfTheWholeUrl()
    {
        QVERIFY(ImageCacheIndex::isKey(keyOf(1)));
        QVERIFY(keyOf(1) != keyOf(2));
        // The two addresses differ only in their query, so leaving the query out of the hash would
        // make them share one entry.
        QVERIFY(ImageCacheIndex::keyFor(QUrl("http://a.test/x.jpg?token=1")) !=
                ImageCacheIndex::keyFor(QUrl("http://a.test/x.jpg?token=2")));
    }
};

// The guiless main creates no GUI application. The moc include after it is needed because the
// Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(TestImageCacheIndex)
#include "tst_image_cache_index.moc"
