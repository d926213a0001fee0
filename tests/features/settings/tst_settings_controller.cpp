/*
 * Drives SettingsController without its page and checks the effects in the preferences, the
 * catalogue file, the navigator and the notice host. init() gives every test a new fake platform,
 * a new catalogue file and a stored account. A test then adjusts the stored data and calls
 * startController(), which returns after waiting for loading to end, so data the controller should
 * load has to be written before that call. Work that returns a task is awaited; work started by a
 * plain call is polled with the QTRY macros. The deletion tests share fillCatalogue() and differ
 * in whether the page survives and whether the database refuses the update.
 */
#include "AccountsTestSupport.h"
#include "CatalogueTestSupport.h"
#include "SettingsController.h"
#include "SettingsTexts.h"

#include "core/accounts/AccountContentState.h"
#include "core/database/CatalogueDatabases.h"
#include "core/localization/AppLanguageNotifier.h"
#include "core/localization/AppStrings.h"
#include "core/navigation/Navigator.h"
#include "core/navigation/Pages.h"
#include "core/notices/NoticeHost.h"
#include "core/session/AccountAccess.h"
#include "core/session/LocalStorageService.h"
#include "core/settings/PreferenceTable.h"

#include <AwaitTask.h>
#include <FakePlatform.h>

#include <QDateTime>
#include <QSignalSpy>
#include <QtTest>

#include <cstddef>
#include <cstring>
#include <memory>
#include <new>

using namespace AccountsTestSupport;

// The settings screen over the fake preferences and a real catalogue file.
class SettingsControllerTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void formatsOfferedFollowTheAllowedFormats_data();
    void formatsOfferedFollowTheAllowedFormats();
    void storedTypeTheAccountMayNotUseShowsTsUntilChanged();
    void labelsOfTypesAndLanguages_data();
    void labelsOfTypesAndLanguages();
    void reminderStoresTheIntervalAndThePromptTime_data();
    void reminderStoresTheIntervalAndThePromptTime();
    void playerTypeOutsideTheChoicesIsStoredAsAuto();
    void arabicMirrorsAndShowsTheEnglishNotice();
    void deletionClearsMarksAndEpisodeKeysOnly();
    void cancelledOrDismissedDeletionChangesNothing();
    void deletionGoesOnAfterThePageCloses();
    void failedDeletionRemovesNoKeyAndShowsTheFailureNotice();
    void deletionGoesOnAfterThePageIsGone();
    void playlistsOpenWithoutWaiting();

private:
    std::unique_ptr<SettingsController> startController();
    void storeAccount(const QStringList& allowedFormats);
    void fillCatalogue();

    std::unique_ptr<FakePlatform> m_platform;
    std::unique_ptr<CatalogueFile> m_catalogue;
};

// The session, language, page stack and notice host are reached through shared accessors and are
// not members of the fixture. Whatever one test leaves in them would be seen by the next, so they
// are put back here.
void SettingsControllerTest::init()
{
    m_platform = std::make_unique<FakePlatform>();
    AccountAccess::instance().endSession();
    appLanguageNotifier().setCode(QStringLiteral("en"));
    Navigator::instance().pushAndRemoveAll(Pages::settings());
    // Tests that expect no visible notice depend on this.
    NoticeHost::instance().hideCurrent();
    m_catalogue = std::make_unique<CatalogueFile>();
    // The service and the tests' own m_catalogue->open() use the same file, so a test can read
    // what the controller wrote through a separate handle.
    m_platform->services->catalogue = std::make_shared<CatalogueDatabases>(m_catalogue->path());
    storeAccount({QStringLiteral("ts"), QStringLiteral("m3u8")});
}

void SettingsControllerTest::cleanup()
{
    // The Arabic test leaves the shared notifier mirrored, and a fixture reset alone would not
    // undo that.
    appLanguageNotifier().setCode(QStringLiteral("en"));
    Navigator::instance().pushAndRemoveAll(Pages::settings());
    m_catalogue.reset();
    m_platform.reset();
}

