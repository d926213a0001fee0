/*
 * Checks that credentials are masked in log lines, first on redactSecrets() as a table of lines in
 * and out, then on the installed Qt message handler. The table also holds lines that resemble
 * credentials but have to come through unchanged. The handler tests log through lcNetwork with the
 * redacting handler in place, which passes its result on to capture(), and then inspect the
 * captured list. That list and the process-wide message handler are shared state, so each handler
 * test clears the one and restores the other.
 */
#include "core/logging/LogRedaction.h"
#include "core/logging/Logging.h"

#include <QtTest>

class LogRedactionTest : public QObject {
    Q_OBJECT

private slots:
    void masksCredentials_data();
    void masksCredentials();
    void handlerRedactsBeforeTheSink();
    void handlerRedactsQtDebugForms_data();
    void handlerRedactsQtDebugForms();
};

namespace {
// Values printed through qDebug exactly as Qt formats them.
enum class Printed { url, variantMap, jsonObject, jsonText };
} // namespace
// Lets the enum travel in a QVariant, as the test's data column does. The macro has to stand at
// global scope, which is why the unnamed namespace is closed before it.
Q_DECLARE_METATYPE(Printed)

void LogRedactionTest::masksCredentials_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("expected");

    QTest::newRow("query credentials") << "GET http://h:8080/player_api.php?username=alice&password=s3cr%26t&action=x"
                                       << "GET http://h:8080/player_api.php?username=***&password=***&action=x";
    QTest::newRow("key names in any case") << "Password=abc USERNAME=bob" << "Password=*** USERNAME=***";
    QTest::newRow("metadata key") << "search/movie?api_key=0123456789abcdef&query=x"
                                  << "search/movie?api_key=***&query=x";
    // An empty value gets the mask as well, and the & that ends it must survive as the separator.
    QTest::newRow("empty value stays masked") << "password=&x=1" << "password=***&x=1";
    QTest::newRow("live stream path") << "📺 http://h/live/alice/pw123/1001.ts failed"
                                      << "📺 http://h/live/***/***/1001.ts failed";
    QTest::newRow("movie stream path") << "http://h:80/movie/u/p/55.mkv" << "http://h:80/movie/***/***/55.mkv";
    QTest::newRow("series stream path") << "http://h/series/u/p/9.mp4" << "http://h/series/***/***/9.mp4";
    // Only the two segments after the keyword are masked; the length, start time and stream number
    // stay readable.
    QTest::newRow("timeshift path") << "http://h/timeshift/u/p/60/2024-01-01:10-00/7.ts"
                                    << "http://h/timeshift/***/***/60/2024-01-01:10-00/7.ts";
    QTest::newRow("path with a prefix folder") << "http://h/panel/live/u/p/1.m3u8"
                                               << "http://h/panel/live/***/***/1.m3u8";
    QTest::newRow("user information in a URL") << "http://bob:hunter2@h/x" << "http://***@h/x";
    // The escaped quote belongs to the password, so the value ends at the second plain quote, not
    // at p\. The username is masked in queries and paths but stays in JSON.
    QTest::newRow("JSON password member") << R"({"username":"u","password":"p\"q"})"
                                          << R"({"username":"u","password":"***"})";
    // One segment follows live/, where a stream path has a user, a password and a stream.
    QTest::newRow("a category path is not a stream path") << "live/categories loaded: 12"
                                                           << "live/categories loaded: 12";
    // A blank does not end a value here: "al ice" runs up to the &. Stopping at the blank would
    // leave "ice" in the log.
    QTest::newRow("QUrl debug form keeps a decoded space inside the value")
        << R"(QUrl("http://h/player_api.php?username=al ice&password=my secret&action=x"))"
        << R"(QUrl("http://h/player_api.php?username=***&password=***&action=x"))";
    QTest::newRow("QUrl debug form of a stream path with spaces")
        << R"(open QUrl("http://h/live/my user/my pass/1.ts") now)"
        << R"(open QUrl("http://h/live/***/***/1.ts") now)";
    QTest::newRow("QUrl debug form without quotes")
        << "QUrl(http://h/get.php?username=a b&password=c d&type=m3u)"
        << "QUrl(http://h/get.php?username=***&password=***&type=m3u)";
    // With no keyword such as live/, the shape decides: host, two segments, then a number with or
    // without an extension.
    QTest::newRow("short stream path") << "http://host:8080/user/pass/123"
                                       << "http://host:8080/***/***/123";
    QTest::newRow("short stream path with .ts") << "📺 http://host:8080/user/pass/123.ts failed"
                                                << "📺 http://host:8080/***/***/123.ts failed";
    QTest::newRow("short stream path with .m3u8 in quotes") << R"(open "http://host/user/pass/77.m3u8")"
                                                            << R"(open "http://host/***/***/77.m3u8")";
    QTest::newRow("short stream path in a QUrl with spaces")
        << R"(QUrl("http://host:8080/my user/my pass/123.m3u8"))"
        << R"(QUrl("http://host:8080/***/***/123.m3u8"))";
    QTest::newRow("an address of two segments is not a stream path") << "http://h/images/12.png"
                                                                     << "http://h/images/12.png";
    QTest::newRow("pass key") << "login pass=hunter2 ok"
                              << "login pass=*** ok";
    // The bare number turns into a quoted text, which keeps the line valid JSON.
    QTest::newRow("JSON password that is a number") << R"({"password":12345,"x":1})"
                                                    << R"({"password":"***","x":1})";
    // The member is written anew without the blanks around its colon, so the expected line is
    // shorter than the mask alone would explain.
    QTest::newRow("JSON password with spaces around the colon") << R"({"password" : "a b"})"
                                                                << R"({"password":"***"})";
    // Here the quotes around names and values are themselves escaped, and the mask has to keep the
    // \" on both sides.
    QTest::newRow("JSON text printed as a quoted text") << R"("{\"username\":\"u\",\"password\":\"p w\"}")"
                                                        << R"("{\"username\":\"u\",\"password\":\"***\"}")";
    // The value sits inside QVariant(QString, …), so the name and its text are not joined by a
    // colon or an equals sign. Only the quoted text is replaced.
    QTest::newRow("QVariantMap debug form")
        << R"(QMap(("password", QVariant(QString, "s3 cret"))("username", QVariant(QString, "u"))))"
        << R"(QMap(("password", QVariant(QString, "***"))("username", QVariant(QString, "u"))))";
    QTest::newRow("map of texts debug form") << R"(QMap(("pass", "s3cret")))"
                                             << R"(QMap(("pass", "***")))";
    QTest::newRow("QJsonObject debug form") << R"(QJsonObject({"password":"s3cret","username":"u"}))"
                                            << R"(QJsonObject({"password":"***","username":"u"}))";
    QTest::newRow("plain text untouched") << "✅ Loaded 1200 channels" << "✅ Loaded 1200 channels";
    QTest::newRow("short stream path without a scheme") << "open h:8080/user/pass/123 failed"
                                                        << "open h:8080/***/***/123 failed";
    QTest::newRow("short stream path without a scheme, dotted host") << "tv.example.net/user/pass/9.ts"
                                                                     << "tv.example.net/***/***/9.ts";
    // Three segments are masked after hlsr, one more than after live: the token comes before the
    // user and the password.
    QTest::newRow("hlsr path") << "http://h/hlsr/tok3n/alice/pw/1001/index.m3u8"
                               << "http://h/hlsr/***/***/***/1001/index.m3u8";
    // Inside the outer URL, %3D stands for = and %26 for &. The value therefore ends at %26, and
    // the encoded separators stay as they were.
    QTest::newRow("percent-encoded URL inside another URL")
        << "GET http://proxy/fetch?url=http%3A%2F%2Fh%2Fplayer_api.php%3Fusername%3Dalice%26password%3Ds3cret%26a%3D1"
        << "GET http://proxy/fetch?url=http%3A%2F%2Fh%2Fplayer_api.php%3Fusername%3D***%26password%3D***%26a%3D1";
    // %25 is an encoded percent sign, so %252F is a slash encoded twice and has to separate
    // segments like a plain one.
    QTest::newRow("URL encoded twice inside another URL")
        << "u=http%253A%252F%252Fh%252Flive%252Falice%252Fs3cret%252F1.ts"
        << "u=http%253A%252F%252Fh%252Flive%252F***%252F***%252F1.ts";
    QTest::newRow("password written with a colon") << "login failed, password: s3cret, retry"
                                                   << "login failed, password: ***, retry";
    // Unlike in the JSON rows, the quotes are replaced together with the value.
    QTest::newRow("quoted password written with a colon") << R"(password: "my s3cret")"
                                                          << R"(password: ***)";
    QTest::newRow("JSON metadata key member") << R"({"api_key": "0123abcd", "page": 1})"
                                              << R"({"api_key":"***", "page": 1})";
    QTest::newRow("bearer token") << "Authorization: Bearer eyJhbGciOi.J9x-y_z" << "Authorization: Bearer ***";
    // An & ends the value only when a new key follows. "&cret" has no equals sign and is still
    // part of the password, while "&action=" starts the next parameter.
    QTest::newRow("decoded password holding an ampersand")
        << "http://h/player_api.php?username=u&password=se&cret&action=x"
        << "http://h/player_api.php?username=***&password=***&action=x";
    QTest::newRow("decoded password holding an ampersand at the end") << "password=a&b" << "password=***";
    // The path 3/movie/1 has the same shape as user/password/number, and "movie" is also a stream
    // keyword, yet nothing in it may be masked.
    QTest::newRow("metadata service path is not a stream path") << "GET https://api.example.org/3/movie/1"
                                                                << "GET https://api.example.org/3/movie/1";
    QTest::newRow("metadata season path is not a stream path")
        << "https://api.example.org/3/tv/8001/season/1" << "https://api.example.org/3/tv/8001/season/1";
}

