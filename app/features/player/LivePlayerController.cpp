#include "LivePlayerController.h"

#include "PlayerPageEnvironment.h"

#include "core/database/AppDatabase.h"
#include "core/database/CatalogueDatabases.h"
#include "core/localization/AppStrings.h"

#include <QPointer>
#include <QVariantMap>

namespace {

QString text(const char* key)
{
    return AppStrings::of()._text(QString::fromLatin1(key));
}

} // namespace

LivePlayerController::LivePlayerController(QObject* parent)
    : LivePlayerController(appPlayerEnvironment(), {}, parent)
{
}

LivePlayerController::LivePlayerController(PlayerControlsEnvironment environment,
                                           LivePlayerSessionHooks hooks, QObject* parent)
    : QObject(parent)
    , m_services(AppServices::current())
    , m_clock(environment.clock)
    , m_controls(std::make_unique<PlayerControls>(PlayerControlsVariant::live(), std::move(environment)))
    , m_hooks(std::move(hooks))
{
}

LivePlayerController::~LivePlayerController()
{
    if (m_session)
        m_session->close();
    m_controls->close();
    if (m_database)
        m_database->close();
}

void LivePlayerController::start(const QVariant& request)
{
    start(playerRequestFrom<LivePlayerRequest>(request));
}

QCoro::Task<void> LivePlayerController::start(LivePlayerRequestPtr request)
{
    if (m_session || !request)
        co_return;
    PlayerControls* controls = m_controls.get();
    LivePlayerSessionHooks hooks = m_hooks;
    static_cast<PlayerSessionHooks&>(hooks) = PlayerSessionHooks::overControls(*controls, m_clock);
    hooks.streams = m_services.streams;
    hooks.preferences = m_services.preferences;
    hooks.access = m_services.access;
    if (!hooks.readFavourite && m_services.catalogue) {
        m_database = m_services.catalogue->open();
        const std::shared_ptr<AppDatabase> database = m_database;
        hooks.readFavourite = [database](QString streamId) { return database->isChannelFavourite(streamId); };
        hooks.writeFavourite = [database](QString streamId, bool favourite) {
            return database->setChannelFavourite(StreamId(streamId), favourite);
        };
    }
    m_session = std::make_unique<LivePlayerSession>(request, controls->player(), hooks);
    LivePlayerSession* session = m_session.get();
    connect(session, &LivePlayerSession::controlsWanted, controls, &PlayerControls::showControlsNow);
    // A tap that hides the overlay closes the channel panel; the auto-hide leaves it for the overlay's
    // return.
    connect(controls, &PlayerControls::hiddenByTap, session,
            [session] { session->setShowChannelPanel(false); });
    connect(session, &LivePlayerSession::channelChanged, this,
            [controls, session] { controls->setMediaKey(session->trackPreferenceKey()); });
    controls->setMediaKey(session->trackPreferenceKey());
    controls->setHooks(PlayerControlsHooks{
        .reopen = [session] { return session->playChannel(false); },
        .previousItem = [session] { session->playPreviousChannel(); },
        .nextItem = [session] { session->playNextChannel(); },
        .infoTitle = [] { return text("stream_info"); },
        .infoRows = [this] { return infoRows(); },
        // The session filters the engine's errors (while opening, 750 ms after an open, once per request).
        .engineErrorCounts = [] { return false; },
    });
    emit sessionChanged();
    controls->start();
    const QPointer<LivePlayerController> self(this);
    const bool loaded = co_await controls->loadSettings();
    if (!loaded || !self)
        co_return;
    co_await session->start();
}

bool LivePlayerController::trigger(const QString& name)
{
    if (name == QLatin1String("channels")) {
        if (!m_session)
            return false;
        m_session->toggleChannelPanel();
        return true;
    }
    return m_controls->trigger(name);
}

QVariantList LivePlayerController::channelRows() const
{
    QVariantList rows;
    if (!m_session)
        return rows;
    for (const Channel& channel : m_session->channels())
        rows.append(QVariantMap{{QStringLiteral("name"), channel.name},
                                {QStringLiteral("logo"), channel.streamIcon}});
    return rows;
}

QList<PlayerInfoRow> LivePlayerController::infoRows() const
{
    const LivePlayerSession* session = m_session.get();
    const MediaPlayerState& state = m_controls->player()->state();
    const AppStrings strings = AppStrings::of();
    auto count = [&state](TrackType type) { return QString::number(playerTrackCount(state.tracks(type))); };
    return {{text("channel"), session->channelName()},
            {text("stream_id"), session->streamId()},
            {text("quality"), session->qualityLabel()},
            {text("fps"), session->fpsLabel()},
            {text("url_type"), session->urlType()},
            {text("video_tracks"), count(TrackType::video)},
            {text("audio_tracks"), count(TrackType::audio)},
            {text("subtitle_tracks"), count(TrackType::subtitle)},
            {text("playing"), strings.localizedBool(state.playing)},
            {text("buffering"), strings.localizedBool(state.buffering)}};
}