// Saves a login result whose user data lists the given output formats. init() has already stored
// ts and m3u8, so a test that needs other formats calls this again before it starts the
// controller.
void SettingsControllerTest::storeAccount(const QStringList& allowedFormats)
{
    const SaveUserItem item =
        providerItem(QStringLiteral("star"), QStringLiteral("user"), QStringLiteral("pw"));
    UserDataModel user = userData(item.userName, item.password);
    user.userInfo.allowedOutputFormats = allowedFormats;
    awaitTask(LocalStorageService().saveLoginResult(AuthResult::success(
        QStringLiteral("http://host:8080"), QStringLiteral("http://host:8080/player_api.php"), item, user)));
}

// Leaves one watched favourite movie, one watched series, four episode keys and one setting. The
// mix lets a test tell what a deletion must clear from what it must keep.
void SettingsControllerTest::fillCatalogue()
{
    const auto database = m_catalogue->open();
    awaitTask(database->insertMovies(listOf(movieModel(QStringLiteral("10"), QStringLiteral("Film")))));
    awaitTask(database->insertSeries(listOf(seriesModel(QStringLiteral("20"), QStringLiteral("Show")))));
    // No separate watched call is made for the movie: saving this progress is what the later
    // isWatched checks rely on.
    awaitTask(database->setMovieWatchProgress(StreamId{QStringLiteral("10")}, 60, 600, 1000));
    awaitTask(database->setMovieFavourite(StreamId{QStringLiteral("10")}, true));
    awaitTask(database->setSeriesWatched(SeriesId{QStringLiteral("20")}, true));
    PreferencesStore& preferences = *m_platform->preferences;
    for (const char* key :
         {"series_progress_20_1", "series_duration_20_1", "series_last_episode_20", "series_last_season_20"})
        awaitTask(preferences.setInt(QString::fromLatin1(key), 5));
    // The key of this setting, series_auto_play_next, starts with the same "series_" as the
    // episode keys, so a deletion that went by that prefix alone would take it as well.
    awaitTask(Settings::seriesAutoPlayNext.write(preferences, false));
}

std::unique_ptr<SettingsController> SettingsControllerTest::startController()
{
    auto controller = std::make_unique<SettingsController>();
    controller->start();
    // On failure QTRY_VERIFY executes a bare return, which does not compile in a function
    // returning a pointer, so it sits in a lambda returning void. After a timeout the test is
    // marked as failed, but the controller is still returned and the caller continues.
    [&] { QTRY_VERIFY(!controller->loading()); }();
    return controller;
}

void SettingsControllerTest::formatsOfferedFollowTheAllowedFormats_data()
{
    QTest::addColumn<QStringList>("allowed");
    QTest::addColumn<QStringList>("labels");

    // .TS is offered even to an account that allows nothing, so the list is never empty.
    QTest::newRow("none allowed: .TS alone") << QStringList{} << QStringList{".TS"};
    // The provider's names are translated: mpegts becomes .TS and hls becomes .M3U8 (HLS).
    QTest::newRow("mpegts and hls, .TS first")
        << QStringList{"mpegts", "hls"} << QStringList{".TS", ".M3U8 (HLS)"};
    // ts is not in the allowed list, yet .TS still comes first. A format with no label of its own
    // shows as a dot and its name in capitals.
    QTest::newRow("an unknown format passing the rule")
        << QStringList{"m3u8", "dash"} << QStringList{".TS", ".M3U8 (HLS)", ".DASH"};
}

void SettingsControllerTest::formatsOfferedFollowTheAllowedFormats()
{
    QFETCH(QStringList, allowed);
    QFETCH(QStringList, labels);
    storeAccount(allowed);
    const auto controller = startController();
    QStringList shown;
    for (const QVariant& option : controller->liveStreamOptions())
        shown.append(option.toMap().value(QStringLiteral("label")).toString());
    QCOMPARE(shown, labels);
}

