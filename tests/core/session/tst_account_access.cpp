/*
 * Exercises how AccountAccess binds an account, stores its blocked flag, reports state and stops
 * guarded players. Each test gets a new AccountAccess on top of a new FakePlatform, while the
 * notice host and the language are process-wide and are reset by init(). Operations are coroutine
 * tasks: some tests await them one by one, others start several and let a later call overtake an
 * earlier one. Results are read from the published state, the stored preferences, the signal count
 * and the number of stops a fake player has seen.
 */
#include "core/accounts/AccountIdentity.h"
#include "core/accounts/SaveUserItem.h"
#include "core/localization/AppLanguageNotifier.h"
#include "core/notices/NoticeHost.h"
#include "core/session/AccountAccess.h"

#include <AwaitTask.h>
#include <FakePlatform.h>

#include <QtTest>
#include <qcoro/qcorosignal.h>

#include <memory>
#include <stdexcept>

namespace {

// Tests tell accounts apart by provider code alone: the user name stays "user" unless a second
// argument is given.
SaveUserItem account(const QString& code, const QString& user = QStringLiteral("user"))
{
    SaveUserItem item;
    item.userName = user;
    item.providerCode = code;
    return item;
}

// Builds the preference key from the shared prefix and the account identity, so a test can seed or
// read the flag behind AccountAccess's back. The key differs per account, which lets one account
// be blocked while another is not.
QString blockedKey(const SaveUserItem& item)
{
    return QString(AccessPreferenceKeys::kPlaybackBlockedPrefix) + accountIdentity(item);
}

// A player as the access state sees it: a playing signal and a stop that counts its calls.
class FakePlayer : public QObject {
    Q_OBJECT

public:
    void stop()
    {
        // Counted before the throw, so a failing stop still shows up in the total.
        ++stops;
        if (failStop)
            throw std::runtime_error("the engine is gone");
    }
    // The engine's stop is a coroutine that may fail after it started.
    QCoro::Task<void> stopLater()
    {
        // A QCoro task runs at once up to its first suspension, so the call is counted even though
        // the failure comes later.
        ++stops;
        // Suspends until engineAnswered is emitted; the throw below then ends up in the task
        // instead of reaching the caller of stopLater().
        co_await qCoro(this, &FakePlayer::engineAnswered);
        throw std::runtime_error("the engine refused to stop");
    }
    int stops = 0;
    // Makes stop() throw in the caller's own stack, the immediate counterpart of the delayed
    // failure in stopLater().
    bool failStop = false;

signals:
    void playingChanged(bool playing);
    void engineAnswered();
};

// An operation started just before the session ended or another account was bound, in the same turn.
enum class Overtaken { bind, denyAfterBind, approveSameGeneration, approveNewGeneration };

// Hiding the current notice can bring up one that was waiting, so a single call is not enough; the
// loop runs until nothing is visible.
void clearNotices()
{
    NoticeHost& host = NoticeHost::instance();
    while (host.isVisible())
        host.hideCurrent();
}

} // namespace

// Lets the enum travel through a QTest data column. The macro has to stand at global scope, hence
// its place after the unnamed namespace.
Q_DECLARE_METATYPE(Overtaken)

class AccountAccessTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void bindLoadsTheStoredFlag_data();
    void bindLoadsTheStoredFlag();
    void bindThenEndSessionLeavesNoAccount();
    void operationOvertakenInTheSameTurnWritesAndPublishesNothing_data();
    void operationOvertakenInTheSameTurnWritesAndPublishesNothing();
    void approveStoresAllowedAndPublishes();
    void lateApproveOfAnEndedSessionPublishesNothing();
    void denyOfTheCurrentAccountBlocksIt();
    void denyOfAnotherAccountOnlyStoresItsFlag();
    void denyOvertakenByANewSignInPublishesNothing();
    void approveWithoutNewGenerationIsVoidedByEndSession();
    void offlineOnlyForTheCurrentAccount();
    void storeFailureLeavesTheState();
    void blockedAccountStaysBlockedAcrossRestartUntilApproved();
    void ensurePlayback_data();
    void ensurePlayback();
    void blockedNoticeWaitsBehindTheShownOne();
    void playerRegisteredWhileBlockedStopsAtOnce();
    void guardedPlayerStopsOnDenyAndWhenItPlaysAgain();
    void guardedPlayerStopsWhenTheAccountChanges();
    void removedGuardStopsNothing();
    void failingStopIsSwallowed();
    void stopFailingLaterIsSwallowed();
    void destroyedPlayerIsNotStopped();

