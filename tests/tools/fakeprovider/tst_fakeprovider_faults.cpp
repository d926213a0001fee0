// Fault knobs, one each: failure tests of the app trust that the fake misbehaves exactly as scripted.
#include "FakeProvider.h"
#include "HttpProbe.h"
#include "RouteFaults.h"

#include <QElapsedTimer>
#include <QFile>
#include <QNetworkAccessManager>
#include <QTcpSocket>
#include <QtTest>

#include <nlohmann/json.hpp>

#include <memory>

using namespace fakeprovider;

namespace {

// What the client should see of a fault; each value picks one branch of checks in
// faultShapesTheAnswer.
enum class Expect { Html, EmptyObject, EmptyList, Truncated, Closed, NoAnswer, LateAnswer };
enum class RedirectTo { OtherOrigin, HttpFromHttps, SamePath };

// Without an action the player API answers with the account object; the two requests below add an
// action and get a list. The tests of wrong and grown JSON rely on that difference.
const QString kSignIn = QStringLiteral("/player_api.php?username=alice&password=s3cret");
const QString kMovies = kSignIn + QStringLiteral("&action=get_vod_streams");
const QString kChannels = kSignIn + QStringLiteral("&action=get_live_streams");

// The process's resident memory, from the kernel's own account.
qint64 residentBytes()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n')) {
        // A line such as "VmRSS:  5120 kB" loses its 6-character label and the blanks, the first
        // word gives 5120, and times 1024 that is 5242880 bytes.
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').front().toLongLong() * 1024;
    }
    return -1;
}

// Works on a copy of the default configuration, so the extra certificate counts only for requests
// given this one and the process default stays as it was.
QSslConfiguration trusting(const QSslCertificate& certificate)
{
    QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
    configuration.addCaCertificate(certificate);
    return configuration;
}

} // namespace

// Lets QVariant carry these types, as the data columns and QFETCH need. The macro specialises a
// global template, so it has to stand outside the namespaces.
Q_DECLARE_METATYPE(RouteFault)
Q_DECLARE_METATYPE(Expect)
Q_DECLARE_METATYPE(RedirectTo)
Q_DECLARE_METATYPE(std::optional<int>)

class FakeProviderFaultsTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void statusFaultAnswersThatStatus_data();
    void statusFaultAnswersThatStatus();
    void faultShapesTheAnswer_data();
    void faultShapesTheAnswer();
    void redirectPointsWhereScripted_data();
    void redirectPointsWhereScripted();
    void faultOnOnePortalOriginLeavesTheOtherAnswering();
    void actionFaultHitsOnlyThatActionAndCountsDown();
    void holdKeepsRequestsInFlightUntilReleased();
    void requestLogKeepsTheRequestAsSent();
    void grownAnswerIsValidJsonOfTheGivenSize_data();
    void grownAnswerIsValidJsonOfTheGivenSize();
    void hugeAnswerWaitsForItsReaderInsteadOfFillingMemory();
    void trickleSendsOneByteEveryInterval();
    void stallSendsItsFirstBytesThenKeepsTheConnectionOpen();
    void providerImagesPointWhereTold();

private:
    QString player(const QString& pathAndQuery) const { return m_provider->playerHost() + pathAndQuery; }

    // One provider for the whole run, started in initTestCase. Faults and logs therefore outlive a
    // test, and init has to clear them.
    std::unique_ptr<FakeProvider> m_provider;
};

void FakeProviderFaultsTest::initTestCase()
{
    FakeProviderOptions options;
    options.accounts = {FakeAccount::active(QStringLiteral("alice"), QStringLiteral("s3cret"))};
    // The https origin is needed by the redirect row that leads from https to http.
    options.tlsOrigins = true;
    m_provider = std::make_unique<FakeProvider>(options);
    QVERIFY2(m_provider->start(), qPrintable(m_provider->error()));
}

// Qt Test runs this before every data row too. Without it a fault would leak into the next row's
// reference request, and the log test, which expects exactly one entry, would count older
// requests.
void FakeProviderFaultsTest::init()
{
    m_provider->clearFaults();
    m_provider->clearRequestLogs();
}

void FakeProviderFaultsTest::statusFaultAnswersThatStatus_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<std::optional<int>>("retryAfter");
    QTest::newRow("401") << 401 << std::optional<int>();
    QTest::newRow("403") << 403 << std::optional<int>();
    QTest::newRow("404") << 404 << std::optional<int>();
    QTest::newRow("429 with Retry-After") << 429 << std::optional<int>(30);
    QTest::newRow("429 without Retry-After") << 429 << std::optional<int>();
    QTest::newRow("500") << 500 << std::optional<int>();
    QTest::newRow("503") << 503 << std::optional<int>();
}

