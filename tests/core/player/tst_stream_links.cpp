/*
 * Checks what StreamLinks makes of a stored account: which host it picks, which addresses it
 * builds and which cause it gives for a refusal. Most tests are tables whose rows fill a
 * StoredAccount, hand it to a StreamLinks and await the result; the account answers from its
 * fields at once. The last test stands apart and sends a player request through the page
 * properties and back.
 */
#include "AwaitTask.h"
#include "core/player/PlayerRequests.h"
#include "core/player/StreamLinks.h"
#include "core/session/AccountStore.h"

#include <QtTest>

namespace {

// Stored records as a test sets them; absent values are none.
class StoredAccount : public AccountStore {
public:
    // The default is no account at all, so a test that needs one first assigns an empty
    // SaveUserItem and then fills its fields.
    std::optional<SaveUserItem> user;
    std::optional<QString> activeHost;
    std::optional<QString> apiUrl;
    // Independent of the stored password, so a test can tell an empty password from a store that
    // cannot be reached.
    bool storeDown = false;

    QCoro::Task<std::optional<SaveUserItem>> getCurrentUser() const override { co_return user; }
    QCoro::Task<bool> isPasswordStoreUnavailable() const override { co_return storeDown; }
    QCoro::Task<std::optional<UserDataModel>> getUserData() const override { co_return std::nullopt; }
    QCoro::Task<std::optional<QString>> getActiveHost() const override { co_return activeHost; }
    QCoro::Task<std::optional<QString>> getPlayerApiUrl() const override { co_return apiUrl; }
    // The writing calls drop what they are given: a record changes only when a test assigns a
    // field.
    QCoro::Task<void> saveLoginResult(AuthResult, CommitCheck) const override { co_return; }
    QCoro::Task<void> clearCurrentUser() const override { co_return; }
    QCoro::Task<void> markInitialDataLoaded() const override { co_return; }
    QCoro::Task<bool> isInitialDataLoaded() const override { co_return true; }
};

std::optional<QString> optionalText(const QString& text)
{
    return text == QLatin1String("<none>") ? std::nullopt : std::optional(text);
}

} // namespace

class StreamLinksTest : public QObject {
    Q_OBJECT

private slots:
    void hostFollowsTheRule_data();
    void hostFollowsTheRule();
    void addressesNeedEveryPart_data();
    void addressesNeedEveryPart();
    void refusalNamesItsCause_data();
    void refusalNamesItsCause();
    void requestTravelsAsPageProperty();
};

void StreamLinksTest::hostFollowsTheRule_data()
{
    QTest::addColumn<QString>("activeHost");
    QTest::addColumn<QString>("apiUrl");
    QTest::addColumn<QString>("dnsUrl");
    QTest::addColumn<bool>("withDns");
    QTest::addColumn<QString>("host");

    // All three sources are filled and the last one is allowed, so this row shows that the active
    // host wins over both.
    QTest::newRow("active host first") << "http://a.example"
                                       << "http://b.example/player_api.php"
                                       << "http://c.example" << true << "http://a.example";
    // The file name is cut off and the port 8080 stays.
    QTest::newRow("player api without its path") << "<none>"
                                                 << "http://b.example:8080/player_api.php"
                                                 << "" << false << "http://b.example:8080";
    // A host that is present but empty counts as absent, and the player API address is used.
    QTest::newRow("empty active host falls through") << ""
                                                     << "http://b.example/player_api.php"
                                                     << "" << false << "http://b.example";
    QTest::newRow("account address only with its rule") << "<none>"
                                                        << "<none>"
                                                        << "c.example" << true << "http://c.example";
    // The same record as in the row above, but under the rule without the account address, so no
    // host is left.
    QTest::newRow("no account address for the browsers") << "<none>"
                                                         << "<none>"
                                                         << "c.example" << false << "";
}

void StreamLinksTest::hostFollowsTheRule()
{
    QFETCH(QString, activeHost);
    QFETCH(QString, apiUrl);
    QFETCH(QString, dnsUrl);
    QFETCH(bool, withDns);
    QFETCH(QString, host);

    auto stored = std::make_shared<StoredAccount>();
    stored->activeHost = optionalText(activeHost);
    stored->apiUrl = optionalText(apiUrl);
    // The user must exist before its dnsUrl can be set on the next line.
    stored->user = SaveUserItem{};
    stored->user->dnsUrl = dnsUrl;
    const StreamLinks links(stored);
    // The longer rule adds the account's address as a last resort; the shorter one stops after the
    // player API.
    const auto rule = withDns ? StreamLinks::HostRule::ActiveHostThenPlayerApiThenDnsUrl
                              : StreamLinks::HostRule::ActiveHostThenPlayerApi;
    QCOMPARE(awaitTask(links.playerHost(rule)), host);
}