private:
    // Declared before m_access, so that even without cleanup() the members would be destroyed in
    // the right order, access object first.
    std::unique_ptr<FakePlatform> m_platform;
    std::unique_ptr<AccountAccess> m_access;
};

void AccountAccessTest::init()
{
    // AccountAccess is not handed the platform, yet it works with the preferences stored in it, so
    // the fake has to exist before the access object does.
    m_platform = std::make_unique<FakePlatform>();
    m_access = std::make_unique<AccountAccess>(nullptr);
    clearNotices();
    appLanguageNotifier().setCode(QStringLiteral("en"));
}

void AccountAccessTest::cleanup()
{
    // Reverse of init(): the access object goes before the platform it relies on.
    m_access.reset();
    m_platform.reset();
}

void AccountAccessTest::bindLoadsTheStoredFlag_data()
{
    QTest::addColumn<QVariant>("stored");
    QTest::addColumn<bool>("blocked");

    QTest::newRow("absent is allowed") << QVariant() << false;
    QTest::newRow("stored true is blocked") << QVariant(true) << true;
    QTest::newRow("stored false is allowed") << QVariant(false) << false;
    // Only a stored boolean counts. The text "true" leaves the account allowed, the same result as
    // a missing key.
    QTest::newRow("a text is not a flag") << QVariant(QStringLiteral("true")) << false;
}

void AccountAccessTest::bindLoadsTheStoredFlag()
{
    QFETCH(QVariant, stored);
    QFETCH(bool, blocked);
    const SaveUserItem a = account(QStringLiteral("a"));
    // An invalid QVariant matches neither branch, so the "absent" row writes nothing and the key
    // really is missing.
    if (stored.typeId() == QMetaType::Bool)
        awaitTask(m_platform->preferences->setBool(blockedKey(a), stored.toBool()));
    else if (stored.isValid())
        awaitTask(m_platform->preferences->setString(blockedKey(a), stored.toString()));

    const int before = m_access->generation();
    awaitTask(m_access->bind(a));
    // The three state values are the account identity, the blocked flag and the offline flag.
    QCOMPARE(m_access->state(), AccountAccessState(accountIdentity(a), blocked, false));
    // A bind moves the generation on by exactly one; comparing with the earlier value keeps the
    // test independent of the starting number.
    QCOMPARE(m_access->generation(), before + 1);
}

void AccountAccessTest::bindThenEndSessionLeavesNoAccount()
{
    const SaveUserItem a = account(QStringLiteral("a"));
    // The stored true makes a late result visible: if the overtaken bind still published, the
    // state would name the account and be blocked.
    awaitTask(m_platform->preferences->setBool(blockedKey(a), true));
    auto binding = m_access->bind(a);
    m_access->endSession();
    awaitTask(std::move(binding));
    QCOMPARE(m_access->state(), AccountAccessState());
    QVERIFY(!m_access->blocked());
}

void AccountAccessTest::operationOvertakenInTheSameTurnWritesAndPublishesNothing_data()
{
    QTest::addColumn<Overtaken>("operation");
    QTest::addColumn<bool>("byEndSession");

    QTest::newRow("late bind, session ended") << Overtaken::bind << true;
    QTest::newRow("late bind, other account bound") << Overtaken::bind << false;
    QTest::newRow("deny, session ended") << Overtaken::denyAfterBind << true;
    QTest::newRow("deny, other account bound") << Overtaken::denyAfterBind << false;
    QTest::newRow("approve in the generation, session ended") << Overtaken::approveSameGeneration << true;
    QTest::newRow("approve in a new generation, session ended") << Overtaken::approveNewGeneration << true;
    QTest::newRow("approve in a new generation, other account bound")
        << Overtaken::approveNewGeneration << false;
}

