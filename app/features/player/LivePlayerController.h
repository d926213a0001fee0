#pragma once

#include "LivePlayerSession.h"
#include "PlayerControls.h"
#include "core/player/PlayerRequests.h"
#include "core/services/AppServices.h"

#include <QObject>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <memory>

class AppDatabase;

// The live player page: the channel session (zapping, open chain, error filters, guide, favourite) over
// the shared player controls (overlay, keys, volume, sheets, closing order). The live screen never
// reconnects by itself and stores nothing on leaving.
class LivePlayerController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(PlayerControls* controls READ controls CONSTANT)
    Q_PROPERTY(LivePlayerSession* session READ session NOTIFY sessionChanged)
    // The channel panel's rows: {name, logo}.
    Q_PROPERTY(QVariantList channelRows READ channelRows NOTIFY sessionChanged)

public:
    // The app's: a libmpv player, real time, the process-wide access state and the catalogue.
    explicit LivePlayerController(QObject* parent = nullptr);
    // Tests: a fake player and virtual time; `hooks` replace the catalogue's favourite reads and writes.
    LivePlayerController(PlayerControlsEnvironment environment, LivePlayerSessionHooks hooks,
                         QObject* parent = nullptr);
    // The session's requests end, then the controls' closing order, then the database.
    ~LivePlayerController() override;

    PlayerControls* controls() const { return m_controls.get(); }
    LivePlayerSession* session() const { return m_session.get(); }
    QVariantList channelRows() const;

    // The page calls it once the navigator made it, with its `request` property.
    Q_INVOKABLE void start(const QVariant& request);
    // A button of the strip by name: "channels", else the shared controls' actions.
    Q_INVOKABLE bool trigger(const QString& name);
    QCoro::Task<void> start(LivePlayerRequestPtr request);

signals:
    void sessionChanged();

private:
    QList<PlayerInfoRow> infoRows() const;

    const AppServices m_services;
    const std::shared_ptr<Clock> m_clock; // the controls' clock: before them, taken from the environment
    std::unique_ptr<PlayerControls> m_controls;
    LivePlayerSessionHooks m_hooks;
    std::shared_ptr<AppDatabase> m_database;
    std::unique_ptr<LivePlayerSession> m_session;
};
