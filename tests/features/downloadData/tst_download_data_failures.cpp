// What the download leaves behind when it does not finish: a cancel, a failing provider, a closed screen.
// The previous catalogue must survive every one of them, and no road may end on a screen without a way on.
#include "AwaitTask.h"
#include "DownloadTestFixture.h"
#include "RouteFaults.h"
#include "core/accounts/AccountPreferenceKeys.h"
#include "core/database/AppDatabase.h"
#include "core/localization/AppStrings.h"
#include "core/navigation/Pages.h"
#include "core/notices/NoticeHost.h"

#include <QtTest>

#include <memory>

using namespace fakeprovider;
namespace Keys = AccountPreferenceKeys;

Q_DECLARE_METATYPE(RouteFault)

namespace {

const QByteArray kPlayerApi = "/player_api.php";
const QString kPreviousRevision = QStringLiteral("1700000000000000");

} // namespace

class DownloadDataFailuresTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void cancelDuringMoviesRequestKeepsThePreviousCatalogue_data();
    void cancelDuringMoviesRequestKeepsThePreviousCatalogue();
    void failingListRollsBackAndOffersRetry_data();
    void failingListRollsBackAndOffersRetry();
    void storageFailureNamesThisDevice();
    void startupWithoutAccountDataLeadsToLogin();
    void signInWithoutAccountDataStaysWithItsExitButton();
    void cancelWithNoScreenBelowLeadsToLogin();
    void backNavigationIsRefusedWithoutExitButton();
    void escapeFromAFailedStartupDownloadLeadsToLogin();
    void screenClosedAfterTheLastRequestStillCommits();
    void cancelAfterTheLastRequestStillRollsBack();
    void screenClosedBeforeTheFirstRequestSendsNothing();

private:
    // A catalogue, a revision and the first-download flag from an earlier download.
    void seedEarlierDownload();
    void verifyEarlierDownloadKept();
    // Holds every player API request from the first pause on: the movies group's first request waits.
    DownloadDataController::Pause holdAtFirstPause();

    std::unique_ptr<FakeProvider> m_provider;
    std::unique_ptr<DownloadTestFixture> m_fixture;
    int m_pauses = 0;
};

void DownloadDataFailuresTest::initTestCase()
{
    FakeProviderOptions options;
    options.accounts = {FakeAccount::active(QStringLiteral("alice"), QStringLiteral("s3cret"))};
    m_provider = std::make_unique<FakeProvider>(options);
    QVERIFY2(m_provider->start(), qPrintable(m_provider->error()));
}

void DownloadDataFailuresTest::init()
{
    m_pauses = 0;
    NoticeHost::instance().hideCurrent();
    m_fixture = std::make_unique<DownloadTestFixture>(*m_provider);
}

void DownloadDataFailuresTest::cleanup()
{
    m_fixture.reset();
    m_provider->player().release(kPlayerApi);
}

void DownloadDataFailuresTest::seedEarlierDownload()
{
    m_fixture->seedPreviousCatalogue();
    awaitTask(m_fixture->preferences().setString(Keys::kContentCatalogRevision, kPreviousRevision));
}

void DownloadDataFailuresTest::verifyEarlierDownloadKept()
{
    QCOMPARE(m_fixture->column(QStringLiteral("SELECT stream_id FROM movies ORDER BY id")),
             (QStringList{QStringLiteral("201"), QStringLiteral("old-1")}));
    QCOMPARE(m_fixture->column(QStringLiteral("SELECT stream_id FROM channels")),
             QStringList{QStringLiteral("old-c")});
    QCOMPARE(m_fixture->preference(Keys::kContentCatalogRevision), std::optional<QString>(kPreviousRevision));
    QVERIFY(!m_fixture->preferences().contains(Keys::kInitialDataLoaded));
}

DownloadDataController::Pause DownloadDataFailuresTest::holdAtFirstPause()
{
    return [this] {
        if (++m_pauses == 1)
            m_provider->player().hold(kPlayerApi);
        return DownloadDataController::Hooks::noPause()();
    };
}