void AccountAccessTest::operationOvertakenInTheSameTurnWritesAndPublishesNothing()
{
    QFETCH(Overtaken, operation);
    QFETCH(bool, byEndSession);
    const SaveUserItem a = account(QStringLiteral("a"));
    const SaveUserItem b = account(QStringLiteral("b"));
    // The spy and the write count are taken before anything starts, so they cover the overtaken
    // operation as well as the one that overtakes it.
    QSignalSpy changes(m_access.get(), &AccountAccess::stateChanged);
    const int writes = m_platform->preferences->writeCount;

    // Nothing here is awaited before the session ends or the other account is bound.
    std::vector<QCoro::Task<void>> started;
    // Each case only starts its tasks. For "deny, other account bound" the list becomes bind(a),
    // deny(a), and then bind(b) from the branch below.
    switch (operation) {
    case Overtaken::bind:
        started.push_back(m_access->bind(a));
        break;
    case Overtaken::denyAfterBind:
        started.push_back(m_access->bind(a));
        started.push_back(m_access->deny(a));
        break;
    case Overtaken::approveSameGeneration:
        started.push_back(m_access->approve(a, false));
        break;
    case Overtaken::approveNewGeneration:
        started.push_back(m_access->approve(a, true));
        break;
    }
    if (byEndSession)
        m_access->endSession();
    else
        started.push_back(m_access->bind(b));
    // Awaited only after the overtaking call, so each started operation runs to its end before the
    // checks.
    for (QCoro::Task<void>& task : started)
        awaitTask(std::move(task));

    const AccountAccessState expected =
        byEndSession ? AccountAccessState() : AccountAccessState(accountIdentity(b), false, false);
    // One change in total, and it already carries the final state: account b allowed, or no
    // account at all. A second signal would mean that the overtaken operation had published
    // something too.
    QCOMPARE(changes.count(), 1);
    QCOMPARE(changes.first().first().value<AccountAccessState>(), expected);
    QCOMPARE(m_access->state(), expected);
    // The overtaken deny or approve must not reach the store either, otherwise a sign-in that no
    // longer counts would decide the flag read by a later bind.
    QCOMPARE(m_platform->preferences->writeCount, writes);
    QVERIFY(!m_platform->preferences->contains(blockedKey(a)));
}

void AccountAccessTest::approveStoresAllowedAndPublishes()
{
    const SaveUserItem a = account(QStringLiteral("a"));
    awaitTask(m_platform->preferences->setBool(blockedKey(a), true));
    QSignalSpy changes(m_access.get(), &AccountAccess::stateChanged);
    awaitTask(m_access->approve(a, true));
    QCOMPARE(m_access->state(), AccountAccessState(accountIdentity(a), false, false));
    // Approval overwrites the earlier true with an explicit false. Had the key been removed
    // instead, the optional would be empty and the comparison would fail.
    QCOMPARE(m_platform->preferences->getBool(blockedKey(a)), std::optional<bool>(false));
    QCOMPARE(changes.count(), 1);
}

void AccountAccessTest::lateApproveOfAnEndedSessionPublishesNothing()
{
    const SaveUserItem a = account(QStringLiteral("a"));
    // Holding the writes keeps the approval unfinished, so the session ends between its start and
    // its completion.
    m_platform->preferences->holdWrites();
    auto approving = m_access->approve(a, true);
    m_access->endSession();
    m_platform->preferences->releaseWrites();
    awaitTask(std::move(approving));
    QCOMPARE(m_access->state(), AccountAccessState());
}

void AccountAccessTest::denyOfTheCurrentAccountBlocksIt()
{
    const SaveUserItem a = account(QStringLiteral("a"));
    awaitTask(m_access->approve(a, true));
    awaitTask(m_access->deny(a));
    QCOMPARE(m_access->state(), AccountAccessState(accountIdentity(a), true, false));
    QCOMPARE(m_platform->preferences->getBool(blockedKey(a)), std::optional<bool>(true));
}