void FakeProviderFaultsTest::statusFaultAnswersThatStatus()
{
    QFETCH(int, status);
    QFETCH(std::optional<int>, retryAfter);
    // The fault is keyed by the path alone, while the request also carries a query.
    m_provider->player().setFault("/player_api.php", faults::status(status, retryAfter));
    const ProbeReply reply = probe(player(kSignIn));
    QCOMPARE(reply.status, status);
    // Without a scripted value the header must be missing or empty: header() then gives an empty
    // array, which compares equal to QByteArray().
    QCOMPARE(reply.header("Retry-After"), retryAfter ? QByteArray::number(*retryAfter) : QByteArray());
}

void FakeProviderFaultsTest::faultShapesTheAnswer_data()
{
    QTest::addColumn<RouteFault>("fault");
    QTest::addColumn<QString>("request");
    QTest::addColumn<Expect>("expect");
    QTest::newRow("HTML page instead of JSON") << faults::htmlPage() << kSignIn << Expect::Html;
    // The same fault gives opposite results: a request for a list gets {} and, in the next row, a
    // request for an object gets [].
    QTest::newRow("object where a list is expected")
        << faults::wrongJsonKind() << kMovies << Expect::EmptyObject;
    QTest::newRow("list where an object is expected")
        << faults::wrongJsonKind() << kSignIn << Expect::EmptyList;
    QTest::newRow("truncated body") << faults::truncateBody() << kMovies << Expect::Truncated;
    QTest::newRow("closed connection") << faults::closeConnection() << kSignIn << Expect::Closed;
    QTest::newRow("hang") << faults::hang() << kSignIn << Expect::NoAnswer;
    QTest::newRow("delay") << faults::delay(400) << kChannels << Expect::LateAnswer;
}

void FakeProviderFaultsTest::faultShapesTheAnswer()
{
    QFETCH(RouteFault, fault);
    QFETCH(QString, request);
    QFETCH(Expect, expect);
    // Fetched before the fault is set: the truncated and the late answer are measured against this
    // undisturbed body.
    const QByteArray whole = probe(player(request)).body;
    m_provider->player().setFault("/player_api.php", fault);
    ProbeRequest bounded(player(request));
    // Long enough for the answer delayed by 400 ms, short enough that the hanging row, which runs
    // into this limit, does not hold up the suite.
    bounded.timeoutMs = 1'500;
    const ProbeReply reply = probe(bounded);
    switch (expect) {
    case Expect::Html:
        // The status claims success, so only the content type and the body tell this page from a
        // real answer.
        QCOMPARE(reply.status, 200);
        QVERIFY(reply.header("Content-Type").startsWith("text/html"));
        QVERIFY(reply.body.startsWith("<!DOCTYPE html>"));
        break;
    case Expect::EmptyObject:
        QCOMPARE(reply.body, QByteArray("{}"));
        break;
    case Expect::EmptyList:
        QCOMPARE(reply.body, QByteArray("[]"));
        break;
    case Expect::Truncated:
        // The cut has to end the reply; a client left waiting for the rest would be the stall
        // fault instead.
        QVERIFY(reply.finished);
        QVERIFY(reply.error != QNetworkReply::NoError || reply.body.size() < whole.size());
        QVERIFY(reply.body.size() < whole.size());
        break;
    case Expect::Closed:
        QVERIFY(reply.finished);
        // The connection closed before a status line came, so there is no status to report, only a
        // network error.
        QCOMPARE(reply.status, 0);
        QVERIFY(reply.error != QNetworkReply::NoError);
        break;
    case Expect::NoAnswer:
        QVERIFY(!reply.finished);
        // The probe gave up by itself; the server still counts the request as unanswered.
        QCOMPARE(m_provider->player().inFlight(), 1);
        break;
    case Expect::LateAnswer:
        QCOMPARE(reply.status, 200);
        QCOMPARE(reply.body, whole);
        // Only a lower bound, since a busy machine can make the answer later but not earlier than
        // the delay.
        QVERIFY(reply.elapsedMs >= 400);
        break;
    }
}

void FakeProviderFaultsTest::redirectPointsWhereScripted_data()
{
    QTest::addColumn<RedirectTo>("target");
    QTest::newRow("another origin") << RedirectTo::OtherOrigin;
    QTest::newRow("https to http") << RedirectTo::HttpFromHttps;
    QTest::newRow("a loop to itself") << RedirectTo::SamePath;
}

