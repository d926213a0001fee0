/*
 * Tracks whether the signed-in account may play, keeps a blocked flag per account in the
 * preferences and stops guarded players when playback is no longer allowed. bind, approve and deny
 * note a generation number, wait one turn and give up if the number has moved on; offline and
 * endSession act at once. State changes go through publish, whose signal the guards listen to.
 */
#include "AccountAccess.h"

#include "core/accounts/AccountIdentity.h"
#include "core/accounts/SaveUserItem.h"
#include "core/localization/AppLanguageNotifier.h"
#include "core/logging/Logging.h"
#include "core/notices/NoticeHost.h"
#include "core/platform/Platform.h"
#include "core/platform/PreferencesStore.h"

#include <QPointer>
#include <QQmlEngine>

#include <qcoro/qcorotimer.h>

#include <chrono>

namespace {

QString blockedKey(const QString& identity)
{
    return QString(AccessPreferenceKeys::kPlaybackBlockedPrefix) + identity;
}

// Each operation remembers its generation and stops without publishing (or writing) once a newer
// sign-in or the session's end has advanced it.
bool stillCurrent(const QPointer<AccountAccess>& self, int generation)
{
    return self && self->generation() == generation;
}

// The store is at hand at once, yet every operation yields one turn for it: what its caller does in the
// same turn (ending the session, a newer sign-in) must still void it before it writes or publishes.
QCoro::Task<PreferencesStore*> waitForPreferences()
{
    co_await QCoro::sleepFor(std::chrono::milliseconds(0));
    co_return &Platform::preferences();
}

// Owns the task while it runs and lets no exception out, since swallowFailure does not wait for
// the result.
QCoro::Task<void> awaitSwallowing(QCoro::Task<void> stopping)
{
    try {
        co_await std::move(stopping);
    } catch (const std::exception& error) {
        qCDebug(lcPlayer) << "Stopping a guarded player failed:" << error.what();
    } catch (...) {
        qCDebug(lcPlayer) << "Stopping a guarded player failed";
    }
}

} // namespace

AccountAccess& AccountAccess::instance()
{
    // Allocated once and not deleted, so the object stays usable during static destruction at
    // exit.
    static AccountAccess* access = new AccountAccess(nullptr);
    return *access;
}

AccountAccess* AccountAccess::create(QQmlEngine*, QJSEngine*)
{
    // Without C++ ownership the QML engine could delete the shared object when it is torn down.
    QQmlEngine::setObjectOwnership(&instance(), QQmlEngine::CppOwnership);
    return &instance();
}

AccountAccess::AccountAccess(QObject* parent)
    : QObject(parent)
{
}

QCoro::Task<void> AccountAccess::bind(SaveUserItem item)
{
    // Voids the operations begun under an earlier sign-in before this one starts waiting.
    const int generation = ++m_generation;
    const QString identity = accountIdentity(item);
    const QPointer<AccountAccess> self(this);
    PreferencesStore* preferences = co_await waitForPreferences();
    if (!stillCurrent(self, generation))
        co_return;
    const bool stored = preferences->getBool(blockedKey(identity)).value_or(false);
    publish(AccountAccessState(identity, stored, false));
}

QCoro::Task<void> AccountAccess::approve(SaveUserItem item, bool newGeneration)
{
    // With newGeneration the approval voids operations already waiting; without it, it belongs to
    // the current sign-in and is voided along with it.
    if (newGeneration)
        ++m_generation;
    const int generation = m_generation;
    const QString identity = accountIdentity(item);
    const QPointer<AccountAccess> self(this);
    PreferencesStore* preferences = co_await waitForPreferences();
    if (!stillCurrent(self, generation))
        co_return;
    // The write is a wait too, hence the second check: if the session ends meanwhile, the flag may
    // be stored but is not published.
    co_await preferences->setBool(blockedKey(identity), false);
    if (!stillCurrent(self, generation))
        co_return;
    publish(AccountAccessState(identity, false, false));
}

QCoro::Task<void> AccountAccess::deny(SaveUserItem item)
{
    // Takes the current number without raising it, so a refusal does not void a running bind.
    const int generation = m_generation;
    const QString identity = accountIdentity(item);
    const QPointer<AccountAccess> self(this);
    PreferencesStore* preferences = co_await waitForPreferences();
    if (!stillCurrent(self, generation))
        co_return;
    co_await preferences->setBool(blockedKey(identity), true);
    if (!stillCurrent(self, generation))
        co_return;
    // For another account the flag is stored but not shown; bind reads it when that account signs
    // in.
    if (m_state.identity() == identity)
        publish(AccountAccessState(identity, true, false));
}

void AccountAccess::offline(const SaveUserItem& item)
{
    const QString identity = accountIdentity(item);
    if (m_state.identity() == identity)
        publish(AccountAccessState(identity, m_state.blocked(), true));
}

void AccountAccess::endSession()
{
    ++m_generation;
    publish(AccountAccessState());
}

QString AccountAccess::blockedNotice(const QString& languageCode)
{
    // An exact match: a code such as "ar-EG" gets the English text.
    if (languageCode == QLatin1String("ar"))
        return QStringLiteral("الاشتراك غير نشط. التشغيل متوقف، ومحتواك المحفوظ ما زال موجودًا.");
    return QStringLiteral("Your subscription is inactive. Playback is blocked; saved content is retained.");
}

bool AccountAccess::ensurePlayback()
{
    if (!m_state.blocked())
        return true;
    // Queued: a notice already on screen stays until its time is up.
    NoticeHost::instance().enqueue(blockedNotice(appLanguageNotifier().code()));
    return false;
}

// Runs stop when the account is blocked or differs from the one present at this call: at once, on
// a state change, or when playback starts. It can run several times, so it must bear repetition.
// The state connection has watch as its context object and ends with it, which is why the returned
// guard takes it over.
PlayerGuard AccountAccess::guard(QObject* player, const PlayingConnector& connectPlaying,
                                 std::function<void()> stop)
{
    auto watch = std::make_unique<QObject>();
    const QString identity = m_state.identity();
    const QPointer<AccountAccess> self(this);
    const QPointer<QObject> target(player);

    auto mustStop = [self, identity] {
        return self && (self->m_state.blocked() || self->m_state.identity() != identity);
    };
    auto stopSafely = [target, stop = std::move(stop)] {
        // The player may be gone before the guard; stop would then act on a dead object.
        if (!target)
            return;
        try {
            stop();
        } catch (const std::exception& error) {
            qCDebug(lcPlayer) << "Stopping a guarded player failed:" << error.what();
        } catch (...) {
            qCDebug(lcPlayer) << "Stopping a guarded player failed";
        }
    };

    connect(this, &AccountAccess::stateChanged, watch.get(), [mustStop, stopSafely] {
        if (mustStop())
            stopSafely();
    });
    // Catches a player that starts again later, after the stop on the state change.
    connectPlaying(watch.get(), [mustStop, stopSafely](bool playing) {
        if (playing && mustStop())
            stopSafely();
    });
    // No signal will come for a state that already forbids playback.
    if (mustStop())
        stopSafely();
    return PlayerGuard(std::move(watch));
}

void AccountAccess::swallowFailure(QCoro::Task<void> stopping)
{
    // A started task runs to its end when dropped; this one catches what it throws.
    awaitSwallowing(std::move(stopping));
}

void AccountAccess::publish(AccountAccessState state)
{
    // Stored before the signal, because the guards' mustStop reads m_state and not the argument.
    m_state = std::move(state);
    emit stateChanged(m_state);
}