void AccountAccessTest::denyOfAnotherAccountOnlyStoresItsFlag()
{
    const SaveUserItem a = account(QStringLiteral("a"));
    const SaveUserItem b = account(QStringLiteral("b"));
    awaitTask(m_access->approve(b, true));
    // Created after b is approved, so that approval is not counted and the expected number of
    // changes is zero.
    QSignalSpy changes(m_access.get(), &AccountAccess::stateChanged);
    awaitTask(m_access->deny(a));
    QCOMPARE(m_access->state(), AccountAccessState(accountIdentity(b), false, false));
    QCOMPARE(changes.count(), 0);
    // The flag is kept for later although a is not the current account: binding a afterwards would
    // load it as blocked.
    QCOMPARE(m_platform->preferences->getBool(blockedKey(a)), std::optional<bool>(true));
}

void AccountAccessTest::denyOvertakenByANewSignInPublishesNothing()
{
    const SaveUserItem a = account(QStringLiteral("a"));
    const SaveUserItem b = account(QStringLiteral("b"));
    awaitTask(m_access->approve(a, true));
    m_platform->preferences->holdWrites();
    // The denial starts while a is current, and the sign-in of b begins before the held write is
    // released. When both have finished, the state must show b as allowed, with no trace of the
    // block on a.
    auto denying = m_access->deny(a);
    auto signingIn = m_access->approve(b, true);
    m_platform->preferences->releaseWrites();
    awaitTask(std::move(denying));
    awaitTask(std::move(signingIn));
    QCOMPARE(m_access->state(), AccountAccessState(accountIdentity(b), false, false));
}

void AccountAccessTest::approveWithoutNewGenerationIsVoidedByEndSession()
{
    const SaveUserItem a = account(QStringLiteral("a"));
    awaitTask(m_access->bind(a));
    const int generation = m_access->generation();
    m_platform->preferences->holdWrites();
    auto approving = m_access->approve(a, false);
    // Passing false keeps the generation that bind() set. The approval therefore depends on that
    // generation still being current, and endSession() below voids it.
    QCOMPARE(m_access->generation(), generation);
    m_access->endSession();
    m_platform->preferences->releaseWrites();
    awaitTask(std::move(approving));
    QCOMPARE(m_access->state(), AccountAccessState());
}

void AccountAccessTest::offlineOnlyForTheCurrentAccount()
{
    const SaveUserItem a = account(QStringLiteral("a"));
    awaitTask(m_platform->preferences->setBool(blockedKey(a), true));
    awaitTask(m_access->bind(a));
    // The state still names a and is not offline, so a report about another account is ignored.
    m_access->offline(account(QStringLiteral("b")));
    QCOMPARE(m_access->state(), AccountAccessState(accountIdentity(a), true, false));
    m_access->offline(a);
    // Going offline adds to the block rather than replacing it: both flags are true.
    QCOMPARE(m_access->state(), AccountAccessState(accountIdentity(a), true, true));
}

void AccountAccessTest::storeFailureLeavesTheState()
{
    const SaveUserItem a = account(QStringLiteral("a"));
    awaitTask(m_access->bind(a));
    m_platform->preferences->failWrites = true;
    // The store error reaches whoever awaits the task, and the account stays allowed because the
    // block was not stored.
    QVERIFY_THROWS_EXCEPTION(PreferencesError, awaitTask(m_access->deny(a)));
    QVERIFY_THROWS_EXCEPTION(PreferencesError,
                             awaitTask(m_access->approve(account(QStringLiteral("b")), true)));
    // The failed approval of b, although it asked for a new generation, also leaves a bound and
    // allowed.
    QCOMPARE(m_access->state(), AccountAccessState(accountIdentity(a), false, false));
}

void AccountAccessTest::blockedAccountStaysBlockedAcrossRestartUntilApproved()
{
    const SaveUserItem a = account(QStringLiteral("a"));
    awaitTask(m_access->bind(a));
    awaitTask(m_access->deny(a));

    // A second access object on the same fake platform stands in for a restart: it shares nothing
    // with the first but the stored flag.
    AccountAccess restarted(nullptr);
    awaitTask(restarted.bind(a));
    QVERIFY(restarted.blocked());
    awaitTask(restarted.approve(a, false));
    QVERIFY(!restarted.blocked());
}

