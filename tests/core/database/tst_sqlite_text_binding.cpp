// Texts bound to a statement reach the file as the same UTF-8 text, whatever their script or length.
#include "core/database/SqliteConnection.h"

#include <QTemporaryDir>
#include <QTest>

class SqliteTextBindingTest : public QObject {
    Q_OBJECT

private slots:
    void boundTextIsStoredAsTheSameUtf8_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("empty") << QString();
        QTest::newRow("ascii") << QStringLiteral("The News Channel HD");
        QTest::newRow("accents and scripts") << QStringLiteral("Ç'est l'été · Τηλεόραση · 电视 · ТВ");
        QTest::newRow("outside the basic plane") << QStringLiteral("Film 🎬 night 𝄞");
        QTest::newRow("longer than a stack buffer") << QStringLiteral("Ωx🎬").repeated(900);
    }
    void boundTextIsStoredAsTheSameUtf8()
    {
        QFETCH(QString, text);
        QTemporaryDir folder;
        SqliteConnection connection([&folder] { return folder.filePath(QStringLiteral("texts.db")); });
        connection.execute(QStringLiteral("CREATE TABLE texts (value TEXT);"));
        {
            SqliteStatement insert =
                connection.prepare(QStringLiteral("INSERT INTO texts (value) VALUES (?1);"));
            insert.bindText(1, text);
            insert.execute();
        }
        SqliteStatement read = connection.prepare(QStringLiteral(
            "SELECT value, typeof(value), length(CAST(value AS BLOB)), length(value) FROM texts;"));
        QVERIFY(read.step());
        QCOMPARE(read.text(0), text);
        // Never NULL: an empty text stays an empty text.
        QCOMPARE(read.text(1), QStringLiteral("text"));
        QCOMPARE(read.integer(2), qint64(text.toUtf8().size()));
        QCOMPARE(read.integer(3), qint64(text.toUcs4().size()));
    }
};

QTEST_GUILESS_MAIN(SqliteTextBindingTest)
#include "tst_sqlite_text_binding.moc"