void DownloadDataFailuresTest::cancelDuringMoviesRequestKeepsThePreviousCatalogue_data()
{
    QTest::addColumn<QVariantMap>("mode");
    QTest::addColumn<QList<QUrl>>("below");
    QTest::addColumn<QList<QUrl>>("after");
    QTest::addColumn<bool>("signsOut");
    QTest::newRow("sign-in") << Pages::downloadSignInMode() << QList<QUrl>{Pages::splash(), Pages::login()}
                             << QList<QUrl>{Pages::splash()} << true;
    QTest::newRow("refresh") << Pages::downloadRefreshMode() << QList<QUrl>{Pages::home()}
                             << QList<QUrl>{Pages::home()} << false;
}

void DownloadDataFailuresTest::cancelDuringMoviesRequestKeepsThePreviousCatalogue()
{
    QFETCH(QVariantMap, mode);
    QFETCH(QList<QUrl>, below);
    QFETCH(QList<QUrl>, after);
    QFETCH(bool, signsOut);
    seedEarlierDownload();
    m_fixture->signIn(m_fixture->account());
    DownloadDataController& screen = m_fixture->open(mode, below, holdAtFirstPause());
    QCoro::Task<void> download = screen.startFullLoadIfNeeded();
    QTRY_COMPARE(m_provider->player().inFlight(), 1);

    screen.onCancelPressed();
    QTRY_COMPARE(DownloadTestFixture::stack(), after);
    if (m_fixture->departure())
        QCOMPARE(awaitTask(std::move(*m_fixture->departure())), QVariant(false));
    // The view destroys the page that left, and with it the request under way.
    m_fixture->closeScreen();
    awaitTask(std::move(download));

    verifyEarlierDownloadKept();
    QCOMPARE(m_fixture->preferences().contains(Keys::kCurrentUser), !signsOut);
    QVERIFY(!NoticeHost::instance().isVisible());
    // The rollback has ended: another connection writes at once instead of waiting for a lock.
    AppDatabase writer(m_fixture->databasePath());
    awaitTask(writer.setMovieWatched(StreamId(QStringLiteral("old-1")), true));
}

void DownloadDataFailuresTest::storageFailureNamesThisDevice()
{
    m_fixture->signIn(m_fixture->account());
    DownloadDataController& screen = m_fixture->open(Pages::downloadRefreshMode(), {Pages::home()});
    // The provider answers every list; what fails is storing on this machine.
    m_fixture->preferences().failWrites = true;

    QTest::ignoreMessage(QtWarningMsg, "Catalogue refresh failed: PreferencesError");
    awaitTask(screen.startFullLoadIfNeeded());

    QVERIFY(screen.failed());
    QCOMPARE(NoticeHost::instance().text(), AppStrings::of().deviceStorageFailed());
}

void DownloadDataFailuresTest::failingListRollsBackAndOffersRetry_data()
{
    QTest::addColumn<RouteFault>("fault");
    QTest::addColumn<QString>("errorType");
    QTest::newRow("provider fault") << faults::status(503) << QStringLiteral("HttpError");
    QTest::newRow("object instead of array")
        << faults::wrongJsonKind() << QStringLiteral("ProviderFormatError");
    // The lists' limits are 1 MiB and 2 s here (see below); the fixture's lists are a few kilobytes.
    QTest::newRow("list over its size cap")
        << faults::hugeBody(3 * 1024 * 1024) << QStringLiteral("HttpError");
    QTest::newRow("list trickling past its deadline") << faults::trickle(100) << QStringLiteral("HttpError");
}