void AccountAccessTest::ensurePlayback_data()
{
    QTest::addColumn<bool>("blocked");
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("notice");

    // The notice column is compared only in blocked rows, so the empty text here is just a filler.
    QTest::newRow("allowed plays without a notice") << false << "en"
                                                    << "";
    QTest::newRow("blocked in English")
        << true << "en"
        << "Your subscription is inactive. Playback is blocked; saved content is retained.";
    QTest::newRow("blocked in Arabic")
        << true << "ar" << QStringLiteral("الاشتراك غير نشط. التشغيل متوقف، ومحتواك المحفوظ ما زال موجودًا.");
    QTest::newRow("other languages get English")
        << true << "de"
        << "Your subscription is inactive. Playback is blocked; saved content is retained.";
}

void AccountAccessTest::ensurePlayback()
{
    QFETCH(bool, blocked);
    QFETCH(QString, language);
    QFETCH(QString, notice);
    const SaveUserItem a = account(QStringLiteral("a"));
    awaitTask(m_access->bind(a));
    if (blocked)
        awaitTask(m_access->deny(a));
    // Set before ensurePlayback(), whose notice text depends on the language. init() puts "en"
    // back for the next row.
    appLanguageNotifier().setCode(language);

    // ensurePlayback() both answers and acts: it returns false for a blocked account and raises
    // the notice, while an allowed account gets true and no notice.
    QCOMPARE(m_access->ensurePlayback(), !blocked);
    QCOMPARE(NoticeHost::instance().isVisible(), blocked);
    if (blocked)
        QCOMPARE(NoticeHost::instance().text(), notice);
}

void AccountAccessTest::blockedNoticeWaitsBehindTheShownOne()
{
    const SaveUserItem a = account(QStringLiteral("a"));
    awaitTask(m_access->bind(a));
    awaitTask(m_access->deny(a));
    NoticeHost::instance().show(QStringLiteral("Channel changed"));

    QVERIFY(!m_access->ensurePlayback());
    // The refusal must not replace a notice the user is still reading; it is queued and appears
    // once the current one is hidden.
    QCOMPARE(NoticeHost::instance().text(), QStringLiteral("Channel changed"));
    NoticeHost::instance().hideCurrent();
    QCOMPARE(NoticeHost::instance().text(), AccountAccess::blockedNotice(QStringLiteral("en")));
}

void AccountAccessTest::playerRegisteredWhileBlockedStopsAtOnce()
{
    const SaveUserItem a = account(QStringLiteral("a"));
    awaitTask(m_access->bind(a));
    awaitTask(m_access->deny(a));
    FakePlayer player;
    const PlayerGuard guard =
        m_access->guardPlayer(&player, &FakePlayer::playingChanged, [&] { player.stop(); });
    // No signal was emitted, so the single stop comes from registering the player while its
    // account is already blocked.
    QCOMPARE(player.stops, 1);
}

void AccountAccessTest::guardedPlayerStopsOnDenyAndWhenItPlaysAgain()
{
    const SaveUserItem a = account(QStringLiteral("a"));
    awaitTask(m_access->approve(a, true));
    FakePlayer player;
    const PlayerGuard guard =
        m_access->guardPlayer(&player, &FakePlayer::playingChanged, [&] { player.stop(); });
    // Playing is fine while the account is allowed, so the count stays at zero.
    emit player.playingChanged(true);
    QCOMPARE(player.stops, 0);

    awaitTask(m_access->deny(a));
    QCOMPARE(player.stops, 1);
    // The block keeps holding after the first stop: a player that starts again is stopped again,
    // from 1 to 2, while playingChanged(false) leaves the count at 2.
    emit player.playingChanged(true);
    QCOMPARE(player.stops, 2);
    emit player.playingChanged(false);
    QCOMPARE(player.stops, 2);
    m_access->offline(a); // a further change while blocked
    QCOMPARE(player.stops, 3);
}

