// The provider portal client against the fake's portal: the server-details map it builds, the answers
// it refuses and why, sealed answers, the secret's sources, and the exact requests it sends.
#include "ProviderTestSupport.h"
#include "RouteFaults.h"
#include "core/network/ProviderBuildSettings.h"
#include "core/network/portal/ProviderPortalService.h"

#include <AwaitTask.h>

#include <QtTest>

using namespace ProviderTestSupport;
using namespace fakeprovider;

namespace {

using Json = nlohmann::ordered_json;

// Flattens the service's success-or-fallback result so that tests can compare plain fields.
// Details are set only on success, where the reason is empty; backendFailure tells an unusable
// backend apart from an answer that merely refuses the code.
struct Lookup {
    std::optional<Json> details;
    QString reason;
    bool backendFailure = false;
};

// Blocks until the task is done, for at most 10 seconds. Callers may therefore pass a temporary
// service such as *portal(): it lives until the end of the full expression, which is after the
// wait.
Lookup lookUp(const ProviderPortalService& portal, const QString& code, bool refresh = false)
{
    const ProviderLookupResult result = awaitTask(portal.fetchProvider(code, refresh), 10s);
    if (const auto* success = std::get_if<ProviderLookupSuccess>(&result))
        return {success->serverDetails, {}, false};
    // std::get throws if the result holds any other alternative, so a new kind of result shows up
    // as an error here and not as an empty Lookup.
    const auto& fallback = std::get<ProviderLookupFallback>(result);
    return {std::nullopt, fallback.reason, fallback.backendFailure};
}

// Needed where a row expects an object or a list: a plain C string given as Json becomes a JSON
// text and is not parsed.
Json parsed(const char* text)
{
    return Json::parse(text);
}

} // namespace

// Lets JSON values travel through QVariant, which the test table's Json columns rely on. The macro
// has to stand at global scope, outside the unnamed namespace above.
Q_DECLARE_METATYPE(nlohmann::ordered_json)

class ProviderPortalTest : public QObject {
    Q_OBJECT

private slots:
    // Qt Test runs init() and cleanup() around each test function and each of its data rows, so no
    // row sees the routes, faults or request logs of another.
    void init();
    void cleanup();

    void brandedProviderGivesTheWholeServerDetailsMap();
    void serverDetailsRules_data();
    void serverDetailsRules();
    void answersThatDoNotResolveTheCode_data();
    void answersThatDoNotResolveTheCode();
    void unreachablePortalIsABackendFailure();
    void withoutASecretNothingIsSent();
    void secretFromTheAsset_data();
    void secretFromTheAsset();
    void secretFromTheEnvironment();
    void addressesFromTheEnvironment();
    void codeIsOnePercentEncodedPathSegment();
    void lookupSendsItsHeadersInOrder();
    void metadataKeyFromTheAppConfiguration();

private:
    // Each call builds a new service, but all of them share m_domains. A test that depends on
    // state kept inside the service must hold on to one instance.
    std::unique_ptr<ProviderPortalService> portal(ProviderSecret secret, const QString& platform = "windows");
    std::unique_ptr<ProviderPortalService> portal()
    {
        return portal(secretOf(QString::fromLatin1(m_secret)));
    }
    void serveRaw(const QByteArray& body, int status = 200);

    // Members are destroyed in reverse order, so m_domains goes before the clock and the provider
    // that its settings were built from. Keep the declarations in this order.
    QByteArray m_secret;
    std::unique_ptr<FakeProvider> m_provider;
    TestClock m_clock;
    std::unique_ptr<BackendDomainService> m_domains;
};

void ProviderPortalTest::init()
{
    m_secret = throwAwaySecret(40);
    FakeProviderOptions options;
    // The second player origin serves as "Backup 1" in the branded answer. With a single portal
    // origin there is no other portal to turn to when that one fails.
    options.playerOrigins = 2;
    options.portalOrigins = 1;
    options.portalSecret = m_secret;
    options.portalEncrypted = true;
    m_provider = std::make_unique<FakeProvider>(options);
    // A failure leaves init() at once and Qt Test skips the test itself, so no test runs against a
    // fake that did not start.
    QVERIFY2(m_provider->start(), qPrintable(m_provider->error()));
    // The same test object serves all rows, so a clock moved by one would stay moved for the next.
    // It is reset before the domain service is built with it.
    m_clock = TestClock();
    // A new service with a new in-memory store keeps a pause left by a failed lookup from reaching
    // the next test.
    m_domains = std::make_unique<BackendDomainService>(
        backendSettings(*m_provider, m_clock, std::make_unique<MemoryBackendDomainStore>()));
}

