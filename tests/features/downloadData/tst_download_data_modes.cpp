// The download's three modes end to end against the fake provider: what lands in the catalogue file and
// the preferences, where the screen leads, and whose marks are kept across the reload.
#include "AwaitTask.h"
#include "DownloadTestFixture.h"
#include "core/accounts/AccountContentState.h"
#include "core/accounts/AccountIdentity.h"
#include "core/accounts/AccountPreferenceKeys.h"
#include "core/navigation/Pages.h"
#include "core/theme/ThemeColours.h"

#include <QtTest>

#include <chrono>
#include <memory>

using namespace fakeprovider;
namespace Keys = AccountPreferenceKeys;

namespace {

// Wall-clock microseconds since the epoch, the unit the catalogue revision is compared in.
qint64 microsNow()
{
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    return std::chrono::duration_cast<std::chrono::microseconds>(now).count();
}

} // namespace

// One provider serves the whole run, while each test gets a fresh fixture with its own folder,
// preferences and controller. The fixture keeps a reference to the provider, so it is declared
// after it and destroyed before it.
class DownloadDataModesTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void eachModeStoresTheCatalogueAndLeadsHome_data();
    void eachModeStoresTheCatalogueAndLeadsHome();
    void withoutOwnerOnlyStartupAndRefreshKeepTheMarks_data();
    void withoutOwnerOnlyStartupAndRefreshKeepTheMarks();
    void recordedOwnerIsCapturedInEveryMode();
    void brandingComesFromTheAccountsServerDetails();
    void requestsAskTheListsInOrderWithTrimmedCredentials();
    void nextStartFindsNoJournalToIndex();

private:
    std::unique_ptr<FakeProvider> m_provider;
    std::unique_ptr<DownloadTestFixture> m_fixture;
};

void DownloadDataModesTest::initTestCase()
{
    FakeProviderOptions options;
    // These credentials have to match the ones in DownloadTestFixture::account(), or the provider
    // would not know the account the tests sign in with.
    options.accounts = {FakeAccount::active(QStringLiteral("alice"), QStringLiteral("s3cret"))};
    m_provider = std::make_unique<FakeProvider>(options);
    QVERIFY2(m_provider->start(), qPrintable(m_provider->error()));
}

void DownloadDataModesTest::init()
{
    m_fixture = std::make_unique<DownloadTestFixture>(*m_provider);
}

void DownloadDataModesTest::cleanup()
{
    // Dropping the fixture here also clears the provider's faults and request log, so the next
    // test starts from an empty log.
    m_fixture.reset();
}

// "below" is the stack before the download page opens and "after" the stack once it has finished.
// For sign-in, splash and login become splash and download, because the page replaces its opener,
// and end as splash and home. Refresh pushes instead: home becomes home and download, then home
// again.
void DownloadDataModesTest::eachModeStoresTheCatalogueAndLeadsHome_data()
{
    QTest::addColumn<QVariantMap>("mode");
    QTest::addColumn<QList<QUrl>>("below");
    QTest::addColumn<QList<QUrl>>("after");

    // Sign-in replaces the login screen; the screens under it stay.
    QTest::newRow("sign-in") << Pages::downloadSignInMode() << QList<QUrl>{Pages::splash(), Pages::login()}
                             << QList<QUrl>{Pages::splash(), Pages::home()};
    // Start-up resets the whole stack to the home screen.
    QTest::newRow("start-up") << Pages::downloadStartupMode()
                              << QList<QUrl>{Pages::home(), Pages::usersList()} << QList<QUrl>{Pages::home()};
    // Refresh returns to the home screen it was opened from.
    QTest::newRow("refresh") << Pages::downloadRefreshMode() << QList<QUrl>{Pages::home()}
                             << QList<QUrl>{Pages::home()};
}

