#pragma once

#include "PlayerControls.h"
#include "PlayerOverlay.h"
#include "core/async/RequestGuard.h"
#include "core/player/PlayerRequests.h"
#include "core/services/AppServices.h"

#include <QObject>
#include <QString>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <qcoro/qcorotask.h>

#include <chrono>
#include <memory>

class AppDatabase;

// The movie player: opens one movie of the catalogue through the shared player controls, resumes it,
// marks it watched, saves its progress every 10 seconds and on leaving, and reconnects a failed stream.
// A reconnect or Retry resumes where playback last was (or at the stored progress), whatever the resume
// choice the page was opened with.
class MoviePlayerController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(PlayerControls* controls READ controls CONSTANT)
    Q_PROPERTY(PlayerOverlay* overlay READ overlay CONSTANT)
    Q_PROPERTY(QString title READ title NOTIFY requestChanged)

public:
    // The app's: a libmpv player, real time and the process-wide access state.
    explicit MoviePlayerController(QObject* parent = nullptr);
    // Tests: a fake player, virtual time, a scripted access answer.
    explicit MoviePlayerController(PlayerControlsEnvironment environment, QObject* parent = nullptr);
    // Closes the screen: the controls' closing order, then the database.
    ~MoviePlayerController() override;

    PlayerControls* controls() const { return m_controls.get(); }
    PlayerOverlay* overlay() const { return m_overlay.get(); }
    QString title() const;

    // The page calls it once the navigator made it, with its `request` property.
    Q_INVOKABLE void start(const QVariant& request);
    // A button of the strip by name: the shared controls' actions.
    Q_INVOKABLE bool trigger(const QString& name) { return m_controls->trigger(name); }
    void start(MoviePlayerRequestPtr request);

    QCoro::Task<void> initializePlayer();
    // Opens the movie: the page's first open, every automatic reconnect and Retry.
    QCoro::Task<void> playMovie();
    QCoro::Task<void> saveProgress();

    // "movie:" and the stream id.
    QString trackPreferenceKey() const;

signals:
    void requestChanged();

private:
    // Where an open starts playing, in whole seconds; 0: from the beginning.
    qint64 resumeTarget(qint64 storedProgress) const;
    QCoro::Task<void> seekToSavedProgress(qint64 savedSeconds);
    QList<PlayerInfoRow> infoRows() const;
    // Still open; call only once a guard showed the controller alive, never through a dead `this`.
    bool shown() const;

    const AppServices m_services;
    std::unique_ptr<PlayerControls> m_controls;
    std::unique_ptr<PlayerOverlay> m_overlay; // over the controls: goes before them
    std::shared_ptr<AppDatabase> m_database;
    MoviePlayerRequestPtr m_request;
    RequestCounter m_playRequests;
    int m_opens = 0; // opens begun; every one after the first resumes where playback was
};
