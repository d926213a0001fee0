// Hostile answers far over their size: every provider and metadata request stops reading at its cap, so
// the process's peak memory stays bounded, whether the body comes in chunks or with its size announced.
#include "ProviderTestSupport.h"
#include "core/metadata/MetadataRepository.h"
#include "core/network/http/CancelToken.h"
#include "core/network/http/HttpClient.h"
#include "core/network/http/HttpError.h"
#include "core/xtream/XtreamApiClient.h"

#include <AwaitTask.h>
#include <FakePreferencesStore.h>

#include <QFile>
#include <QtTest>

using namespace fakeprovider;
using namespace std::chrono_literals;

namespace {

constexpr qint64 kHugeBytes = qint64(300) * 1024 * 1024;
// The largest cap (16 MiB) with room for the socket and network buffers.
constexpr qint64 kPeakAllowance = qint64(64) * 1024 * 1024;

qint64 statusKilobytes(const QByteArray& field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith(field + ':'))
            return line.mid(field.size() + 1).trimmed().split(' ').value(0).toLongLong();
    }
    return -1;
}

// Starts a new peak from the current resident size (Linux: "5" resets VmHWM).
bool resetPeak()
{
    QFile refs(QStringLiteral("/proc/self/clear_refs"));
    return refs.open(QIODevice::WriteOnly) && refs.write("5") == 1;
}

enum class Request { shortEpg, simpleDataTable, movieInfo, seriesInfo, metadataDetails, metadataSeason };

} // namespace

Q_DECLARE_METATYPE(Request)

class AnswerSizeCapsTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void hugeAnswerIsRefusedWhileRead_data();
    void hugeAnswerIsRefusedWhileRead();

private:
    // Runs one request to its end; true when it ended without a body over its cap.
    void run(Request request);

    std::unique_ptr<FakeProvider> m_provider;
    std::shared_ptr<HttpClient> m_http;
};

void AnswerSizeCapsTest::init()
{
    m_provider = std::make_unique<FakeProvider>();
    QVERIFY2(m_provider->start(), qPrintable(m_provider->error()));
    m_http = std::make_shared<HttpClient>();
}

void AnswerSizeCapsTest::cleanup()
{
    m_http.reset();
    m_provider.reset();
}

void AnswerSizeCapsTest::hugeAnswerIsRefusedWhileRead_data()
{
    QTest::addColumn<Request>("request");
    QTest::addColumn<bool>("sized");

    const std::pair<const char*, Request> requests[] = {
        {"get_short_epg", Request::shortEpg},           {"get_simple_data_table", Request::simpleDataTable},
        {"get_vod_info", Request::movieInfo},           {"get_series_info", Request::seriesInfo},
        {"metadata details", Request::metadataDetails}, {"metadata season", Request::metadataSeason},
    };
    for (const auto& [name, request] : requests) {
        QTest::addRow("%s, chunked", name) << request << false;
        QTest::addRow("%s, size announced", name) << request << true;
    }
}

void AnswerSizeCapsTest::hugeAnswerIsRefusedWhileRead()
{
    QFETCH(Request, request);
    QFETCH(bool, sized);
    RouteFault fault;
    fault.kind = sized ? RouteFault::Kind::HugeSizedBody : RouteFault::Kind::HugeBody;
    fault.bodyBytes = kHugeBytes;
    m_provider->player(0).setFault("/player_api.php", fault);
    m_provider->metadata().setFault("/3/", fault);

    const qint64 before = statusKilobytes("VmRSS");
    QVERIFY2(resetPeak(), "the peak resident size cannot be reset here");
    run(request);
#if defined(__SANITIZE_ADDRESS__)
    // The sanitizer's allocator holds freed memory in quarantine: its peak says nothing of the reading.
    return;
#endif
    const qint64 grown = (statusKilobytes("VmHWM") - before) * 1024;
    QVERIFY2(grown < kPeakAllowance, qPrintable(QStringLiteral("peak grew by %1 MiB").arg(grown >> 20)));
}

void AnswerSizeCapsTest::run(Request request)
{
    const XtreamLogin login{m_provider->playerApiUrl(0), QStringLiteral("alice"), QStringLiteral("s3cret")};
    const XtreamApiClient xtream(m_http,
                                 [login]() -> QCoro::Task<std::optional<XtreamLogin>> { co_return login; });
    const auto expectTooLarge = [](QCoro::Task<std::optional<HttpReply>> task) {
        try {
            awaitTask(std::move(task), 60s);
        } catch (const HttpError& error) {
            QCOMPARE(error.kind(), HttpError::Kind::Protocol);
            return;
        }
        QFAIL("the whole answer was read");
    };
    switch (request) {
    case Request::shortEpg:
        return expectTooLarge(xtream.shortEpg(QStringLiteral("1"), 4, CancelToken::create()));
    case Request::simpleDataTable:
        return expectTooLarge(
            xtream.simpleDataTable(m_provider->playerHost(0), QStringLiteral("1"), CancelToken::create()));
    case Request::movieInfo:
        return expectTooLarge(xtream.movieInfo(QStringLiteral("1"), CancelToken::create()));
    case Request::seriesInfo:
        return expectTooLarge(xtream.seriesInfo(QStringLiteral("1"), CancelToken::create()));
    case Request::metadataDetails:
    case Request::metadataSeason:
        break;
    }
    // The repository ends every operation with a value; the cap shows in the peak alone.
    // A cache of its own: nothing an earlier row kept may answer for the service.
    FakePreferencesStore preferences;
    MetadataRepositoryOptions options;
    options.preferences = &preferences;
    const QString key = m_provider->metadataApiKey();
    options.keySource = [key]() -> QCoro::Task<std::optional<QString>> { co_return key; };
    options.baseUrl = m_provider->metadataApiBase();
    options.timeouts = {10s, 10s, 10s};
    MetadataRepository repository(options);
    if (request == Request::metadataDetails)
        QVERIFY(!awaitTask(
            repository.resolve(MetadataType::Movie, QStringLiteral("Harbor Lights"), QStringLiteral("en")),
            60s));
    else
        QVERIFY(awaitTask(repository.season(8001, 1, QStringLiteral("en")), 60s).empty());
    QVERIFY2(!m_provider->metadata().requestLog().isEmpty(), "the service was never asked");
}

QTEST_GUILESS_MAIN(AnswerSizeCapsTest)
#include "tst_answer_size_caps.moc"