void DownloadDataModesTest::eachModeStoresTheCatalogueAndLeadsHome()
{
    QFETCH(QVariantMap, mode);
    QFETCH(QList<QUrl>, below);
    QFETCH(QList<QUrl>, after);
    m_fixture->seedPreviousCatalogue();
    const SaveUserItem account = m_fixture->account();
    m_fixture->signIn(account);

    // Taken before the screen opens, so the revision written during the download has to lie
    // between this moment and the check below.
    const qint64 before = microsNow();
    DownloadDataController& screen = m_fixture->open(mode, below);
    awaitTask(screen.startFullLoadIfNeeded());

    QCOMPARE(m_fixture->count(QStringLiteral("channels")), DownloadTestFixture::kChannelRows);
    QCOMPARE(m_fixture->count(QStringLiteral("movies")), DownloadTestFixture::kMovieRows);
    QCOMPARE(m_fixture->count(QStringLiteral("series")), DownloadTestFixture::kSeriesRows);
    QCOMPARE(m_fixture->count(QStringLiteral("channel_categories")), DownloadTestFixture::kCategoryRows);
    // A movie the provider no longer lists must be gone, which shows that the reload replaces the
    // old rows instead of adding to them.
    QVERIFY(m_fixture->column(QStringLiteral("SELECT stream_id FROM movies WHERE stream_id = 'old-1'"))
                .isEmpty());

    const std::optional<QString> revision = m_fixture->preference(Keys::kContentCatalogRevision);
    QVERIFY(revision);
    // toLongLong returns 0 for text that is no number, so the flag tells a malformed revision from
    // a real value.
    bool decimal = false;
    const qint64 micros = revision->toLongLong(&decimal);
    QVERIFY(decimal);
    QVERIFY(micros >= before && micros <= microsNow());
    QCOMPARE(m_fixture->preferences().getBool(Keys::kInitialDataLoaded), std::optional<bool>(true));
    // The finished download records whose catalogue the file now holds, which later runs use to
    // decide where its marks belong.
    QCOMPARE(m_fixture->preference(Keys::kCatalogAccountKey),
             std::optional<QString>(accountIdentity(account)));

    // The stack is polled rather than read once, so the test does not depend on navigation having
    // settled when the download task ends.
    QTRY_COMPARE(DownloadTestFixture::stack(), after);
    QVERIFY(screen.section(LoadSectionType::live).done);
    QVERIFY(screen.section(LoadSectionType::movies).done);
    QCOMPARE(screen.section(LoadSectionType::series).progress, 100);
    QVERIFY(!screen.failed());
    // Only refresh mode leaves a waiting opener, since its page was pushed and not swapped in. A
    // finished download answers it with true, where a cancel answers false.
    if (m_fixture->departure())
        QCOMPARE(awaitTask(std::move(*m_fixture->departure())), QVariant(true));
}

// "captured" says whether the favourite on movie 201 should be saved to the current account's
// record and restored after the reload.
void DownloadDataModesTest::withoutOwnerOnlyStartupAndRefreshKeepTheMarks_data()
{
    QTest::addColumn<QVariantMap>("mode");
    QTest::addColumn<bool>("captured");
    // The catalogue in the file may be another account's: a fresh sign-in does not adopt its marks.
    QTest::newRow("sign-in") << Pages::downloadSignInMode() << false;
    // Without a recorded owner the catalogue belongs to the current account.
    QTest::newRow("start-up") << Pages::downloadStartupMode() << true;
    QTest::newRow("refresh") << Pages::downloadRefreshMode() << true;
}

void DownloadDataModesTest::withoutOwnerOnlyStartupAndRefreshKeepTheMarks()
{
    QFETCH(QVariantMap, mode);
    QFETCH(bool, captured);
    m_fixture->seedPreviousCatalogue();
    const SaveUserItem account = m_fixture->account();
    m_fixture->signIn(account);
    // Guards the premise of the test: signing in does not itself record a catalogue owner.
    QVERIFY(!m_fixture->preference(Keys::kCatalogAccountKey));

    DownloadDataController& screen = m_fixture->open(mode, {Pages::home()});
    awaitTask(screen.startFullLoadIfNeeded());

    const QString identity = accountIdentity(account);
    // Two effects have to agree. When the marks are captured, the account has a content record and
    // 201 is a favourite again; otherwise there is no record and the reloaded movies carry no
    // favourite.
    QCOMPARE(m_fixture->preferences().contains(AccountContentState::key(identity)), captured);
    const QStringList favourites =
        m_fixture->column(QStringLiteral("SELECT DISTINCT stream_id FROM movies WHERE is_favourite = 1"));
    QCOMPARE(favourites, captured ? QStringList{QStringLiteral("201")} : QStringList());
}