void LogRedactionTest::masksCredentials()
{
    QFETCH(QString, line);
    QFETCH(QString, expected);
    QCOMPARE(redactSecrets(line), expected);
}

namespace {
// Lines that reached capture(), shared by the handler tests; each clears it before logging.
QStringList captured;
void capture(QtMsgType, const QMessageLogContext&, const QString& message)
{
    captured.append(message);
}

// The redacting handler installs itself once per process and passes each line on to the handler it
// replaced, here the capture; each test puts it in place for its own lines.
QtMessageHandler redactingHandler()
{
    // The order matters: capture goes in first so that installRedactingLogHandler() finds it as
    // the handler to pass lines on to. Putting the original back then returns the handler it
    // replaces, which is the redacting one. The static runs this once, and later calls reuse the
    // result.
    static const QtMessageHandler handler = [] {
        const QtMessageHandler original = qInstallMessageHandler(capture);
        installRedactingLogHandler();
        return qInstallMessageHandler(original);
    }();
    return handler;
}
} // namespace

void LogRedactionTest::handlerRedactsBeforeTheSink()
{
    captured.clear();
    const QtMessageHandler original = qInstallMessageHandler(redactingHandler());

    qCWarning(lcNetwork) << "request failed for" << "http://h/player_api.php?username=u&password=pw";

    // Restored before the checks, because a failing check returns from the function at once and
    // would leave the redacting handler in place for later tests.
    qInstallMessageHandler(original);
    QCOMPARE(captured.size(), 1);
    // "pw" occurs in the logged line only as the password; the word "password" does not contain
    // it.
    QVERIFY2(!captured.first().contains(QLatin1String("pw")), qPrintable(captured.first()));
    QVERIFY(captured.first().contains(QLatin1String("password=***")));
}