void FakeProviderFaultsTest::redirectPointsWhereScripted()
{
    QFETCH(RedirectTo, target);
    const QByteArray path = "/player_api.php";
    ProbeRequest request(player(kSignIn));
    QByteArray location;
    switch (target) {
    case RedirectTo::OtherOrigin:
        // An absolute address on the second portal's origin. The probe does not follow it, so
        // whether that origin knows the path does not matter.
        location = m_provider->portal(1).origin() + path;
        m_provider->player().setFault(path, faults::redirect(location));
        break;
    case RedirectTo::HttpFromHttps:
        location = m_provider->origin() + path;
        // Set on the TLS server, not on the plain one, so the request has to move to the https
        // host as well and accept its certificate.
        m_provider->playerTls()->setFault(path, faults::redirect(location));
        request.url = m_provider->playerTlsHost() + kSignIn;
        request.tls = trusting(m_provider->tlsCertificate());
        break;
    case RedirectTo::SamePath:
        // A Location without scheme and host, which a client resolves against the address it just
        // asked, so following it leads back to the same fault.
        location = path;
        m_provider->player().setFault(path, faults::redirectLoop(path));
        break;
    }
    const ProbeReply reply = probe(request);
    // A redirect that is not followed is no error for Qt, so an error here would mean that the
    // connection or the TLS handshake failed.
    QCOMPARE(reply.error, QNetworkReply::NoError);
    QCOMPARE(reply.status, 302);
    QCOMPARE(reply.header("Location"), location);
}

void FakeProviderFaultsTest::faultOnOnePortalOriginLeavesTheOtherAnswering()
{
    // Faults belong to one origin: portal 0 fails while portal 1, asked for the same provider,
    // answers. App tests of switching between portals can build on this.
    m_provider->portal(0).setFault("/api/v1/", faults::status(503));
    QCOMPARE(probe(m_provider->portalBaseUrl(0) + QStringLiteral("providers/demo")).status, 503);
    QCOMPARE(probe(m_provider->portalBaseUrl(1) + QStringLiteral("providers/demo")).status, 200);
}

void FakeProviderFaultsTest::actionFaultHitsOnlyThatActionAndCountsDown()
{
    RouteFault twice = faults::status(500);
    // Only matching requests use up the count: channels 200, movies 500 (one left), sign-in 200,
    // movies 500 (none left), movies 200 again.
    twice.remaining = 2;
    m_provider->setActionFault(QStringLiteral("get_vod_streams"), twice);
    QCOMPARE(probe(player(kChannels)).status, 200);
    QCOMPARE(probe(player(kMovies)).status, 500);
    QCOMPARE(probe(player(kSignIn)).status, 200);
    QCOMPARE(probe(player(kMovies)).status, 500);
    QCOMPARE(probe(player(kMovies)).status, 200);
}