void ProviderPortalTest::cleanup()
{
    // Taken down in the reverse order of init(): the domain service goes while the provider it was
    // set up from still exists.
    m_domains.reset();
    m_provider.reset();
}

// The options hold m_domains as a raw pointer, so the returned service must be gone before
// cleanup() resets it. The tests keep it as a local or a temporary for that reason.
std::unique_ptr<ProviderPortalService> ProviderPortalTest::portal(ProviderSecret secret,
                                                                  const QString& platform)
{
    ProviderPortalOptions options;
    options.platform = platform;
    options.domains = m_domains.get();
    options.portalBaseUrl = m_provider->portalBaseUrl(0);
    options.secret = std::move(secret);
    return std::make_unique<ProviderPortalService>(std::move(options));
}

void ProviderPortalTest::serveRaw(const QByteArray& body, int status)
{
    // The handler runs later, when the request comes in, so it holds copies of the body and
    // status; references to the parameters would dangle by then.
    m_provider->portal(0).route("/api/v1/providers/", [body, status](const HttpRequest&) {
        return HttpResponse::json(body, status);
    });
}

void ProviderPortalTest::brandedProviderGivesTheWholeServerDetailsMap()
{
    // The blanks around the code are trimmed: the map below expects "demo" without them.
    const Lookup lookup = lookUp(*portal(), QStringLiteral(" demo "));
    QVERIFY2(lookup.details, qPrintable(lookup.reason));

    // Hosts, colours and name appear under both spellings with equal values. The addresses are
    // placeholders because they have to be read from the running fake.
    std::string expected = R"({
        "Ads": {"banner": {"ImageLink": "{player}/images/ad-banner.png", "Link": "{player}/"}},
        "Hosts": {"Main": "{player}", "Backup 1": "{player2}"},
        "hosts": {"Main": "{player}", "Backup 1": "{player2}"},
        "Colors": {"Dark": "#101820", "Theme": "#F2AA4C", "Lable": "#FFFFFF", "Bright": "#FAFAFA"},
        "colors": {"Dark": "#101820", "Theme": "#F2AA4C", "Lable": "#FFFFFF", "Bright": "#FAFAFA"},
        "Links": {"Website": "{player}/"},
        "Icon": "{player}/images/provider-icon.png",
        "Offers": {},
        "Information": {"isClosed": "no", "isCode": "yes", "Download": "yes", "can_select_dns": "no"},
        "allowDownload": true,
        "Name": "Corvane Test Provider",
        "name": "Corvane Test Provider",
        "DefaultAndroidPlayer": "builtin",
        "code": "demo",
        "notifications": [{"title": "Welcome", "body": "Everything here is served on 127.0.0.1."}],
        "expire": "2099-12-31"})";
    // The order of the two pairs does not matter: "{player}" includes its closing brace and so
    // cannot match inside "{player2}".
    for (const auto& [from, to] :
         {std::pair{std::string("{player2}"), m_provider->playerHost(1).toStdString()},
          std::pair{std::string("{player}"), m_provider->playerHost(0).toStdString()}}) {
        // The search starts over after each replacement and ends once no placeholder is left. This
        // relies on the inserted address not containing the placeholder itself.
        for (auto at = expected.find(from); at != std::string::npos; at = expected.find(from))
            expected.replace(at, from.size(), to);
    }
    // Compared as text, so the key order counts.
    QCOMPARE(QString::fromStdString(lookup.details->dump()),
             QString::fromStdString(Json::parse(expected).dump()));
}

