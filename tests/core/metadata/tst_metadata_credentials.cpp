// The metadata key sources: the built-in key before the portal's, and the portal request they send.
#include "FakePlatform.h"
#include "ProviderTestSupport.h"
#include "RouteFaults.h"
#include "core/metadata/MetadataBuildSettings.h"
#include "core/metadata/MetadataCredentials.h"

#include <AwaitTask.h>

#include <QtTest>

using namespace ProviderTestSupport;
using fakeprovider::FakeProvider;
using fakeprovider::FakeProviderOptions;

namespace {

// This is not 32 hexadecimal digits, unlike an accepted built-in key. A portal key is passed on
// without that check.
constexpr auto kPortalKey = "portal-key-of-any-form";

} // namespace

// The sources are plain callables in MetadataKeySources, so most tests replace them with lambdas
// and need no server. The last two run the real portal request against a fake provider.
class MetadataCredentialsTest : public QObject {
    Q_OBJECT

private slots:
    void noKeyIsBuiltIn();
    void defaultBuildAsksThePublicServiceUnlessTheEnvironmentSaysOtherwise();
    void keyGivenInTheEnvironmentIsUsedBeforeThePortal();
    void bundledKeyIsTheTablesExclusiveOr();
    void wellFormedBundledKeyWinsWithoutAskingThePortal();
    void malformedBundledKeyFallsToThePortal_data();
    void malformedBundledKeyFallsToThePortal();
    void failuresGiveNoKey();
    void portalIsAskedAsAndroidWithTheAppVersion();
};

void MetadataCredentialsTest::noKeyIsBuiltIn()
{
    // A default build carries no metadata key: operators supply one at build time.
    QCOMPARE(BundledMetadataKey::read(), QString());
}

void MetadataCredentialsTest::defaultBuildAsksThePublicServiceUnlessTheEnvironmentSaysOtherwise()
{
    // Cleared first, because the shell that starts the tests may have set them, and a set variable
    // takes the place of the default.
    qunsetenv("CORVANE_METADATA_API_BASE_URL");
    qunsetenv("CORVANE_METADATA_IMAGE_ORIGIN");
    QCOMPARE(MetadataBuildSettings::apiBaseUrl(), QStringLiteral("https://api.themoviedb.org/3/"));
    QCOMPARE(MetadataBuildSettings::imageOrigin(), QStringLiteral("https://image.tmdb.org"));

    // The spaces around this value must be trimmed. The API base keeps its final slash, while the
    // image origin has none.
    qputenv("CORVANE_METADATA_API_BASE_URL", " http://127.0.0.1:9/3/ ");
    qputenv("CORVANE_METADATA_IMAGE_ORIGIN", "http://127.0.0.1:9");
    QCOMPARE(MetadataBuildSettings::apiBaseUrl(), QStringLiteral("http://127.0.0.1:9/3/"));
    QCOMPARE(MetadataBuildSettings::imageOrigin(), QStringLiteral("http://127.0.0.1:9"));
    // The environment belongs to the whole process, so values left here would reach the tests that
    // follow.
    qunsetenv("CORVANE_METADATA_API_BASE_URL");
    qunsetenv("CORVANE_METADATA_IMAGE_ORIGIN");
}

void MetadataCredentialsTest::keyGivenInTheEnvironmentIsUsedBeforeThePortal()
{
    int remoteCalls = 0;
    MetadataKeySources sources;
    // The captures of a coroutine lambda live in the lambda object, not in the coroutine's frame,
    // so that object must outlive the task it returns.
    sources.remote = [&remoteCalls]() -> QCoro::Task<std::optional<QString>> {
        ++remoteCalls;
        co_return QString::fromLatin1(kPortalKey);
    };
    // 32 hexadecimal digits with a space before and a newline after, which must both be trimmed
    // before the length is checked.
    qputenv("CORVANE_METADATA_KEY", " 00112233445566778899aabbccddeeff\n");
    const std::optional<QString> given = awaitTask(MetadataCredentials::load(sources));
    // A malformed one is passed over like a malformed built-in key.
    qputenv("CORVANE_METADATA_KEY", "not-a-key");
    const std::optional<QString> malformed = awaitTask(MetadataCredentials::load(sources));
    // Removed before the comparisons, because a failing QCOMPARE returns at once and would leave
    // the variable set.
    qunsetenv("CORVANE_METADATA_KEY");

    QCOMPARE(given, std::optional(QStringLiteral("00112233445566778899aabbccddeeff")));
    QCOMPARE(malformed, std::optional(QString::fromLatin1(kPortalKey)));
    // One call over both loads: the good key never reached the portal, and the malformed one did.
    QCOMPARE(remoteCalls, 1);
}

void MetadataCredentialsTest::bundledKeyIsTheTablesExclusiveOr()
{
    const QByteArray key = "0123456789abcdef0123456789ABCDEF";
    QByteArray mask;
    QByteArray payload;
    for (int i = 0; i < key.size(); ++i) {
        // The cast keeps only the low byte: the last mask byte is 90 + 31 * 7 = 307, which wraps
        // to 51.
        mask.append(static_cast<char>(0x5A + i * 7));
        // Exclusive or undoes itself, so applying the same mask byte again in decode() gives the
        // key back. For i = 0, 0x30 ^ 0x5A = 0x6A, and 0x6A ^ 0x5A = 0x30.
        payload.append(static_cast<char>(key.at(i) ^ mask.at(i)));
    }
    QCOMPARE(BundledMetadataKey::decode(payload, mask), QString::fromLatin1(key));
    // Makes sure the mask changed something; otherwise a decode() that ignored it would pass as
    // well.
    QVERIFY(payload != key);
}