// The type shown and the type stored may differ. With no allowed formats the page shows ts, while
// the stored m3u8 stays until the user picks something.
void SettingsControllerTest::storedTypeTheAccountMayNotUseShowsTsUntilChanged()
{
    storeAccount({});
    PreferencesStore& preferences = *m_platform->preferences;
    awaitTask(preferences.setString(QString(Settings::liveStreamType.key), QStringLiteral("m3u8")));
    const auto controller = startController();
    QCOMPARE(controller->selectedLiveStreamType(), QStringLiteral("ts"));
    QCOMPARE(preferences.getString(QString(Settings::liveStreamType.key)), QStringLiteral("m3u8"));

    // The value picked is the one already shown, so skipping the write because the selection looks
    // unchanged would leave m3u8 stored.
    awaitTask(controller->storeLiveStreamType(QStringLiteral("ts")));
    QCOMPARE(preferences.getString(QString(Settings::liveStreamType.key)), QStringLiteral("ts"));
}

void SettingsControllerTest::labelsOfTypesAndLanguages_data()
{
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("expected");
    QTest::newRow("ts") << SettingsTexts::liveStreamTypeLabel("ts") << ".TS";
    QTest::newRow("m3u8") << SettingsTexts::liveStreamTypeLabel("m3u8") << ".M3U8 (HLS)";
    QTest::newRow("rtmp") << SettingsTexts::liveStreamTypeLabel("rtmp") << ".RTMP";
    // Types without a special label fall back to capitals: flv gives .FLV.
    QTest::newRow("other") << SettingsTexts::liveStreamTypeLabel("flv") << ".FLV";
    QTest::newRow("arabic") << SettingsTexts::languageName("ar") << "Arabic";
    QTest::newRow("turkish") << SettingsTexts::languageName("tr") << "Turkish";
    // An unknown language code is named English rather than shown as a raw code.
    QTest::newRow("unknown code") << SettingsTexts::languageName("xx") << "English";
}

void SettingsControllerTest::labelsOfTypesAndLanguages()
{
    QFETCH(QString, label);
    QFETCH(QString, expected);
    QCOMPARE(label, expected);
}

void SettingsControllerTest::reminderStoresTheIntervalAndThePromptTime_data()
{
    QTest::addColumn<QString>("interval");
    QTest::addColumn<bool>("promptKept");
    QTest::newRow("weekly stores the time") << QStringLiteral("weekly") << true;
    QTest::newRow("disabled removes the time") << QStringLiteral("disabled") << false;
}

void SettingsControllerTest::reminderStoresTheIntervalAndThePromptTime()
{
    QFETCH(QString, interval);
    QFETCH(bool, promptKept);
    PreferencesStore& preferences = *m_platform->preferences;
    const QString promptKey(Settings::settingsLastRefreshPromptAt.key);
    // An old time of 5 is stored first, so both outcomes can be seen: weekly must replace it with
    // the current time, and disabled must remove the key.
    awaitTask(preferences.setInt(promptKey, 5));
    const auto controller = startController();
    // Taken before the call, so a time written by it cannot be smaller, while the old 5 certainly
    // is.
    const qint64 before = QDateTime::currentMSecsSinceEpoch();
    awaitTask(controller->storeAutoRefresh(interval));

    QCOMPARE(preferences.getString(QString(Settings::settingsAutoRefresh.key)), interval);
    QCOMPARE(controller->selectedInterval(), interval);
    QCOMPARE(preferences.contains(promptKey), promptKept);
    if (promptKept)
        QVERIFY(*preferences.getInt(promptKey) >= before);
}

void SettingsControllerTest::playerTypeOutsideTheChoicesIsStoredAsAuto()
{
    PreferencesStore& preferences = *m_platform->preferences;
    const auto controller = startController();
    // A valid choice goes first. When auto is found after "foo", it must have been written by the
    // second call and cannot be left over from the start.
    awaitTask(controller->storePlayerType(QStringLiteral("vlc")));
    QCOMPARE(preferences.getString(QString(Settings::selectedPlayerType.key)), QStringLiteral("vlc"));
    QCOMPARE(controller->selectedPlayerType(), QStringLiteral("vlc"));
    awaitTask(controller->storePlayerType(QStringLiteral("foo")));
    QCOMPARE(preferences.getString(QString(Settings::selectedPlayerType.key)), QStringLiteral("auto"));
}