// Each row serves one data object for the code "demo" and checks the single value that its JSON
// pointer selects in the resulting map.
void ProviderPortalTest::serverDetailsRules_data()
{
    QTest::addColumn<Json>("data");
    QTest::addColumn<QString>("pointer");
    QTest::addColumn<Json>("expected"); // null: the key is left out

    // Expected values convert to Json on the way in: a C string becomes a text, true or false a
    // boolean, and nullptr the null that marks a key as absent.
    const auto row = [](const char* name, const char* data, const char* pointer, Json expected) {
        QTest::newRow(name) << Json::parse(data) << QString::fromLatin1(pointer) << std::move(expected);
    };
    // An answer without a usable host is refused, so the rows need this entry to get as far as the
    // rule they test.
    const char* hosts = R"("Hosts": {"a": "http://h.example"})";
    const auto with = [hosts](const char* rest) {
        // The static list keeps the text alive after the lambda returns. The pointer is meant to
        // be read at once, as row() does by parsing it, since a later call may move the stored
        // strings.
        static std::vector<std::string> keep;
        keep.push_back(std::string("{") + hosts + (rest[0] ? ", " : "") + rest + "}");
        return keep.back().c_str();
    };

    row("colours default", with(""), "/Colors",
        parsed(R"({"Dark":"#000000","Theme":"#BED862","Lable":"#FFFFFF","Bright":"#FFFFFF"})"));
    row("lower-case label fills Lable", with(R"("colors": {"label": "#123456"})"), "/colors/Lable",
        "#123456");
    // A blank value counts as missing, and the search goes on to the lower-case spelling before
    // any built-in colour: "  " is passed over and "#ABCDEF" is taken, not "#BED862".
    row("blank colour takes the default", with(R"("Colors": {"Theme": "  ", "theme": "#ABCDEF"})"),
        "/Colors/Theme", "#ABCDEF");
    row("no name: the product name", with(""), "/Name", "Corvane");
    row("lower-case name trimmed into both", with(R"("Name": " ", "name": " Star TV ")"), "/Name", "Star TV");
    row("name key too", with(R"("name": "Star TV")"), "/name", "Star TV");
    row("Android download flag wins", with(R"("allowDownloadAndroid": false, "allowDownload": true)"),
        "/allowDownload", false);
    // The flag may come as a text, and the Download entry of the information repeats it as "yes"
    // or "no".
    row("download follows the flag", with(R"("allowDownloadAndroid": "no")"), "/Information/Download", "no");
    row("download allowed by default", with(""), "/Information/Download", "yes");
    // A flag that is present but unreadable still settles the matter: "maybe" reads as allowed,
    // and the false in allowDownload is not consulted.
    row("unreadable flag allows", with(R"("allowDownloadAndroid": "maybe", "allowDownload": false)"),
        "/allowDownload", true);
    row("select dns from allowDns", with(R"("allowDns": 1)"), "/Information/can_select_dns", "yes");
    // Unlike the download flag, which defaults to "yes", a missing DNS flag leaves the key out
    // altogether.
    row("select dns left out", with(""), "/Information/can_select_dns", nullptr);
    row("user agent of the config first",
        with(R"("config": {"user_agent": " A "}, "Information": {"user_agent": "B"}, "userAgent": "C")"),
        "/Information/user_agent", "A");
    // Null counts as not given, so the search moves on to the information block, here under its
    // lower-case name.
    row("user agent of the information next",
        with(R"("config": {"user_agent": null}, "information": {"user_agent": "B"})"),
        "/Information/user_agent", "B");
    // A blank text, unlike null, ends the search: "C" is not used and the key is left out.
    row("blank user agent left out", with(R"("config": {"user_agent": " "}, "userAgent": "C")"),
        "/Information/user_agent", nullptr);
    // For the player an empty text does not end the search, so the later name supplies "vlc".
    row("player from its third name", with(R"("androidPlayer": "", "defaultVideoPlayer": "vlc")"),
        "/DefaultAndroidPlayer", "vlc");
    row("no player left out", with(""), "/DefaultAndroidPlayer", nullptr);
    // An object is read as the list of its values: the key "a" is lost, and 5 is dropped because
    // it is no object.
    row("notifications from an object", with(R"("notifications": {"a": {"title": "x"}, "b": 5})"),
        "/notifications", parsed(R"([{"title":"x"}])"));
    // The wrong type gives an empty list, not a missing key.
    row("notifications not a list", with(R"("notifications": "hello")"), "/notifications", Json::array());
    row("blank expiry left out", with(R"("expire": "  ")"), "/expire", nullptr);
    // Both fields come out as texts: " i " is trimmed and the null link turns into "". The entry
    // "b" is dropped since it is no object.
    row("ads keep only objects", with(R"("ads": {"a": {"ImageLink": " i ", "Link": null}, "b": "x"})"),
        "/Ads", parsed(R"({"a":{"ImageLink":"i","Link":""}})"));
    row("icon from the lower-case key", with(R"("Icon": "", "icon": " i.png ")"), "/Icon", "i.png");
    // Written without with(), because the row brings its own hosts. The number 8080 becomes the
    // text "8080", while the blank and the null entry disappear.
    row("hosts as texts, blanks dropped", R"({"hosts": {"a": 8080, "b": " ", "c": null, "d": " http://d "}})",
        "/Hosts", parsed(R"({"a":"8080","d":"http://d"})"));
    row("links filtered like the hosts", with(R"("Links": {"x": "", "y": "u"})"), "/Links",
        parsed(R"({"y":"u"})"));
}

void ProviderPortalTest::serverDetailsRules()
{
    QFETCH(Json, data);
    QFETCH(QString, pointer);
    QFETCH(Json, expected);
    // The fake has to know the data before the lookup, since its answer for "demo" is built from
    // it.
    m_provider->setPortalProviders({{QStringLiteral("demo"), data}});

    const Lookup lookup = lookUp(*portal(), QStringLiteral("demo"));
    QVERIFY2(lookup.details, qPrintable(lookup.reason));
    const Json::json_pointer at(pointer.toStdString());
    // Checked with contains() because at() throws for a missing key. A key that is present with
    // the value null fails here too.
    if (expected.is_null()) {
        QVERIFY(!lookup.details->contains(at));
        return;
    }
    QVERIFY(lookup.details->contains(at));
    // Comparing the dumped text makes the type count: the text "no" and the boolean false differ,
    // and so do objects whose keys come in another order.
    QCOMPARE(QString::fromStdString(lookup.details->at(at).dump()), QString::fromStdString(expected.dump()));
}

// Qt Test fills the table before init() creates the secret for the row, so sealed bodies can only
// be marked here; the test seals them once the secret is known.
void ProviderPortalTest::answersThatDoNotResolveTheCode_data()
{
    QTest::addColumn<QByteArray>(
        "body"); // {sealed:<json>} is sealed with the right secret, {wrong:<json>} with another
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("reason"); // "" for a success
    QTest::addColumn<bool>("backendFailure");

    // A fragment without outer braces, to be spliced into an envelope. It holds a usable host, so
    // the rows that use it do not fail for lack of one.
    const QByteArray data = R"("data": {"Hosts": {"a": "http://h.example"}})";
    // Only a boolean "success" makes a plain answer a portal envelope; the lenient readings of the flag
    // apply to sealed answers.
    QTest::newRow("success as yes") << "{sealed:{\"success\": \"yes\", " + data + "}}" << 200 << "" << false;
    QTest::newRow("success as 1") << "{sealed:{\"success\": 1, " + data + "}}" << 200 << "" << false;
    // The portal's own message, trimmed, becomes the reason; the rows after this one show the
    // general text used when there is none.
    QTest::newRow("success as no, with a message")
        << "{sealed:{\"success\": \"no\", \"message\": \" Unknown code \", " + data + "}}" << 200
        << "Unknown code" << false;
    QTest::newRow("success 0") << "{sealed:{\"success\": 0, " + data + "}}" << 200
                               << "provider API response was not successful" << false;
    // The text "false" is read by its meaning and does not pass for true just because it is not
    // empty.
    QTest::newRow("success false as a text") << "{sealed:{\"success\": \"false\", " + data + "}}" << 200
                                             << "provider API response was not successful" << false;
    // Without the flag the answer is no success, even though its data would be usable, and a null
    // message gives the general reason.
    QTest::newRow("success missing") << "{sealed:{\"message\": null, " + data + "}}" << 200
                                     << "provider API response was not successful" << false;
    QTest::newRow("plain failure with a message")
        << QByteArray(R"({"success": false, "message": "Provider not found"})") << 200 << "Provider not found"
        << false;
    // A true flag is not enough by itself: without data the answer counts as unsuccessful, with
    // the same general reason.
    QTest::newRow("data missing") << QByteArray(R"({"success": true})") << 200
                                  << "provider API response was not successful" << false;
    QTest::newRow("hosts only blank")
        << QByteArray(R"({"success": true, "data": {"Hosts": {"a": " ", "b": ""}}})") << 200
        << "provider API response did not contain a usable host" << false;
    QTest::newRow("a null host is no host, never the host \"null\"")
        << QByteArray(R"({sealed:{"success": true, "data": {"Hosts": {"a": null, "b": ""}}}})") << 200
        << "provider API response did not contain a usable host" << false;
    // An empty "Hosts" is still present, so it is used as it stands and the lower-case "hosts" is
    // not looked at. Blank colours behave differently and do fall through.
    QTest::newRow("empty Hosts hides hosts")
        << QByteArray(R"({"success": true, "data": {"Hosts": {}, "hosts": {"a": "http://h.example"}}})")
        << 200 << "provider API response did not contain a usable host" << false;
    // The boolean "success" marks the body as the portal's own answer. The status therefore
    // becomes the reason, and the backend does not count as failed.
    QTest::newRow("status 500") << QByteArray(R"({"success": false})") << 500
                                << "provider API returned HTTP 500" << false;
    QTest::newRow("status 404") << QByteArray(R"({"success": false})") << 404
                                << "provider API returned HTTP 404" << false;
    QTest::newRow("sealed answer") << "{sealed:{\"success\": true, " + data + "}}" << 200 << "" << false;
    // A sealed answer that does not open is a format error, not a backend failure.
    QTest::newRow("sealed with another key")
        << "{wrong:{\"success\": true, " + data + "}}" << 200 << "ProviderFormatError" << false;
    // This one opens with the right secret but holds a list where an object is needed, which ends
    // in the same format error.
    QTest::newRow("sealed list") << QByteArray("{sealed:[1]}") << 200 << "ProviderFormatError" << false;
    // The page is no portal envelope, and the fake has no second portal, so no origin is left that
    // answers as one. That makes it a backend failure despite status 200.
    QTest::newRow("web page everywhere")
        << QByteArray("<html></html>") << 200 << "BackendDomainException" << true;
}

void ProviderPortalTest::answersThatDoNotResolveTheCode()
{
    QFETCH(QByteArray, body);
    QFETCH(int, status);
    QFETCH(QString, reason);
    QFETCH(bool, backendFailure);
    // Each marker goes with the secret that seals its content. Once replaced, the body starts with
    // {"encryptedData" and so cannot match the second marker.
    for (const auto& [marker, secret] :
         {std::pair{QByteArray("{sealed:"), m_secret},
          std::pair{QByteArray("{wrong:"), QByteArray("not the portal's secret")}}) {
        if (body.startsWith(marker)) {
            // Cuts off the marker and the closing brace: "{sealed:[1]}" has 12 characters and the
            // marker 8, so mid(8, 3) leaves "[1]".
            const QByteArray plain = body.mid(marker.size(), body.size() - marker.size() - 1);
            body = "{\"encryptedData\": \"" + seal(plain, secret, QByteArray(16, '\7')) + "\"}";
        }
    }
    serveRaw(body, status);

    const Lookup lookup = lookUp(*portal(), QStringLiteral("demo"));
    QCOMPARE(lookup.reason, reason);
    // An empty reason in the table stands for success, so details must be there exactly in that
    // case.
    QCOMPARE(lookup.details.has_value(), reason.isEmpty());
    QCOMPARE(lookup.backendFailure, backendFailure);
}

void ProviderPortalTest::unreachablePortalIsABackendFailure()
{
    m_provider->portal(0).setFault("/api/v1/", faults::closeConnection());
    // Both lookups go through this one service and the same m_domains, and the clock is not
    // advanced between them, so the second falls into the pause caused by the first.
    const auto service = portal();
    Lookup lookup = lookUp(*service, QStringLiteral("demo"), true);
    QVERIFY(lookup.backendFailure);
    QCOMPARE(lookup.reason, QStringLiteral("BackendDomainException"));

    // The pause that follows is a backend failure too, without a request.
    m_provider->clearFaults();
    // With the fault lifted the portal would answer again, so an empty log after this point shows
    // that the pause, and not the connection, stopped the lookup.
    m_provider->clearRequestLogs();
    lookup = lookUp(*service, QStringLiteral("demo"));
    QVERIFY(lookup.backendFailure);
    QCOMPARE(m_provider->portal(0).requestLog().size(), 0);
}

void ProviderPortalTest::withoutASecretNothingIsSent()
{
    // A secret of blanks counts as no secret, and even a requested refresh is refused before
    // anything goes out.
    const Lookup lookup = lookUp(*portal(secretOf(QStringLiteral("   "))), QStringLiteral("demo"), true);
    QCOMPARE(lookup.reason, QStringLiteral("provider API key is not configured"));
    QVERIFY(!lookup.backendFailure);
    QCOMPARE(lookUp(*portal(), QStringLiteral("  ")).reason, QStringLiteral("provider code is empty"));
    // All servers of the fake are checked, the players included, so a request to a wrong address
    // would be noticed as well.
    for (LoopbackHttpServer* server : m_provider->servers())
        QCOMPARE(server->requestLog().size(), 0);
}

// The asset uses a placeholder for the same reason as the sealed bodies above: the secret does not
// exist yet when the table is filled.
void ProviderPortalTest::secretFromTheAsset_data()
{
    QTest::addColumn<QByteArray>("asset"); // {secret} stands for the portal's secret
    QTest::addColumn<bool>("resolves");

    QTest::newRow("key in the asset")
        << QByteArray(R"({"PROVIDER_ENCRYPTION_SECRET_KEY": "  {secret}  "})") << true;
    // A missing key, broken JSON and a list where an object belongs all end like an unset secret,
    // with the same reason and no separate parse error.
    QTest::newRow("key missing") << QByteArray(R"({"OTHER": "{secret}"})") << false;
    QTest::newRow("asset not JSON") << QByteArray("PROVIDER_ENCRYPTION_SECRET_KEY={secret}") << false;
    QTest::newRow("asset not an object") << QByteArray(R"(["{secret}"])") << false;
}

void ProviderPortalTest::secretFromTheAsset()
{
    QFETCH(QByteArray, asset);
    QFETCH(bool, resolves);
    asset.replace("{secret}", m_secret);
    ProviderSecret secret;
    // Only the loader is set, so the secret has to come from the asset. The lambda holds its own
    // copy of the text.
    secret.loadAsset = [asset] { return asset; };

    const Lookup lookup = lookUp(*portal(secret), QStringLiteral("demo"));
    QCOMPARE(lookup.details.has_value(), resolves);
    if (!resolves)
        QCOMPARE(lookup.reason, QStringLiteral("provider API key is not configured"));
}

void ProviderPortalTest::secretFromTheEnvironment()
{
    // With the variable removed, a secret that is still reported must come from the build itself,
    // and then the environment cannot be tested.
    qunsetenv("PROVIDER_ENCRYPTION_SECRET_KEY");
    if (!ProviderBuildSettings::configuredSecret().isEmpty())
        QSKIP("this build carries its own secret, which wins over the environment");
    qputenv("PROVIDER_ENCRYPTION_SECRET_KEY", "  " + m_secret + "  ");
    const QString configured = ProviderBuildSettings::configuredSecret();
    // Removed before the first comparison, because a failing QCOMPARE returns at once and would
    // leave the variable set for later tests.
    qunsetenv("PROVIDER_ENCRYPTION_SECRET_KEY");
    QCOMPARE(configured, QString::fromLatin1(m_secret));
    QVERIFY(lookUp(*portal(secretOf(configured)), QStringLiteral("demo")).details);
}

void ProviderPortalTest::addressesFromTheEnvironment()
{
    qputenv("CORVANE_PORTAL_BASE_URL", " https://portal.example/api/v1/ ");
    qputenv("CORVANE_DOMAIN_DOCUMENT_URL", "https://cdn.example/domains.json");
    qputenv("CORVANE_MAIN_WEB_ORIGIN", "https://www.example");
    const BackendDomainSettings settings = BackendDomainSettings::fromBuild();
    // As in the test above, the variables are removed before anything can fail and end the
    // function early.
    qunsetenv("CORVANE_PORTAL_BASE_URL");
    qunsetenv("CORVANE_DOMAIN_DOCUMENT_URL");
    qunsetenv("CORVANE_MAIN_WEB_ORIGIN");
    // Only the blanks are trimmed; the path and the trailing slash stay, since this is a base
    // address and not an origin.
    QCOMPARE(settings.portalBaseUrl, QStringLiteral("https://portal.example/api/v1/"));
    QCOMPARE(settings.domainDocumentUrl, QStringLiteral("https://cdn.example/domains.json"));
    QCOMPARE(settings.mainWebOrigin, QStringLiteral("https://www.example"));
}

void ProviderPortalTest::codeIsOnePercentEncodedPathSegment()
{
    // Left unescaped, the slash would split the segment, and ? or # would end the path.
    const QString code = QStringLiteral("ab c/é?#&+(x)");
    m_provider->setPortalProviders({{code, Json()}});

    const Lookup lookup = lookUp(*portal(), code);
    QVERIFY2(lookup.details, qPrintable(lookup.reason));
    QCOMPARE(QString::fromStdString(lookup.details->at("code").get<std::string>()), code);
    const QList<HttpRequest> log = m_provider->portal(0).requestLog();
    // Comes before log[0], which needs an entry. It also shows that one lookup costs the portal a
    // single request.
    QCOMPARE(log.size(), 1);
    // The space becomes %20 and not a plus, é is written as its two UTF-8 bytes C3 A9, and the
    // parentheses stay as they are.
    QCOMPARE(log[0].path, QByteArray("/api/v1/providers/ab%20c%2F%C3%A9%3F%23%26%2B(x)"));
    QCOMPARE(log[0].rawQuery, QByteArray());
}

void ProviderPortalTest::lookupSendsItsHeadersInOrder()
{
    QVERIFY(
        lookUp(*portal(secretOf(QString::fromLatin1(m_secret)), QStringLiteral("android")), "demo").details);
    // value(0) gives a default request when the log is empty, so a missing request fails the
    // comparison below instead of reading past the end.
    const HttpRequest request = m_provider->portal(0).requestLog().value(0);
    QList<QByteArray> ours;
    for (const auto& [name, value] : request.headers) {
        // Other headers are skipped so that only these four and their relative order count. Names
        // are compared in lower case because HTTP ignores their case; values must match exactly.
        if (QList<QByteArray>{"platform", "accept", "cache-control", "pragma"}.contains(name.toLower()))
            ours.append(name.toLower() + ": " + value);
    }
    QCOMPARE(ours, (QList<QByteArray>{"platform: android", "accept: application/json",
                                      "cache-control: no-cache", "pragma: no-cache"}));
}

void ProviderPortalTest::metadataKeyFromTheAppConfiguration()
{
    QCOMPARE(awaitTask(portal()->fetchTmdbApiKey(QStringLiteral("1.2.3+4"))).value_or(QString()),
             m_provider->metadataApiKey());
    const HttpRequest request = m_provider->portal(0).requestLog().value(0);
    QCOMPARE(request.path, QByteArray("/api/v1/app-config"));
    // The plus must go out as %2B, since a bare plus in a query is commonly read as a space and
    // the version would arrive as "1.2.3 4".
    QCOMPARE(request.rawQuery, QByteArray("currentVersion=1.2.3%2B4"));
    QCOMPARE(request.header("platform"), QByteArray("windows"));

    // Clears the entry of the first call, so that the count of 0 speaks only for the call without
    // a secret.
    m_provider->clearRequestLogs();
    QVERIFY(!awaitTask(portal(secretOf({}))->fetchTmdbApiKey(QStringLiteral("1.0"))));
    QCOMPARE(m_provider->portal(0).requestLog().size(), 0);
    // The fault covers all paths under /api/v1/, the app configuration included. An error status
    // must give an empty result and not an exception.
    m_provider->portal(0).setFault("/api/v1/", faults::status(500));
    QVERIFY(!awaitTask(portal()->fetchTmdbApiKey(QStringLiteral("1.0"))));
}

QTEST_GUILESS_MAIN(ProviderPortalTest)
#include "tst_provider_portal.moc"