// The first row is complete and each of the others blanks one part, so a refusal can be traced to
// that part.
void StreamLinksTest::addressesNeedEveryPart_data()
{
    QTest::addColumn<QString>("host");
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("password");
    QTest::addColumn<bool>("playable");
    QTest::addColumn<QString>("movieUrl");

    // Shows the order in the address: host, "movie", user, password, then the id and its extension
    // as "42.mkv".
    QTest::newRow("all present") << "http://h.example"
                                 << "u"
                                 << "p" << true << "http://h.example/movie/u/p/42.mkv";
    QTest::newRow("no host") << ""
                             << "u"
                             << "p" << false << "";
    QTest::newRow("no user") << "http://h.example"
                             << ""
                             << "p" << false << "";
    QTest::newRow("no password") << "http://h.example"
                                 << "u"
                                 << "" << false << "";
}

void StreamLinksTest::addressesNeedEveryPart()
{
    QFETCH(QString, host);
    QFETCH(QString, user);
    QFETCH(QString, password);
    QFETCH(bool, playable);
    QFETCH(QString, movieUrl);

    auto stored = std::make_shared<StoredAccount>();
    stored->user = SaveUserItem{};
    stored->user->userName = user;
    stored->user->password = password;
    const StreamLinks links(stored);
    // canPlay and the three address builders must agree: a row that is not playable gives empty
    // results throughout.
    QCOMPARE(awaitTask(links.canPlay(host)), playable);
    QCOMPARE(awaitTask(links.movieUrl(host, QStringLiteral("42"), QStringLiteral("mkv"))), movieUrl);
    const QString series = awaitTask(links.seriesUrl(host, QStringLiteral("7"), QStringLiteral("mp4")));
    // Series and live addresses are checked for presence alone; the exact form is compared for
    // movies.
    QCOMPARE(series.isEmpty(), !playable);
    const auto live =
        awaitTask(links.liveCandidates(host, QString(), QStringLiteral("9"), QStringLiteral("ts")));
    QCOMPARE(live.isEmpty(), !playable);
}

void StreamLinksTest::refusalNamesItsCause_data()
{
    QTest::addColumn<QString>("password");
    QTest::addColumn<bool>("storeDown");
    QTest::addColumn<StreamLinks::Readiness>("readiness");

    QTest::newRow("all there") << "p" << false << StreamLinks::Readiness::ready;
    // This row and the next both lack the password. The store's state alone decides between
    // missingLogin and passwordStoreUnavailable.
    QTest::newRow("no password kept") << "" << false << StreamLinks::Readiness::missingLogin;
    QTest::newRow("store out of reach") << "" << true << StreamLinks::Readiness::passwordStoreUnavailable;
}

void StreamLinksTest::refusalNamesItsCause()
{
    QFETCH(QString, password);
    QFETCH(bool, storeDown);
    QFETCH(StreamLinks::Readiness, readiness);

    auto stored = std::make_shared<StoredAccount>();
    stored->user = SaveUserItem{};
    // User name and host are present in every row, which leaves the password as the one part that
    // can be missing.
    stored->user->userName = QStringLiteral("u");
    stored->user->password = password;
    stored->storeDown = storeDown;
    const StreamLinks links(stored);
    QCOMPARE(awaitTask(links.readiness(QStringLiteral("http://h.example"))), readiness);
}

void StreamLinksTest::requestTravelsAsPageProperty()
{
    auto request = std::make_shared<MoviePlayerRequest>();
    request->movie.streamId = QStringLiteral("42");
    request->resume = true;
    const QVariantMap properties = playerPageProperties<MoviePlayerRequest>(request);
    const auto back = playerRequestFrom<MoviePlayerRequest>(properties.value(QStringLiteral("request")));
    // Compares pointers, not contents: the page gets the very request object that was sent, not a
    // copy.
    QCOMPARE(back.get(), request.get());
    // Asking for another request type gives null, so a page cannot take a movie request for a live
    // one.
    QVERIFY(!playerRequestFrom<LivePlayerRequest>(properties.value(QStringLiteral("request"))));
}

QTEST_GUILESS_MAIN(StreamLinksTest)
#include "tst_stream_links.moc"