void AccountAccessTest::guardedPlayerStopsWhenTheAccountChanges()
{
    const SaveUserItem a = account(QStringLiteral("a"));
    awaitTask(m_access->bind(a));
    FakePlayer player;
    const PlayerGuard guard =
        m_access->guardPlayer(&player, &FakePlayer::playingChanged, [&] { player.stop(); });
    m_access->offline(a); // same account, not blocked: keeps playing
    QCOMPARE(player.stops, 0);

    // Account b is not blocked, yet the player is stopped, because it was registered under a and
    // must not go on under another account.
    awaitTask(m_access->bind(account(QStringLiteral("b"))));
    QCOMPARE(player.stops, 1);
    awaitTask(m_access->bind(a)); // back to the registered account: no longer must stop
    emit player.playingChanged(true);
    QCOMPARE(player.stops, 1);
    // Having no account counts as a change of account too, which brings the total from 1 to 2.
    m_access->endSession();
    QCOMPARE(player.stops, 2);
}

void AccountAccessTest::removedGuardStopsNothing()
{
    const SaveUserItem a = account(QStringLiteral("a"));
    awaitTask(m_access->bind(a));
    FakePlayer player;
    PlayerGuard guard = m_access->guardPlayer(&player, &FakePlayer::playingChanged, [&] { player.stop(); });
    // Removed before the denial. Without this line, both the denial and the playing signal would
    // stop the player, as in the test of a guarded player above.
    guard.remove();
    awaitTask(m_access->deny(a));
    emit player.playingChanged(true);
    QCOMPARE(player.stops, 0);
}

void AccountAccessTest::failingStopIsSwallowed()
{
    const SaveUserItem a = account(QStringLiteral("a"));
    awaitTask(m_access->bind(a));
    awaitTask(m_access->deny(a));
    FakePlayer player;
    player.failStop = true;
    const PlayerGuard guard =
        m_access->guardPlayer(&player, &FakePlayer::playingChanged, [&] { player.stop(); });
    // Each stop throws, and neither the signal nor endSession() may let that escape to its caller.
    emit player.playingChanged(true);
    m_access->endSession();
    // Three attempts: at registration, on the playing signal and at the end of the session. An
    // earlier failure does not switch the guard off.
    QCOMPARE(player.stops, 3);
}

void AccountAccessTest::stopFailingLaterIsSwallowed()
{
    const SaveUserItem a = account(QStringLiteral("a"));
    awaitTask(m_access->bind(a));
    awaitTask(m_access->deny(a));
    FakePlayer player;
    // The callback returns the task instead of dropping it, which gives the guard something to
    // watch for a failure that comes later.
    const PlayerGuard guard =
        m_access->guardPlayer(&player, &FakePlayer::playingChanged, [&] { return player.stopLater(); });
    emit player.playingChanged(true);
    // One stop from registration and one from the playing signal, both now suspended until the
    // engine answers.
    QCOMPARE(player.stops, 2);

    // Both stops fail once the engine answers (delivered through the event loop): the guard catches
    // and logs them instead of letting them escape.
    QTest::ignoreMessage(QtDebugMsg, QRegularExpression(QStringLiteral("engine refused to stop")));
    // Each ignoreMessage() call covers a single message and fails the test if that message does
    // not come, so two failing stops need two calls.
    QTest::ignoreMessage(QtDebugMsg, QRegularExpression(QStringLiteral("engine refused to stop")));
    // One emission wakes both suspended stops, as each waits for the same signal of the same
    // player.
    emit player.engineAnswered();
    QCoreApplication::processEvents();
}

void AccountAccessTest::destroyedPlayerIsNotStopped()
{
    const SaveUserItem a = account(QStringLiteral("a"));
    awaitTask(m_access->bind(a));
    // Kept outside the player so that it can still be read after the player is gone; the callback
    // does not touch the player either.
    int stops = 0;
    auto player = std::make_unique<FakePlayer>();
    const PlayerGuard guard =
        m_access->guardPlayer(player.get(), &FakePlayer::playingChanged, [&] { ++stops; });
    // The guard outlives the player here. The denial that follows would normally trigger a stop,
    // so a count of zero shows that the destroyed player's callback is no longer run.
    player.reset();
    awaitTask(m_access->deny(a));
    QCOMPARE(stops, 0);
}

// Sets up a QCoreApplication without a GUI, which is enough for the event processing the
// delayed-stop test needs.
QTEST_GUILESS_MAIN(AccountAccessTest)
#include "tst_account_access.moc"