void MetadataCredentialsTest::wellFormedBundledKeyWinsWithoutAskingThePortal()
{
    int remoteCalls = 0;
    MetadataKeySources sources;
    // Mixed case is accepted and kept as it is; only the white space around the key goes.
    sources.bundled = [] { return QStringLiteral("  0123456789abcdefABCDEF0123456789\n"); };
    sources.remote = [&remoteCalls]() -> QCoro::Task<std::optional<QString>> {
        ++remoteCalls;
        co_return QString::fromLatin1(kPortalKey);
    };
    QCOMPARE(awaitTask(MetadataCredentials::load(sources)),
             std::optional(QStringLiteral("0123456789abcdefABCDEF0123456789")));
    QCOMPARE(remoteCalls, 0);
}

void MetadataCredentialsTest::malformedBundledKeyFallsToThePortal_data()
{
    // A well-formed key has exactly 32 hexadecimal digits. Two rows miss that length by one, and
    // the last has the right length but ends in "g".
    QTest::addColumn<QString>("bundled");
    QTest::newRow("empty") << "";
    QTest::newRow("31 characters") << "0123456789abcdef0123456789abcde";
    QTest::newRow("33 characters") << "0123456789abcdef0123456789abcdef0";
    QTest::newRow("a letter beyond f") << "0123456789abcdef0123456789abcdeg";
}

void MetadataCredentialsTest::malformedBundledKeyFallsToThePortal()
{
    QFETCH(QString, bundled);
    MetadataKeySources sources;
    sources.bundled = [bundled] { return bundled; };
    sources.remote = []() -> QCoro::Task<std::optional<QString>> {
        co_return QString::fromLatin1(kPortalKey);
    };
    QCOMPARE(awaitTask(MetadataCredentials::load(sources)), std::optional(QString::fromLatin1(kPortalKey)));
}

void MetadataCredentialsTest::failuresGiveNoKey()
{
    MetadataKeySources throwing;
    // Both sources throw, and load() must turn that into "no key" instead of passing the exception
    // on.
    throwing.bundled = []() -> QString { throw std::runtime_error("unreadable"); };
    throwing.remote = []() -> QCoro::Task<std::optional<QString>> {
        throw std::runtime_error("portal down");
        // Never reached, but a co_return is what makes this lambda a coroutine. Without it the
        // exception would leave the call itself instead of arriving through the awaited task.
        co_return std::nullopt;
    };
    QCOMPARE(awaitTask(MetadataCredentials::load(throwing)), std::nullopt);

    // An empty build setting and a portal that cannot be reached.
    FakePlatform platform;
    TestClock clock;
    FakeProvider provider;
    QVERIFY(provider.start());
    BackendDomainService domains(
        backendSettings(provider, clock, std::make_unique<MemoryBackendDomainStore>()));
    ProviderPortalOptions unreachable;
    unreachable.portalBaseUrl = provider.portalBaseUrl(0);
    unreachable.secret = secretOf(QStringLiteral("secret"));
    // Only a pointer is handed over, so the domain service must live until the load has finished.
    unreachable.domains = &domains;
    // Both portal origins drop the connection, so moving from one to the other cannot bring a key
    // either.
    provider.portal(0).setFault("/api/v1/", fakeprovider::faults::closeConnection());
    provider.portal(1).setFault("/api/v1/", fakeprovider::faults::closeConnection());
    MetadataKeySources empty;
    empty.remote = [unreachable] { return MetadataCredentials::remote(unreachable); };
    QCOMPARE(awaitTask(MetadataCredentials::load(empty)), std::nullopt);
}

void MetadataCredentialsTest::portalIsAskedAsAndroidWithTheAppVersion()
{
    FakePlatform platform; // its package says version 1.0.0
    // The fake portal and the client options below are given the same secret; the two sides have
    // to agree on it.
    const QByteArray secret = throwAwaySecret(40);
    FakeProviderOptions options;
    // With a single origin the request can only be in the log of portal 0.
    options.portalOrigins = 1;
    options.portalSecret = secret;
    options.portalEncrypted = true;
    FakeProvider provider(options);
    QVERIFY2(provider.start(), qPrintable(provider.error()));
    TestClock clock;
    BackendDomainService domains(
        backendSettings(provider, clock, std::make_unique<MemoryBackendDomainStore>()));

    ProviderPortalOptions portal;
    portal.platform = QStringLiteral("windows"); // the key request always says android
    portal.domains = &domains;
    portal.portalBaseUrl = provider.portalBaseUrl(0);
    portal.secret = secretOf(QString::fromLatin1(secret));
    MetadataKeySources sources;
    // The options are copied into the lambda, but the copy still points to the same domain
    // service.
    sources.remote = [portal] { return MetadataCredentials::remote(portal); };

    QCOMPARE(awaitTask(MetadataCredentials::load(sources)), std::optional(provider.metadataApiKey()));
    // value(0) gives an empty request if nothing was logged, so the comparisons below fail instead
    // of reading past the end.
    const HttpRequest request = provider.portal(0).requestLog().value(0);
    QCOMPARE(request.path, QByteArray("/api/v1/app-config"));
    // The version comes from the fake platform's package and travels in the query, while the
    // platform name travels in a header.
    QCOMPARE(request.rawQuery, QByteArray("currentVersion=1.0.0"));
    QCOMPARE(request.header("platform"), QByteArray("android"));
}

QTEST_GUILESS_MAIN(MetadataCredentialsTest)
#include "tst_metadata_credentials.moc"
