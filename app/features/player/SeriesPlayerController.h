#pragma once

#include "PlayerControls.h"
#include "SeriesPlayerSession.h"
#include "core/player/PlayerRequests.h"
#include "core/services/AppServices.h"

#include <QObject>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <memory>

class AppDatabase;

// The series player page: the episode session (playing order, resume, progress keys, automatic next)
// over the shared player controls (overlay, seeks, keys, volume, sheets, reconnects, progress tick,
// closing order).
class SeriesPlayerController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(PlayerControls* controls READ controls CONSTANT)
    Q_PROPERTY(SeriesPlayerSession* session READ session NOTIFY sessionChanged)

public:
    // The app's: a libmpv player, real time, the process-wide access state and the catalogue.
    explicit SeriesPlayerController(QObject* parent = nullptr);
    // Tests: a fake player and virtual time; `hooks` may replace the catalogue's watched mark.
    SeriesPlayerController(PlayerControlsEnvironment environment, SeriesPlayerSessionHooks hooks,
                           QObject* parent = nullptr);
    // The session's requests end, then the controls' closing order (a last save), then the database.
    ~SeriesPlayerController() override;

    PlayerControls* controls() const { return m_controls.get(); }
    SeriesPlayerSession* session() const { return m_session.get(); }

    // The page calls it once the navigator made it, with its `request` property.
    Q_INVOKABLE void start(const QVariant& request);
    // A button of the strip by name: "episodes", "autoNext", else the shared controls' actions.
    Q_INVOKABLE bool trigger(const QString& name);
    QCoro::Task<void> start(SeriesPlayerRequestPtr request);

signals:
    void sessionChanged();

private:
    QList<PlayerInfoRow> infoRows() const;

    const AppServices m_services;
    const std::shared_ptr<Clock> m_clock; // the controls' clock: before them, taken from the environment
    std::unique_ptr<PlayerControls> m_controls;
    SeriesPlayerSessionHooks m_hooks;
    std::shared_ptr<AppDatabase> m_database;
    std::unique_ptr<SeriesPlayerSession> m_session;
};
