#pragma once

#include "AccountAccessState.h"
#include "PlayerGuard.h"
#include "core/settings/PreferenceTable.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <qcoro/qcorotask.h>

#include <functional>
#include <type_traits>

struct SaveUserItem;

// The one process-wide playback access state. Only `blocked` stops playback; `offline` drives the saved
// home's banner. A generation counter voids late updates that belong to an earlier sign-in: bind and
// endSession always start a new generation, approve when asked to, deny and offline never. bind, approve
// and deny yield one turn before they read or write the store, so what their caller does in the same
// turn can still void them.
class AccountAccess : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QString identity READ identity NOTIFY stateChanged)
    Q_PROPERTY(bool blocked READ blocked NOTIFY stateChanged)
    Q_PROPERTY(bool offline READ isOffline NOTIFY stateChanged)

public:
    static AccountAccess& instance();
    static AccountAccess* create(class QQmlEngine*, class QJSEngine*);
    // Tests make their own; the app uses instance(). No default argument: Qt 6.4 would build a second
    // instance for QML from a default constructor.
    explicit AccountAccess(QObject* parent);

    AccountAccessState state() const { return m_state; }
    QString identity() const { return m_state.identity(); }
    bool blocked() const { return m_state.blocked(); }
    bool isOffline() const { return m_state.offline(); }
    int generation() const { return m_generation; }

    // New generation; loads the account's stored blocked flag (online).
    QCoro::Task<void> bind(SaveUserItem item);
    // Stores not-blocked for the account and publishes it allowed and online.
    QCoro::Task<void> approve(SaveUserItem item, bool newGeneration);
    // Stores blocked for the account (even when another one is current) and publishes it when it is the
    // current account.
    QCoro::Task<void> deny(SaveUserItem item);
    // Marks the current state offline when it belongs to the item's account.
    void offline(const SaveUserItem& item);
    // New generation; no account.
    void endSession();

    // True when playback is allowed; otherwise queues the blocked notice in the interface language.
    Q_INVOKABLE bool ensurePlayback();

    // Registers a player: its stop runs at once and on every change of the state while the state is
    // blocked or names another account than at registration, and whenever it starts playing meanwhile.
    // `stop` returns nothing or a QCoro::Task<void>; a failure, thrown at once or later by the task, is
    // swallowed. The guard is the remover.
    template<class Player, class Stop>
    [[nodiscard]] PlayerGuard guardPlayer(Player* player, void (Player::*playingChanged)(bool), Stop stop)
    {
        std::function<void()> run;
        if constexpr (std::is_same_v<std::invoke_result_t<Stop&>, QCoro::Task<void>>)
            run = [stop = std::move(stop)]() mutable { swallowFailure(stop()); };
        else
            run = std::move(stop);
        return guard(
            player,
            [player, playingChanged](QObject* context, std::function<void(bool)> onPlaying) {
                QObject::connect(player, playingChanged, context, std::move(onPlaying));
            },
            std::move(run));
    }

    static QString blockedNotice(const QString& languageCode);

signals:
    void stateChanged(const AccountAccessState& state);

private:
    using PlayingConnector = std::function<void(QObject* context, std::function<void(bool)> onPlaying)>;
    PlayerGuard guard(QObject* player, const PlayingConnector& connectPlaying, std::function<void()> stop);
    void publish(AccountAccessState state);
    // Lets a stop that is still running finish on its own; its failure is dropped.
    static void swallowFailure(QCoro::Task<void> stopping);

    int m_generation = 0;
    AccountAccessState m_state;
};
