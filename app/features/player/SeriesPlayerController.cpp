#include "SeriesPlayerController.h"

#include "PlayerPageEnvironment.h"

#include "PlayerControlTexts.h"
#include "core/database/AppDatabase.h"
#include "core/database/CatalogueDatabases.h"
#include "core/localization/AppStrings.h"

#include <QPointer>

namespace {

QString text(const char* key)
{
    return AppStrings::of()._text(QString::fromLatin1(key));
}

} // namespace

SeriesPlayerController::SeriesPlayerController(QObject* parent)
    : SeriesPlayerController(appPlayerEnvironment(), {}, parent)
{
}

SeriesPlayerController::SeriesPlayerController(PlayerControlsEnvironment environment,
                                               SeriesPlayerSessionHooks hooks, QObject* parent)
    : QObject(parent)
    , m_services(AppServices::current())
    , m_clock(environment.clock)
    , m_controls(std::make_unique<PlayerControls>(PlayerControlsVariant::series(), std::move(environment)))
    , m_hooks(std::move(hooks))
{
}

SeriesPlayerController::~SeriesPlayerController()
{
    if (m_session)
        m_session->close();
    m_controls->close(); // starts the last save before the database closes
    if (m_database)
        m_database->close();
}

void SeriesPlayerController::start(const QVariant& request)
{
    start(playerRequestFrom<SeriesPlayerRequest>(request));
}

QCoro::Task<void> SeriesPlayerController::start(SeriesPlayerRequestPtr request)
{
    if (m_session || !request)
        co_return;
    PlayerControls* controls = m_controls.get();
    SeriesPlayerSessionHooks hooks = m_hooks;
    static_cast<PlayerSessionHooks&>(hooks) = PlayerSessionHooks::overControls(*controls, m_clock);
    hooks.streams = m_services.streams;
    hooks.preferences = m_services.preferences;
    hooks.access = m_services.access;
    if (!hooks.markWatched && m_services.catalogue) {
        m_database = m_services.catalogue->open();
        const std::shared_ptr<AppDatabase> database = m_database;
        hooks.markWatched = [database](QString seriesId) {
            return database->setSeriesWatched(SeriesId(seriesId), true);
        };
    }
    m_session = std::make_unique<SeriesPlayerSession>(request, controls->player(), hooks);
    SeriesPlayerSession* session = m_session.get();
    connect(session, &SeriesPlayerSession::controlsWanted, controls, &PlayerControls::showControlsNow);
    // Whatever hides the controls closes the episode panel too.
    connect(controls, &PlayerControls::changed, session, [controls, session] {
        if (!controls->showControls())
            session->setShowEpisodePanel(false);
    });
    controls->setMediaKey(session->trackPreferenceKey());
    const QPointer<SeriesPlayerSession> guardedSession(session);
    controls->setHooks(PlayerControlsHooks{
        .reopen = [session] { return session->playCurrentEpisode(true); },
        .saveProgress = [guardedSession]() -> QCoro::Task<void> {
            if (guardedSession)
                co_await guardedSession->saveProgress();
        },
        .previousItem = [session] { session->playPreviousEpisode(); },
        .nextItem = [session] { session->playNextEpisode(); },
        .infoTitle = [] { return text("episode_info"); },
        .infoRows = [this] { return infoRows(); },
    });
    emit sessionChanged();
    controls->start();
    const QPointer<SeriesPlayerController> self(this);
    const bool loaded = co_await controls->loadSettings();
    if (!loaded || !self)
        co_return;
    co_await session->start();
}

bool SeriesPlayerController::trigger(const QString& name)
{
    const bool own = name == QLatin1String("episodes") || name == QLatin1String("autoNext");
    if (!own)
        return m_controls->trigger(name);
    if (!m_session)
        return false;
    if (name == QLatin1String("episodes"))
        m_session->toggleEpisodePanel();
    else
        m_session->toggleAutoPlayNext();
    return true;
}

QList<PlayerInfoRow> SeriesPlayerController::infoRows() const
{
    const SeriesPlayerSession* session = m_session.get();
    const MediaPlayerState& state = m_controls->player()->state();
    auto count = [&state](TrackType type) { return QString::number(playerTrackCount(state.tracks(type))); };
    return {{text("series"), session->seriesName()},
            {text("episode"), session->episodeTitle()},
            {text("season"), session->episodeSeason()},
            {text("progress"), formatPlayerInfoDuration(session->position())},
            {text("duration"), formatPlayerInfoDuration(session->duration())},
            {text("quality"), AppStrings::of().localizedQualityValue(session->qualityLabel())},
            {text("fps"), session->fpsLabel()},
            {text("audio_tracks"), count(TrackType::audio)},
            {text("subtitle_tracks"), count(TrackType::subtitle)},
            {text("video_tracks"), count(TrackType::video)}};
}
