/*
 * Loads the stored channels, keeps those with an archive and drives the selection, its preview and
 * its programme guide. Loading shows the list first and checks the login afterwards, then starts
 * the guide and preview for whatever is selected by then. Guide changes flow from the loader into
 * the channel model and on to the selected-programme properties. A first press on a channel
 * selects it and a second opens the player with a request built from the filtered list. Coroutines
 * test the guard and the ended flag after suspending, before they use members again.
 */
#include "ReplayController.h"

#include "ReplayGuideLoader.h"

#include "core/async/RequestGuard.h"
#include "core/database/AppDatabase.h"
#include "core/database/CatalogueDatabases.h"
#include "core/errors/ErrorTypeName.h"
#include "core/localization/AppStrings.h"
#include "core/logging/Logging.h"
#include "core/player/PlayerRequests.h"
#include "core/player/PlayerSettingsService.h"
#include "core/player/PreviewController.h"
#include "core/player/PreviewHandOver.h"
#include "core/player/StreamLinks.h"
#include "core/session/AccountAccess.h"
#include "core/session/AccountStore.h"

namespace {

constexpr qint64 kArchived = 1;

// Only the exact value 1 counts as an archive; anything else leaves the channel out of the list.
bool hasReplay(const Channel& channel)
{
    return channel.tvArchive == kArchived;
}

ChannelBrowserController::Options replayOptions()
{
    ChannelBrowserController::Options options;
    options.defaultBackground = ReplayController::kDefaultBackground;
    options.defaultAccent = ReplayController::kDefaultAccent;
    options.colourPrefix = ThemeColours::ColourPrefix::EveryHashOrHex;
    options.preview.preview.stopOnPlayerError = false;
    options.preview.preview.logOutcome = false;
    options.preview.voidPreviewsFirst = true;
    options.preview.logHandOver = false;
    return options;
}

} // namespace

ReplayController::ReplayController(QObject* parent)
    : ReplayController(Hooks{}, parent)
{
}

ReplayController::ReplayController(Hooks hooks, QObject* parent)
    : ChannelBrowserController(std::move(hooks), replayOptions(), parent)
{
    connect(this, &ChannelBrowserController::openingChanged, this, &ReplayController::openingPlayerChanged);
}

// Ending has to start here: once the base destructor runs, virtual calls no longer reach this
// class's endGuide().
ReplayController::~ReplayController()
{
    end();
}

QString ReplayController::selectedCategoryName() const
{
    if (!selectedChannel())
        return {};
    return selectedChannel()->categoryName.isEmpty() ? AppStrings::of().noCategory()
                                                     : selectedChannel()->categoryName;
}

QString ReplayController::selectedProgrammeTitle() const
{
    // The loader exists only after startGuide(), so until then the title is empty, as it is for a
    // channel with no programmes.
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
    return ReplayGuide::currentTimeFraction(now());
}

PreviewHandOver::Browser ReplayController::handOverBrowser()
{
    // The guide stays as it was across the player: it is neither voided nor asked again.
    PreviewHandOver::Browser browser;
    // These callbacks use the loader without a null test, so startGuide() must have run before any
    // of them is called.
    browser.cancelGuide = [this] { m_guide->cancel(); };
    browser.loadGuide = [this](const QString& streamId, bool debounce) {
        m_guide->loadForChannel(streamId, debounce);
    };
    browser.playerRequest = [this](const Channel& channel) { return playerRequest(channel); };
    return browser;
}

void ReplayController::startGuide()
{
    // The loader is a child and is deleted in the QObject destructor, after this class's members
    // are gone. The QPointer is null by then, so a late question about the selection gets an empty
    // id.
    const QPointer<ReplayController> self(this);
    ReplayGuideLoader::Options guideOptions;
    guideOptions.clock = m_hooks.clock;
    m_guide = new ReplayGuideLoader(
        m_services.xtream, [self] { return self ? self->selectedStreamId() : QString(); }, guideOptions,
        this);
    // Each change hands the model the complete guide and marks; the signal then refreshes the
    // selected title and time range, which read the loader directly.
    connect(m_guide, &ReplayGuideLoader::changed, this, [this] {
        m_channels.setGuide(m_guide->shown(), m_guide->loadingMarks());
        emit guideChanged();
    });
}

void ReplayController::endGuide()
{
    if (m_guide)
        m_guide->end();
}

QCoro::Task<void> ReplayController::loadReplayChannels()
{
    const RequestGuard guard(this);
    // Local shared pointers keep the database and services alive across the suspensions, even if
    // the controller goes away meanwhile.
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
    // Nothing on the controller may be written before this test, which is why the handler above
    // only sets a flag and a failed load is reported below.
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

    QList<Channel> archived;
    for (const Channel& channel : stored) {
        if (hasReplay(channel))
            archived.append(channel);
    }
    setStream(host, type);
    // The login is not checked yet, so the loader is told it is incomplete; the second setSource()
    // call below passes the real answer.
    m_guide->setSource(m_host, false);
    applyTheme(user);
    m_channels.setChannels(std::move(archived));
    // The model must already hold the channels, because the first one is read back from it. An
    // empty list clears the selection.
    setSelection(replayChannels().isEmpty() ? std::nullopt
                                            : std::optional<Channel>(replayChannels().first()));
    m_guide->clearShown();
    setLoading(false);

    // Stays false if the check throws, so a failed check counts as an incomplete login and the
    // list remains usable.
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
    // Read again after the wait, since the user may have pressed another channel while the login
    // was being checked.
    if (const std::optional<Channel> selected = selectedChannel()) {
        m_guide->loadForChannel(selected->streamId);
        co_await m_preview->play(*selected);
    }
}

void ReplayController::setSelection(std::optional<Channel> channel)
{
    setSelectedChannel(std::move(channel));
    emit selectionChanged();
    // The programme title and time range depend on the selected id but notify through
    // guideChanged, so a new selection has to emit both signals.
    emit guideChanged();
}

QCoro::Task<void> ReplayController::selectChannel(Channel channel)
{
    // The stream id decides what counts as a second press, so a refreshed copy of the same channel
    // still opens the player.
    if (selectedChannel() && selectedChannel()->streamId == channel.streamId) {
        co_await openReplayPlayer(channel);
        co_return;
    }
    setSelection(channel);
    // The preview is not awaited, so the guide request goes out at once beside it. That request is
    // debounced, unlike the one made after loading.
    m_preview->play(channel, true);
    m_guide->loadForChannel(channel.streamId, true);
}

std::shared_ptr<LivePlayerRequest> ReplayController::playerRequest(const Channel& channel) const
{
    auto request = std::make_shared<LivePlayerRequest>();
    request->channel = channel;
    request->host = m_host;
    // The player receives the channels under the current name filter, so the start index is looked
    // up in that same list and not in the full one.
    request->channels = filteredReplayChannels();
    request->initialIndex = playerStartIndex(request->channels, channel.streamId, 0);
    request->categoryTitle = AppStrings::of().replay();
    request->streamType = m_liveStreamType;
    return request;
}

void ReplayController::retry()
{
    // Does nothing unless the last load failed, so a stray press cannot start a second load over a
    // good list.
    if (loadFailed())
        loadReplayChannels();
}