void SettingsControllerTest::arabicMirrorsAndShowsTheEnglishNotice()
{
    const auto controller = startController();
    QCOMPARE(controller->selectedLanguage(), QStringLiteral("en"));
    awaitTask(controller->storeLanguage(QStringLiteral("ar")));

    QCOMPARE(m_platform->preferences->getString(QString(Settings::settingsLanguage.key)),
             QStringLiteral("ar"));
    QVERIFY(appLanguageNotifier().rightToLeft());
    QCOMPARE(controller->selectedLanguage(), QStringLiteral("ar"));
    // The notice is expected in English although the language has just become Arabic.
    QCOMPARE(NoticeHost::instance().text(), QStringLiteral("Language changed to Arabic"));
    // The value is read as alpha, red, green, blue: fully opaque, with the three colours equal,
    // which makes a dark grey.
    QCOMPARE(NoticeHost::instance().background().rgba(), 0xFF2B2B2Bu);
}

// The movie loses its watched mark and progress but keeps its favourite mark, and the series loses
// its watched mark. Among the preferences only the episode keys go.
void SettingsControllerTest::deletionClearsMarksAndEpisodeKeysOnly()
{
    fillCatalogue();
    PreferencesStore& preferences = *m_platform->preferences;
    const auto controller = startController();
    controller->confirmDeleteWatchHistory();
    awaitTask(controller->deleteWatchHistory());

    const auto database = m_catalogue->open();
    const Movy movie = *awaitTask(database->getMovieByStreamId(QStringLiteral("10")));
    QVERIFY(!movie.isWatched);
    QCOMPARE(movie.watchProgress, 0);
    QVERIFY(movie.isFavourite);
    QVERIFY(!awaitTask(database->getSeriesBySeriesId(QStringLiteral("20")))->isWatched);
    // Passes keys outside the "series_" group and the auto-play setting; any other key found is
    // printed as the failure message.
    for (const QString& key : preferences.keys())
        QVERIFY2(!key.startsWith(QLatin1String("series_")) || key == QLatin1String("series_auto_play_next"),
                 qPrintable(key));
    // Reads the value too, since a key that survived with another value would pass the loop above.
    QCOMPARE(Settings::seriesAutoPlayNext.read(preferences), false);
    QCOMPARE(NoticeHost::instance().text(), AppStrings::of().watchHistoryDeleted());
}

void SettingsControllerTest::deletionGoesOnAfterThePageCloses()
{
    fillCatalogue();
    auto controller = startController();
    // A QCoro task starts running when it is called, so the deletion is under way before the
    // controller is destroyed. The test holds the task and can still await it afterwards.
    QCoro::Task<void> deleting = controller->deleteWatchHistory();
    // The page closes while the database step runs; the keys step after it must not reach the screen.
    controller.reset();
    awaitTask(std::move(deleting));

    QVERIFY(!awaitTask(m_catalogue->open()->getMovieByStreamId(QStringLiteral("10")))->isWatched);
    for (const QString& key : m_platform->preferences->keys())
        QVERIFY2(!AccountContentState::isEpisodeKey(key), qPrintable(key));
}

// A cancel that wrongly started a deletion might finish only after the check, so looking once for
// no change would prove little. The test therefore runs a second, failing deletion behind it and
// waits for that one's notice.
void SettingsControllerTest::cancelledOrDismissedDeletionChangesNothing()
{
    fillCatalogue();
    const auto controller = startController();
    QStringList notices;
    // Records every notice text as it appears, since a later notice would replace an earlier one
    // in the host. Changes that only hide a notice are skipped. Using the controller as context
    // ends the connection with it, before the list it writes to is gone.
    connect(&NoticeHost::instance(), &NoticeHost::currentChanged, controller.get(), [&notices] {
        if (NoticeHost::instance().isVisible())
            notices << NoticeHost::instance().text();
    });
    QSignalSpy asked(controller.get(), &SettingsController::deleteConfirmationRequested);
    controller->confirmDeleteWatchHistory();
    QCOMPARE(asked.size(), 1);
    // The dialog reports Cancel and a dismissal alike.
    controller->answerDeleteConfirmation(false);
    QVERIFY(!NoticeHost::instance().isVisible());

    // A confirmed deletion after it that the database refuses: deletions run in order on the page's
    // database, so once its failure shows, a deletion started by the cancel would have cleared the marks
    // or shown its own notice before it.
    execOnFile(m_catalogue->path(), QStringLiteral("CREATE TRIGGER refuse BEFORE UPDATE ON series "
                                                   "BEGIN SELECT RAISE(ABORT, 'refused'); END;"));
    controller->confirmDeleteWatchHistory();
    controller->answerDeleteConfirmation(true);
    QTRY_VERIFY(!notices.isEmpty());
    // Comparing the whole list, not just the last entry, is what shows that no success notice came
    // first.
    QCOMPARE(notices, QStringList{AppStrings::of().deleteWatchHistoryFailed()});

    QVERIFY(awaitTask(m_catalogue->open()->getMovieByStreamId(QStringLiteral("10")))->isWatched);
    QVERIFY(m_platform->preferences->contains(QStringLiteral("series_progress_20_1")));
}