void LogRedactionTest::handlerRedactsQtDebugForms_data()
{
    QTest::addColumn<Printed>("printed");
    QTest::newRow("QUrl with a space in the password") << Printed::url;
    QTest::newRow("QVariantMap") << Printed::variantMap;
    QTest::newRow("QJsonObject") << Printed::jsonObject;
    QTest::newRow("JSON text") << Printed::jsonText;
}

void LogRedactionTest::handlerRedactsQtDebugForms()
{
    QFETCH(Printed, printed);
    // The blank is deliberate: the checks look for "s3cret" alone, so a mask that stops at the
    // blank fails.
    const QString secret = QStringLiteral("my s3cret");
    captured.clear();
    const QtMessageHandler original = qInstallMessageHandler(redactingHandler());

    switch (printed) {
    case Printed::url: {
        QUrl url(QStringLiteral("http://h:8080/player_api.php"));
        // The password is encoded as my%20s3cret to build a valid query, but QUrl's debug output
        // shows the blank decoded again.
        url.setQuery(QStringLiteral("username=u&password=") +
                     QString::fromLatin1(QUrl::toPercentEncoding(secret)));
        qCWarning(lcNetwork) << "request" << url;
        break;
    }
    case Printed::variantMap:
        qCWarning(lcNetwork) << QVariantMap{{QStringLiteral("password"), secret},
                                            {QStringLiteral("username"), "u"}};
        break;
    case Printed::jsonObject:
        qCWarning(lcNetwork) << QJsonObject{{QStringLiteral("password"), secret},
                                            {QStringLiteral("username"), "u"}};
        break;
    case Printed::jsonText:
        // Streaming a QString adds quotes around it and escapes those inside, which gives the \"
        // form of the JSON.
        qCWarning(lcNetwork) << QStringLiteral(R"({"username":"u","password":"my s3cret"})");
        break;
    }

    qInstallMessageHandler(original);
    QCOMPARE(captured.size(), 1);
    QVERIFY2(!captured.first().contains(QLatin1String("s3cret")), qPrintable(captured.first()));
    // The check above would also pass on a line that lost its content, so the mask itself must be
    // there.
    QVERIFY2(captured.first().contains(QLatin1String("***")), qPrintable(captured.first()));
}

QTEST_GUILESS_MAIN(LogRedactionTest)
#include "tst_log_redaction.moc"