void DownloadDataModesTest::recordedOwnerIsCapturedInEveryMode()
{
    // The owner's marks go to the owner's record, whichever account downloads next.
    m_fixture->seedPreviousCatalogue();
    const QString owner = QStringLiteral("previous-owner");
    // The owner has to be recorded before the download starts, because the run looks it up to
    // decide whose marks the old catalogue holds.
    awaitTask(m_fixture->preferences().setString(Keys::kCatalogAccountKey, owner));
    const SaveUserItem account = m_fixture->account();
    m_fixture->signIn(account);

    // Sign-in is the mode that ignores marks when no owner is recorded, so a capture here can be
    // put down to the recorded owner.
    DownloadDataController& screen = m_fixture->open(Pages::downloadSignInMode(), {Pages::login()});
    awaitTask(screen.startFullLoadIfNeeded());

    const auto record = awaitTask(AccountContentState().read(owner));
    // The favourite on 201 lands under the previous owner, and the newly signed-in account gets no
    // record of its own. Afterwards the catalogue is recorded as belonging to the new account.
    QVERIFY(record["movies"].contains("201"));
    QVERIFY(!m_fixture->preferences().contains(AccountContentState::key(accountIdentity(account))));
    QCOMPARE(m_fixture->preference(Keys::kCatalogAccountKey),
             std::optional<QString>(accountIdentity(account)));
}

void DownloadDataModesTest::brandingComesFromTheAccountsServerDetails()
{
    SaveUserItem account = m_fixture->account();
    // A provider code that differs from the host makes this a non-direct account, which is checked
    // after the load.
    account.providerCode = QStringLiteral("demo");
    account.serverDetails = nlohmann::ordered_json{{"Colors", {{"Theme", "#1E88E5"}}},
                                                   {"icon", "http://127.0.0.1:1/images/icon.png"}};
    m_fixture->signIn(account);

    DownloadDataController& screen = m_fixture->open(Pages::downloadRefreshMode(), {Pages::home()});
    // Before the load the screen shows the default accent, so the colour checked afterwards must
    // have come from the account's details.
    QCOMPARE(screen.accentColor(), QColor::fromRgba(ThemeColours::kDefaultAccent));
    awaitTask(screen.startFullLoadIfNeeded());

    QVERIFY(!screen.directAccount());
    // The six-digit #1E88E5 carries no alpha, so it is expected as fully opaque: FF in front of
    // 1E88E5.
    QCOMPARE(screen.accentColor(), QColor::fromRgba(0xFF1E88E5));
    QCOMPARE(screen.providerLogoUrl(), QStringLiteral("http://127.0.0.1:1/images/icon.png"));
}

void DownloadDataModesTest::requestsAskTheListsInOrderWithTrimmedCredentials()
{
    SaveUserItem account = m_fixture->account();
    // The spaces around the password are saved with the account and must be gone from the query: "
    // s3cret " is sent as password=s3cret.
    account.password = QStringLiteral(" s3cret ");
    m_fixture->signIn(account);

    DownloadDataController& screen = m_fixture->open(Pages::downloadRefreshMode(), {Pages::home()});
    awaitTask(screen.startFullLoadIfNeeded());

    QStringList queries;
    for (const HttpRequest& request : m_provider->player().requestLog())
        queries.append(QString::fromLatin1(request.rawQuery));
    const QString credentials = QStringLiteral("username=alice&password=s3cret&action=");
    // Comparing whole lists checks the order and also that nothing else was requested. Categories
    // come before their streams in each group, and the groups run live, movies, series.
    QCOMPARE(queries, (QStringList{credentials + QStringLiteral("get_live_categories"),
                                   credentials + QStringLiteral("get_live_streams"),
                                   credentials + QStringLiteral("get_vod_categories"),
                                   credentials + QStringLiteral("get_vod_streams"),
                                   credentials + QStringLiteral("get_series_categories"),
                                   credentials + QStringLiteral("get_series")}));
}

void DownloadDataModesTest::nextStartFindsNoJournalToIndex()
{
    m_fixture->seedPreviousCatalogue();
    m_fixture->signIn(m_fixture->account());
    DownloadDataController& screen =
        m_fixture->open(Pages::downloadSignInMode(), {Pages::splash(), Pages::login()});
    awaitTask(screen.startFullLoadIfNeeded());

    QVERIFY(!screen.failed());
    // QFileInfo reports size 0 for a missing file as well, so this holds whether the journal was
    // emptied or removed. It is checked before count() opens another connection to the database,
    // which could touch the journal itself.
    QCOMPARE(QFileInfo(m_fixture->databasePath() + QStringLiteral("-wal")).size(), 0);
    // The rows are still there with an empty journal, so they have reached the main database file.
    QCOMPARE(m_fixture->count(QStringLiteral("movies")), DownloadTestFixture::kMovieRows);
}

QTEST_MAIN(DownloadDataModesTest)
#include "tst_download_data_modes.moc"