void SettingsControllerTest::failedDeletionRemovesNoKeyAndShowsTheFailureNotice()
{
    fillCatalogue();
    const auto controller = startController();
    // The second statement fails: the one transaction leaves every mark, and no key goes.
    execOnFile(m_catalogue->path(), QStringLiteral("CREATE TRIGGER refuse BEFORE UPDATE ON series "
                                                   "BEGIN SELECT RAISE(ABORT, 'refused'); END;"));
    awaitTask(controller->deleteWatchHistory());

    // The movie's mark is still there although its own update was not refused, which shows that
    // the transaction was rolled back as a whole.
    QVERIFY(awaitTask(m_catalogue->open()->getMovieByStreamId(QStringLiteral("10")))->isWatched);
    for (const char* key :
         {"series_progress_20_1", "series_duration_20_1", "series_last_episode_20", "series_last_season_20"})
        QVERIFY2(m_platform->preferences->contains(QString::fromLatin1(key)), key);
    QCOMPARE(NoticeHost::instance().text(), AppStrings::of().deleteWatchHistoryFailed());
}

void SettingsControllerTest::deletionGoesOnAfterThePageIsGone()
{
    fillCatalogue();
    // The page lives in memory the test owns, so once it is gone its bytes can be spoiled on purpose: a
    // step that still reads the page then fails at once instead of by chance.
    alignas(SettingsController) std::byte storage[sizeof(SettingsController)];
    // Placement new into the test's own buffer means no delete may follow; the destructor is
    // called by hand below, exactly once.
    auto* controller = new (storage) SettingsController;
    controller->start();
    QTRY_VERIFY(!controller->loading());
    controller->confirmDeleteWatchHistory();
    // Starts the deletion through the dialog's answer, which hands no task back. Nothing in the
    // test keeps the work alive, and its end has to be found by polling.
    controller->answerDeleteConfirmation(true);
    controller->~SettingsController();
    std::memset(storage, 0xA5, sizeof storage);

    PreferencesStore& preferences = *m_platform->preferences;
    const auto seriesKeysLeft = [&preferences] {
        QStringList left;
        for (const QString& key : preferences.keys())
            if (key.startsWith(QLatin1String("series_")))
                left.append(key);
        return left;
    };
    // The keys go after the database step, so once only the setting is left the marks must have
    // been cleared as well. That is why the movie can be read next without another wait.
    QTRY_COMPARE(seriesKeysLeft(), QStringList{QStringLiteral("series_auto_play_next")});
    QVERIFY(!awaitTask(m_catalogue->open()->getMovieByStreamId(QStringLiteral("10")))->isWatched);
    // With the page gone the deletion finishes silently, unlike the run above where the page stays
    // open and shows a notice.
    QVERIFY(!NoticeHost::instance().isVisible());
}

void SettingsControllerTest::playlistsOpenWithoutWaiting()
{
    const auto controller = startController();
    controller->openChangePlaylist();
    // Read straight after the call with no polling, so the new page must be on top of the stack
    // when openChangePlaylist() returns. init() left the settings page as the only one.
    QCOMPARE(Navigator::instance().pages().constLast().url, Pages::usersList());
}

// No window or item is created here, so a core application is enough; its event loop is what lets
// the waits above make progress.
QTEST_GUILESS_MAIN(SettingsControllerTest)
#include "tst_settings_controller.moc"