void DownloadDataFailuresTest::failingListRollsBackAndOffersRetry()
{
    QFETCH(RouteFault, fault);
    QFETCH(QString, errorType);
    seedEarlierDownload();
    m_fixture->signIn(m_fixture->account());
    m_provider->setActionFault(QStringLiteral("get_vod_streams"), fault);
    m_fixture->setListLimits({1024 * 1024, std::chrono::seconds(2)});
    DownloadDataController& screen = m_fixture->open(Pages::downloadRefreshMode(), {Pages::home()});

    QTest::ignoreMessage(QtWarningMsg, qPrintable(QStringLiteral("Catalogue refresh failed: ") + errorType));
    awaitTask(screen.startFullLoadIfNeeded());

    QVERIFY(screen.failed());
    QVERIFY(!screen.running());
    QVERIFY(NoticeHost::instance().isVisible());
    QCOMPARE(NoticeHost::instance().text(), QStringLiteral("Failed to load data"));
    QCOMPARE(DownloadTestFixture::stack(), (QList<QUrl>{Pages::home(), Pages::downloadData()}));
    verifyEarlierDownloadKept();

    // Retry runs the whole download again.
    m_provider->clearFaults();
    awaitTask(screen.startFullLoadIfNeeded());
    QVERIFY(!screen.failed());
    QCOMPARE(m_fixture->count(QStringLiteral("movies")), DownloadTestFixture::kMovieRows);
    QVERIFY(m_fixture->preference(Keys::kContentCatalogRevision) != kPreviousRevision);
}

void DownloadDataFailuresTest::startupWithoutAccountDataLeadsToLogin()
{
    // Start-up mode has neither an exit button nor Retry for this case: the login screen takes over.
    DownloadDataController& screen = m_fixture->open(Pages::downloadStartupMode(), {Pages::splash()});
    awaitTask(screen.startFullLoadIfNeeded());

    QVERIFY(NoticeHost::instance().isVisible());
    QCOMPARE(NoticeHost::instance().text(), QStringLiteral("Missing saved user data"));
    QCOMPARE(DownloadTestFixture::stack(), QList<QUrl>{Pages::login()});
    QVERIFY(!screen.failed());
    QCOMPARE(m_provider->player().requestLog().size(), 0);
}

void DownloadDataFailuresTest::signInWithoutAccountDataStaysWithItsExitButton()
{
    DownloadDataController& screen = m_fixture->open(Pages::downloadSignInMode(), {Pages::splash()});
    awaitTask(screen.startFullLoadIfNeeded());

    QVERIFY(NoticeHost::instance().isVisible());
    QCOMPARE(NoticeHost::instance().text(), QStringLiteral("Missing saved user data"));
    QCOMPARE(DownloadTestFixture::stack(), QList<QUrl>{Pages::downloadData()});
    QVERIFY(screen.running());
    QVERIFY(!screen.failed());
}

void DownloadDataFailuresTest::cancelWithNoScreenBelowLeadsToLogin()
{
    seedEarlierDownload();
    m_fixture->signIn(m_fixture->account());
    DownloadDataController& screen = m_fixture->open(Pages::downloadSignInMode(), {}, holdAtFirstPause());
    QCoro::Task<void> download = screen.startFullLoadIfNeeded();
    QTRY_COMPARE(m_provider->player().inFlight(), 1);

    screen.onCancelPressed();
    QTRY_COMPARE(DownloadTestFixture::stack(), QList<QUrl>{Pages::login()});
    m_fixture->closeScreen();
    awaitTask(std::move(download));

    QVERIFY(!m_fixture->preferences().contains(Keys::kCurrentUser));
    verifyEarlierDownloadKept();
}

void DownloadDataFailuresTest::backNavigationIsRefusedWithoutExitButton()
{
    DownloadDataController& startup = m_fixture->open(Pages::downloadStartupMode(), {Pages::home()});
    QVERIFY(!startup.navigateBack());
    QCOMPARE(DownloadTestFixture::stack(), QList<QUrl>{Pages::downloadData()});

    DownloadDataController& refresh = m_fixture->open(Pages::downloadRefreshMode(), {Pages::home()});
    QVERIFY(refresh.navigateBack());
    QCOMPARE(DownloadTestFixture::stack(), QList<QUrl>{Pages::home()});
    QVERIFY(!refresh.cancelled());
}

