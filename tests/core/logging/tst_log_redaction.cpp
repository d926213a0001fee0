#include "core/logging/LogRedaction.h"
#include "core/logging/Logging.h"

#include <QtTest>

class LogRedactionTest : public QObject {
    Q_OBJECT

private slots:
    void masksCredentials_data();
    void masksCredentials();
    void handlerRedactsBeforeTheSink();
};

void LogRedactionTest::masksCredentials_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("expected");

    QTest::newRow("query credentials") << "GET http://h:8080/player_api.php?username=alice&password=s3cr%26t&action=x"
                                       << "GET http://h:8080/player_api.php?username=***&password=***&action=x";
    QTest::newRow("key names in any case") << "Password=abc USERNAME=bob" << "Password=*** USERNAME=***";
    QTest::newRow("metadata key") << "search/movie?api_key=0123456789abcdef&query=x"
                                  << "search/movie?api_key=***&query=x";
    QTest::newRow("empty value stays masked") << "password=&x=1" << "password=***&x=1";
    QTest::newRow("live stream path") << "📺 http://h/live/alice/pw123/1001.ts failed"
                                      << "📺 http://h/live/***/***/1001.ts failed";
    QTest::newRow("movie stream path") << "http://h:80/movie/u/p/55.mkv" << "http://h:80/movie/***/***/55.mkv";
    QTest::newRow("series stream path") << "http://h/series/u/p/9.mp4" << "http://h/series/***/***/9.mp4";
    QTest::newRow("timeshift path") << "http://h/timeshift/u/p/60/2024-01-01:10-00/7.ts"
                                    << "http://h/timeshift/***/***/60/2024-01-01:10-00/7.ts";
    QTest::newRow("path with a prefix folder") << "http://h/panel/live/u/p/1.m3u8"
                                               << "http://h/panel/live/***/***/1.m3u8";
    QTest::newRow("user information in a URL") << "http://bob:hunter2@h/x" << "http://***@h/x";
    QTest::newRow("JSON password member") << R"({"username":"u","password":"p\"q"})"
                                          << R"({"username":"u","password":"***"})";
    QTest::newRow("a category path is not a stream path") << "live/categories loaded: 12"
                                                           << "live/categories loaded: 12";
    QTest::newRow("plain text untouched") << "✅ Loaded 1200 channels" << "✅ Loaded 1200 channels";
}

void LogRedactionTest::masksCredentials()
{
    QFETCH(QString, line);
    QFETCH(QString, expected);
    QCOMPARE(redactSecrets(line), expected);
}

namespace {
QStringList captured;
void capture(QtMsgType, const QMessageLogContext&, const QString& message)
{
    captured.append(message);
}
} // namespace

void LogRedactionTest::handlerRedactsBeforeTheSink()
{
    captured.clear();
    const QtMessageHandler original = qInstallMessageHandler(capture);
    installRedactingLogHandler();

    qCWarning(lcNetwork) << "request failed for" << "http://h/player_api.php?username=u&password=pw";

    qInstallMessageHandler(original);
    QCOMPARE(captured.size(), 1);
    QVERIFY2(!captured.first().contains(QLatin1String("pw")), qPrintable(captured.first()));
    QVERIFY(captured.first().contains(QLatin1String("password=***")));
}

QTEST_GUILESS_MAIN(LogRedactionTest)
#include "tst_log_redaction.moc"
