#include "ReplayController.h"

#include "ReplayGuideLoader.h"

#include "core/async/RequestGuard.h"
#include "core/database/AppDatabase.h"
#include "core/database/CatalogueDatabases.h"
#include "core/errors/ErrorTypeName.h"
#include "core/localization/AppStrings.h"
#include "core/logging/Logging.h"
#include "core/player/MediaEngine.h"
#include "core/player/PlayerRequests.h"
#include "core/player/PlayerSettingsService.h"
#include "core/player/PreviewController.h"
#include "core/player/PreviewHandOver.h"
#include "core/player/StreamLinks.h"
#include "core/session/AccountAccess.h"
#include "core/session/AccountStore.h"
#include "core/theme/ProviderBranding.h"

using namespace std::chrono_literals;

namespace {

constexpr auto kClockInterval = 60s;
constexpr qint64 kArchived = 1;

bool hasReplay(const Channel& channel)
{
    return channel.tvArchive == kArchived;
}

} // namespace

ReplayController::ReplayController(QObject* parent)
    : ReplayController(Hooks{}, parent)
{
}

ReplayController::ReplayController(Hooks hooks, QObject* parent)
    : QObject(parent)
    , m_services(AppServices::current())
    , m_hooks(std::move(hooks))
{
    if (!m_hooks.makePlayer)
        m_hooks.makePlayer = [] { return MediaEngine::instance().createStartedPlayer(); };
    if (!m_hooks.now)
        m_hooks.now = [] { return QDateTime::currentDateTime(); };
    m_now = m_hooks.now();
    m_clock.setInterval(kClockInterval);
    connect(&m_clock, &QTimer::timeout, this, [this] {
        m_now = m_hooks.now();
        emit nowChanged();
    });
}

ReplayController::~ReplayController()
{
    m_ended = true;
    if (m_handOver)
        m_handOver->end();
    m_clock.stop();
    if (m_guide)
        m_guide->end();
    if (m_database)
        m_database->close();
}

MediaPlayer* ReplayController::previewPlayer() const
{
    return m_preview ? m_preview->player() : nullptr;
}

bool ReplayController::openingPlayer() const
{
    return m_handOver && m_handOver->opening();
}

bool ReplayController::idle() const
{
    return m_handOver && m_handOver->idle();
}

QString ReplayController::selectedCategoryName() const
{
    if (!m_selectedChannel)
        return {};
    return m_selectedChannel->categoryName.isEmpty() ? AppStrings::of().noCategory()
                                                     : m_selectedChannel->categoryName;
}

QString ReplayController::selectedProgrammeTitle() const
{
    const QList<ReplayProgram> shown =
        m_guide ? m_guide->shown().value(selectedStreamId()) : QList<ReplayProgram>();
    return shown.isEmpty() ? QString() : shown.first().title;
}

QString ReplayController::selectedProgrammeTimeRange() const
{
    const QList<ReplayProgram> shown =
        m_guide ? m_guide->shown().value(selectedStreamId()) : QList<ReplayProgram>();
    return shown.isEmpty() ? QString() : shown.first().timeRange();
}

double ReplayController::currentTimeFraction() const
{
    return ReplayGuide::currentTimeFraction(m_now);
}

void ReplayController::start()
{
    if (m_database)
        return;
    m_database = m_services.catalogue->open();
    const QPointer<ReplayController> self(this);
    // The guide stays as it was across the player: it is neither voided nor asked again.
    PreviewHandOver::Browser browser;
    browser.selectedChannel = [this] { return m_selectedChannel; };
    browser.cancelGuide = [this] { m_guide->cancel(); };
    browser.loadGuide = [this](const QString& streamId, bool debounce) {
        m_guide->loadForChannel(streamId, debounce);
    };
    browser.playerRequest = [this](const Channel& channel) { return playerRequest(channel); };
    PreviewHandOver::Options previewOptions;
    previewOptions.preview.clock = m_hooks.clock;
    previewOptions.preview.stopOnPlayerError = false;
    previewOptions.preview.logOutcome = false;
    previewOptions.voidPreviewsFirst = true;
    previewOptions.logHandOver = false;
    m_handOver = new PreviewHandOver(m_hooks.makePlayer(), m_services.streams, m_services.access,
                                     std::move(browser), previewOptions, this);
    m_preview = m_handOver->preview();
    emit previewPlayerChanged();
    connect(m_handOver, &PreviewHandOver::openingChanged, this, &ReplayController::openingPlayerChanged);
    ReplayGuideLoader::Options guideOptions;
    guideOptions.clock = m_hooks.clock;
    m_guide = new ReplayGuideLoader(
        m_services.xtream, [self] { return self ? self->selectedStreamId() : QString(); }, guideOptions,
        this);
    connect(m_guide, &ReplayGuideLoader::changed, this, [this] {
        m_channels.setGuide(m_guide->shown(), m_guide->loadingMarks());
        emit guideChanged();
    });
    m_clock.start();
    loadReplayChannels();
}

void ReplayController::setLoading(bool loading, bool failed)
{
    m_loading = loading;
    m_loadFailed = failed;
    emit loadingChanged();
}

void ReplayController::applyTheme(const std::optional<SaveUserItem>& user)
{
    const ProviderBranding branding = ProviderBranding::fromServerDetails(
        user ? user->serverDetails : std::nullopt, ThemeColours::ColourPrefix::EveryHashOrHex);
    if (branding.themeColor)
        m_accentColor = QColor::fromRgba(*branding.themeColor);
    if (branding.darkColor)
        m_backgroundColor = QColor::fromRgba(*branding.darkColor);
    emit themeChanged();
}