void DownloadDataFailuresTest::escapeFromAFailedStartupDownloadLeadsToLogin()
{
    // Start-up mode has no exit button: once its download failed, Esc must still lead somewhere.
    seedEarlierDownload();
    m_fixture->signIn(m_fixture->account());
    m_provider->setActionFault(QStringLiteral("get_live_streams"), faults::status(503));
    DownloadDataController& screen = m_fixture->open(Pages::downloadStartupMode(), {Pages::splash()});
    QTest::ignoreMessage(QtWarningMsg, "Catalogue refresh failed: HttpError");
    awaitTask(screen.startFullLoadIfNeeded());
    QVERIFY(screen.failed());

    QVERIFY(screen.navigateBack());
    QTRY_COMPARE(DownloadTestFixture::stack(), QList<QUrl>{Pages::login()});
    QVERIFY(screen.cancelled());
    // As its Cancel would: start-up mode keeps the account.
    QVERIFY(m_fixture->preferences().contains(Keys::kCurrentUser));
    verifyEarlierDownloadKept();
}

void DownloadDataFailuresTest::screenClosedAfterTheLastRequestStillCommits()
{
    // Back navigation during the last pause: no request is left, so the download runs to its end, and
    // the restore inside the transaction still needs the screen's database.
    m_fixture->seedPreviousCatalogue();
    m_fixture->signIn(m_fixture->account());
    DownloadDataController::Pause closeAtLastPause = [this] {
        if (++m_pauses == 3)
            m_fixture->closeScreen();
        return DownloadDataController::Hooks::noPause()();
    };
    DownloadDataController& screen =
        m_fixture->open(Pages::downloadStartupMode(), {Pages::home()}, std::move(closeAtLastPause));
    awaitTask(screen.startFullLoadIfNeeded());

    QVERIFY(!m_fixture->controller());
    QCOMPARE(m_fixture->count(QStringLiteral("movies")), DownloadTestFixture::kMovieRows);
    QCOMPARE(
        m_fixture->column(QStringLiteral("SELECT DISTINCT stream_id FROM movies WHERE is_favourite = 1")),
        QStringList{QStringLiteral("201")});
    QVERIFY(m_fixture->preference(Keys::kContentCatalogRevision));
    QCOMPARE(m_fixture->preferences().getBool(Keys::kInitialDataLoaded), std::optional<bool>(true));
    // The screen was gone: it does not navigate.
    QCOMPARE(DownloadTestFixture::stack(), QList<QUrl>{Pages::downloadData()});
}

void DownloadDataFailuresTest::cancelAfterTheLastRequestStillRollsBack()
{
    // The exit button during the last pause: the page leaves at once, yet the check before the restore
    // must still see the cancel.
    seedEarlierDownload();
    m_fixture->signIn(m_fixture->account());
    DownloadDataController::Pause cancelAtLastPause = [this] {
        if (++m_pauses == 3) {
            m_fixture->controller()->onCancelPressed();
            m_fixture->closeScreen();
        }
        return DownloadDataController::Hooks::noPause()();
    };
    DownloadDataController& screen =
        m_fixture->open(Pages::downloadRefreshMode(), {Pages::home()}, std::move(cancelAtLastPause));
    awaitTask(screen.startFullLoadIfNeeded());

    verifyEarlierDownloadKept();
    QCOMPARE(DownloadTestFixture::stack(), QList<QUrl>{Pages::home()});
}

void DownloadDataFailuresTest::screenClosedBeforeTheFirstRequestSendsNothing()
{
    // The page leaves while the previous owner's marks are being captured: the run goes on without its
    // screen, but its HTTP client is already closed, so the transaction fails at its first request.
    seedEarlierDownload();
    m_fixture->signIn(m_fixture->account());
    DownloadDataController& screen = m_fixture->open(Pages::downloadStartupMode(), {Pages::home()});
    m_fixture->preferences().holdWrites();
    QCoro::Task<void> download = screen.startFullLoadIfNeeded();
    QTRY_VERIFY(m_fixture->preferences().heldWrites() > 0);

    m_fixture->closeScreen();
    m_fixture->preferences().releaseWrites();
    awaitTask(std::move(download));

    QVERIFY(m_provider->player().requestLog().isEmpty());
    verifyEarlierDownloadKept();
}

QTEST_MAIN(DownloadDataFailuresTest)
#include "tst_download_data_failures.moc"