void FakeProviderFaultsTest::holdKeepsRequestsInFlightUntilReleased()
{
    m_provider->player().hold("/player_api.php");
    // Declared before the replies so that it is destroyed after them. It is their parent, and
    // going first it would delete replies that the unique_ptrs delete again.
    QNetworkAccessManager manager;
    std::vector<std::unique_ptr<QNetworkReply>> replies;
    // Three held requests and the later one stay below Qt's limit of six parallel connections per
    // host, so the later one is not queued behind them.
    for (int i = 0; i < 3; ++i)
        replies.emplace_back(manager.get(QNetworkRequest(QUrl(player(kSignIn)))));
    // Waits until all three have reached the server; a release sent earlier could miss one still
    // on its way.
    QTRY_COMPARE_WITH_TIMEOUT(m_provider->player().inFlight(), 3, 5'000);
    // A request that is not held, sent after them: once it is answered, answers to the held ones would
    // have come too.
    const std::unique_ptr<QNetworkReply> after(
        manager.get(QNetworkRequest(QUrl(m_provider->playerHost() + QStringLiteral("/images/ch101.png")))));
    QTRY_VERIFY_WITH_TIMEOUT(after->isFinished(), 5'000);
    for (const auto& reply : replies)
        QVERIFY(!reply->isFinished());
    m_provider->player().release("/player_api.php");
    for (const auto& reply : replies)
        QTRY_VERIFY_WITH_TIMEOUT(reply->isFinished(), 5'000);
    // Held requests are answered normally after the release; holding delays them and does not turn
    // them into errors.
    for (const auto& reply : replies)
        QCOMPARE(reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), 200);
    QCOMPARE(m_provider->player().inFlight(), 0);
}

void FakeProviderFaultsTest::requestLogKeepsTheRequestAsSent()
{
    // The escapes are the point: "%20" and "%2B" must appear in the log as sent, not decoded to a
    // space and a plus. No account has this name, and the answer is not looked at.
    const QString query =
        QStringLiteral("username=al%20ice&password=p%2Bw&action=get_short_epg&stream_id=101");
    ProbeRequest request(player(QStringLiteral("/player_api.php?") + query));
    // User-Agent stands between two made-up headers, so a log that sorts or regroups the names
    // would show.
    request.headers = {{"X-First", "1"}, {"User-Agent", "VLC/3.0"}, {"X-Last", "2"}};
    probe(request);
    const QList<HttpRequest> log = m_provider->player().requestLog();
    QCOMPARE(log.size(), 1);
    const HttpRequest& seen = log.front();
    QCOMPARE(seen.method, QByteArray("GET"));
    QCOMPARE(seen.path, QByteArray("/player_api.php"));
    QCOMPARE(seen.rawQuery, query.toLatin1());
    QStringList names;
    for (const auto& [name, value] : seen.headers)
        names.append(QString::fromLatin1(name));
    // Only the relative order is checked, because Qt adds headers of its own to the request.
    const qsizetype first = names.indexOf(QStringLiteral("X-First"));
    QVERIFY(first >= 0);
    QVERIFY(names.indexOf(QStringLiteral("User-Agent")) > first);
    QVERIFY(names.indexOf(QStringLiteral("X-Last")) > names.indexOf(QStringLiteral("User-Agent")));
    // Sent as "User-Agent" and asked for in lower case: the lookup must ignore case while the log
    // keeps the spelling.
    QCOMPARE(seen.header("user-agent"), QByteArray("VLC/3.0"));
}

void FakeProviderFaultsTest::grownAnswerIsValidJsonOfTheGivenSize_data()
{
    QTest::addColumn<QString>("request");
    QTest::addColumn<qint64>("bytes");
    QTest::newRow("account object") << kSignIn << qint64(2 * 1024 * 1024);
    QTest::newRow("channel list") << kChannels << qint64(3 * 1024 * 1024);
}

void FakeProviderFaultsTest::grownAnswerIsValidJsonOfTheGivenSize()
{
    QFETCH(QString, request);
    QFETCH(qint64, bytes);
    // The normal answer, fetched before the fault is set; its size and content bound what the
    // grown one may look like.
    const auto whole = nlohmann::json::parse(probe(player(request)).body.toStdString());
    m_provider->player().setFault("/player_api.php", faults::hugeBody(bytes));
    const ProbeReply reply = probe(player(request));
    QCOMPARE(reply.status, 200);
    // Streamed: the size is not announced, so a client learns it only by reading.
    QVERIFY(reply.header("Content-Length").isEmpty());
    QVERIFY(reply.body.size() >= bytes);
    // The overshoot stays below one normal answer plus two bytes. For 3 MiB and a normal answer of
    // 2000 bytes, the body has at least 3145728 and fewer than 3147730 bytes.
    QVERIFY(reply.body.size() < bytes + qint64(whole.dump().size()) + 2);
    // With exceptions off, broken JSON gives a discarded value, so the next check fails in the
    // usual way instead of an exception leaving the test.
    const auto grown = nlohmann::json::parse(reply.body.toStdString(), nullptr, false);
    QVERIFY(!grown.is_discarded());
    // An object must keep its account data while it grows; a list grows by more entries and must
    // keep its first one.
    if (whole.is_object()) {
        QCOMPARE(grown.at("user_info"), whole.at("user_info"));
    } else {
        QVERIFY(grown.size() > whole.size());
        QCOMPARE(grown.front(), whole.front());
    }
}

void FakeProviderFaultsTest::hugeAnswerWaitsForItsReaderInsteadOfFillingMemory()
{
    // A gigabyte asked for and never read: the server may only run ahead of its reader by a little.
    m_provider->player().setFault("/player_api.php", faults::hugeBody(qint64(1) << 30));
    // The fake runs inside this process, so whatever it buffers for the socket counts in this
    // figure.
    const qint64 before = residentBytes();
    QTcpSocket socket;
    // Once 64 KiB wait unread, the socket stops taking data from the system. The TCP window then
    // fills and the server can no longer send, which is the slow reader this test needs.
    socket.setReadBufferSize(64 * 1024);
    socket.connectToHost(QHostAddress::LocalHost, m_provider->player().port());
    QVERIFY(socket.waitForConnected(5'000));
    // Written by hand because a plain socket gives control over reading. HTTP/1.1 requires the
    // Host line, and the empty line ends the request.
    socket.write("GET " + kChannels.toLatin1() + " HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n");
    // The reader's buffer full: the server has written as far ahead as it ever may.
    QTRY_COMPARE_WITH_TIMEOUT(socket.bytesAvailable(), qint64(64 * 1024), 5'000);
    // A sixteenth of the gigabyte asked for: room for noise in the measurement, but far too little
    // for a body built in memory.
    QVERIFY(residentBytes() - before < 64 * 1024 * 1024);
    QCOMPARE(m_provider->player().inFlight(), 1);
}

void FakeProviderFaultsTest::trickleSendsOneByteEveryInterval()
{
    m_provider->player().setFault("/player_api.php", faults::trickle(100));
    QNetworkAccessManager manager;
    const std::unique_ptr<QNetworkReply> reply(manager.get(QNetworkRequest(QUrl(player(kSignIn)))));
    QTRY_VERIFY_WITH_TIMEOUT(reply->bytesAvailable() > 0, 5'000);
    // May already be more than one byte if the wait above noticed late, so the bytes that follow
    // are counted from here.
    const qint64 first = reply->bytesAvailable();
    QElapsedTimer clock;
    clock.start();
    // Five more bytes: timers under load may only be late, never early, so they take four intervals at
    // least after the first of them.
    QTRY_VERIFY_WITH_TIMEOUT(reply->bytesAvailable() >= first + 5, 10'000);
    const qint64 elapsed = clock.elapsed();
    QVERIFY2(elapsed >= 400, qPrintable(QString::number(elapsed)));
    // The body is far from complete, so a reply already finished would mean that the fault had cut
    // it short.
    QVERIFY(!reply->isFinished());
}

void FakeProviderFaultsTest::stallSendsItsFirstBytesThenKeepsTheConnectionOpen()
{
    const QByteArray whole = probe(player(kChannels)).body;
    // The stall comes after 100 bytes; an answer no longer than that would arrive whole and prove
    // nothing.
    QVERIFY(whole.size() > 100);
    m_provider->player().setFault("/player_api.php", faults::stall(100));
    QNetworkAccessManager manager;
    const std::unique_ptr<QNetworkReply> reply(manager.get(QNetworkRequest(QUrl(player(kChannels)))));
    QTRY_COMPARE_WITH_TIMEOUT(reply->bytesAvailable(), qint64(100), 5'000);
    QCOMPARE(reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), 200);
    // peek leaves the bytes in the reply. They must be the start of the real answer, not filler.
    QCOMPARE(reply->peek(100), whole.left(100));
    // The server still holds the request: the rest never comes, and the connection is not closed.
    QVERIFY(!reply->isFinished());
    QCOMPARE(m_provider->player().inFlight(), 1);
}

// Needs a provider of its own, because the image base is an option given at construction and the
// shared provider runs without it.
void FakeProviderFaultsTest::providerImagesPointWhereTold()
{
    FakeProviderOptions options;
    options.accounts = {FakeAccount::active(QStringLiteral("alice"), QStringLiteral("s3cret"))};
    options.portalOrigins = 1;
    options.providerImages = QStringLiteral("file:///etc");
    FakeProvider hostile(options);
    QVERIFY2(hostile.start(), qPrintable(hostile.error()));

    const auto channels = nlohmann::json::parse(probe(hostile.playerHost() + kChannels).body.toStdString());
    // The base is used as given, with a slash and the file name behind it, even when it is not a
    // web address. App tests can thus offer image addresses the app should not load.
    QCOMPARE(channels.front().at("stream_icon").get<std::string>(), std::string("file:///etc/ch101.png"));
    const auto branding = nlohmann::json::parse(probe(hostile.portalBaseUrl() + QStringLiteral("providers/") +
                                                      QString::fromLatin1(FakeProvider::kDefaultProviderCode))
                                                    .body.toStdString());
    // The portal's branding follows the same base as the channel icons, though it comes from
    // another server and another JSON shape.
    QCOMPARE(branding.at("data").at("Icon").get<std::string>(), std::string("file:///etc/provider-icon.png"));
}

// Runs on a QCoreApplication: sockets and timers get their event loop, and no display is needed.
QTEST_GUILESS_MAIN(FakeProviderFaultsTest)
#include "tst_fakeprovider_faults.moc"