QCoro::Task<void> ReplayController::loadReplayChannels()
{
    const RequestGuard guard(this);
    const std::shared_ptr<AppDatabase> database = m_database;
    const std::shared_ptr<const AccountStore> accounts = m_services.accounts;
    const std::shared_ptr<const StreamLinks> streams = m_services.streams;
    setLoading(true);

    // Only the provider's look and address are wanted for the list: waiting for the credential store
    // (a locked keyring) would keep it spinning. The password is asked for after the list is shown.
    QList<Channel> stored;
    std::optional<SaveUserItem> user;
    std::optional<UserDataModel> userData;
    QString host;
    bool failed = false;
    try {
        stored = co_await database->getAllChannels();
        user = co_await accounts->getCurrentUserWithoutPassword();
        userData = co_await accounts->getUserData();
        host = co_await streams->playerHost(StreamLinks::HostRule::ActiveHostThenPlayerApiThenDnsUrl);
    } catch (...) {
        // Left open by the screen's description: the spinner ends with a message and Retry.
        failed = true;
        qCWarning(lcDatabase).noquote()
            << "Reading the replay channels failed:" << errorTypeName(std::current_exception());
    }
    if (!guard || m_ended)
        co_return;
    if (failed) {
        setLoading(false, true);
        co_return;
    }
    // Named first: a conditional temporary inside a co_await expression is destroyed twice by GCC 12.
    const QStringList allowedFormats = userData ? userData->userInfo.allowedOutputFormats : QStringList();
    const PlayerSettingsService settings;
    const QString type = co_await settings.getLiveStreamType(allowedFormats);
    if (!guard || m_ended)
        co_return;

    QList<Channel> replayChannels;
    for (const Channel& channel : stored) {
        if (hasReplay(channel))
            replayChannels.append(channel);
    }
    m_replayChannels = std::move(replayChannels);
    m_host = host;
    m_liveStreamType = type;
    m_preview->setStream(m_host, m_liveStreamType);
    m_guide->setSource(m_host, false);
    applyTheme(user);
    rebuildList();
    setSelection(m_replayChannels.isEmpty() ? std::nullopt
                                            : std::optional<Channel>(m_replayChannels.first()));
    m_guide->clearShown();
    setLoading(false);

    bool loginComplete = false;
    try {
        loginComplete = co_await streams->canPlay(host);
    } catch (...) {
        qCWarning(lcDatabase).noquote()
            << "Reading the replay account failed:" << errorTypeName(std::current_exception());
    }
    if (!guard || m_ended)
        co_return;
    m_guide->setSource(m_host, loginComplete);
    if (m_selectedChannel) {
        m_guide->loadForChannel(m_selectedChannel->streamId);
        co_await m_preview->play(*m_selectedChannel);
    }
}

QList<Channel> ReplayController::filteredReplayChannels() const
{
    const QString query = m_searchQuery.trimmed().toLower();
    if (query.isEmpty())
        return m_replayChannels;
    QList<Channel> filtered;
    for (const Channel& channel : m_replayChannels) {
        if (channel.name.toLower().contains(query))
            filtered.append(channel);
    }
    return filtered;
}

void ReplayController::rebuildList()
{
    m_channels.setChannels(filteredReplayChannels());
}

void ReplayController::setSelection(std::optional<Channel> channel)
{
    m_selectedChannel = std::move(channel);
    m_channels.setSelectedStreamId(selectedStreamId());
    emit selectionChanged();
    emit guideChanged();
}

QCoro::Task<void> ReplayController::selectChannel(Channel channel)
{
    if (m_selectedChannel && m_selectedChannel->streamId == channel.streamId) {
        co_await openReplayPlayer(channel);
        co_return;
    }
    setSelection(channel);
    m_preview->play(channel, true);
    m_guide->loadForChannel(channel.streamId, true);
}

QCoro::Task<void> ReplayController::openReplayPlayer(Channel channel)
{
    if (m_handOver)
        co_await m_handOver->openPlayer(std::move(channel));
}

std::shared_ptr<LivePlayerRequest> ReplayController::playerRequest(const Channel& channel) const
{
    auto request = std::make_shared<LivePlayerRequest>();
    request->channel = channel;
    request->host = m_host;
    request->channels = filteredReplayChannels();
    request->initialIndex = playerStartIndex(request->channels, channel.streamId, 0);
    request->categoryTitle = AppStrings::of().replay();
    request->streamType = m_liveStreamType;
    return request;
}

void ReplayController::setForeground(bool foreground)
{
    if (m_handOver)
        m_handOver->setForeground(foreground);
}

void ReplayController::pressChannel(int row)
{
    if (const std::optional<Channel> channel = m_channels.channelAt(row))
        selectChannel(*channel);
}

void ReplayController::openSelected()
{
    if (m_selectedChannel)
        openReplayPlayer(*m_selectedChannel);
}

void ReplayController::retry()
{
    if (m_loadFailed)
        loadReplayChannels();
}

void ReplayController::setSearchQuery(const QString& query)
{
    if (query == m_searchQuery)
        return;
    m_searchQuery = query;
    rebuildList();
    emit searchQueryChanged();
}
