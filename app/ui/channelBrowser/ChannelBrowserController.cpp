/*
 * Runs the life of a channel browser screen around steps that each subclass supplies. start opens
 * the database, builds the preview hand-over, starts the guide and the clock, and then begins the
 * first load; end stops them again and closes the database last. Before start there is no preview,
 * so the queries and actions that go through m_handOver fall back to null, false or doing nothing.
 * The selection and the search text live here and are pushed into the subclass's channel list.
 */
#include "ChannelBrowserController.h"

#include "core/database/AppDatabase.h"
#include "core/database/CatalogueDatabases.h"
#include "core/player/MediaEngine.h"
#include "core/player/PreviewController.h"
#include "core/theme/ProviderBranding.h"

using namespace std::chrono_literals;

namespace {

// Counted from start, not aligned to the full minute, so m_now can trail the wall clock by up to
// about a minute.
constexpr auto kClockInterval = 60s;

} // namespace

ChannelBrowserController::ChannelBrowserController(Hooks hooks, Options options, QObject* parent)
    : QObject(parent)
    , m_services(AppServices::current())
    , m_hooks(std::move(hooks))
    , m_options(std::move(options))
    , m_backgroundColor(QColor::fromRgba(m_options.defaultBackground))
    , m_accentColor(QColor::fromRgba(m_options.defaultAccent))
{
    // Hooks left empty get the real player and the system time; the later code calls them
    // unchecked.
    if (!m_hooks.makePlayer)
        m_hooks.makePlayer = [] { return MediaEngine::instance().createStartedPlayer(); };
    if (!m_hooks.now)
        m_hooks.now = [] { return QDateTime::currentDateTime(); };
    // Gives now a usable value before the first tick.
    m_now = m_hooks.now();
    m_clock.setInterval(kClockInterval);
    connect(&m_clock, &QTimer::timeout, this, [this] {
        m_now = m_hooks.now();
        emit nowChanged();
    });
}

ChannelBrowserController::~ChannelBrowserController()
{
    // A browser ends itself while its guide exists; this only covers one that never did.
    if (!m_ended) {
        // endGuide is left out here: the subclass part is already destroyed, so the pure virtual
        // function has no implementation left to call.
        m_ended = true;
        if (m_handOver)
            m_handOver->end();
        m_clock.stop();
        if (m_database)
            m_database->close();
    }
}

void ChannelBrowserController::end()
{
    if (m_ended)
        return;
    // Set before the steps run, so a repeated call, or the base destructor after a subclass has
    // called end, does nothing more.
    m_ended = true;
    if (m_handOver)
        m_handOver->end();
    m_clock.stop();
    endGuide();
    if (m_database)
        m_database->close();
}

MediaPlayer* ChannelBrowserController::previewPlayer() const
{
    return m_preview ? m_preview->player() : nullptr;
}

bool ChannelBrowserController::idle() const
{
    return m_handOver && m_handOver->idle();
}

bool ChannelBrowserController::opening() const
{
    return m_handOver && m_handOver->opening();
}

void ChannelBrowserController::start()
{
    // The open database doubles as the mark of having started. end closes it but keeps the
    // pointer, so a browser that has ended does not start again.
    if (m_database)
        return;
    m_database = m_services.catalogue->open();
    PreviewHandOver::Browser browser = handOverBrowser();
    // Reads the selection at the time of asking, not a copy from the start.
    browser.selectedChannel = [this] { return m_selectedChannel; };
    PreviewHandOver::Options previewOptions = m_options.preview;
    previewOptions.preview.clock = m_hooks.clock;
    m_handOver = new PreviewHandOver(m_hooks.makePlayer(), m_services.streams, m_services.access,
                                     std::move(browser), previewOptions, this);
    m_preview = m_handOver->preview();
    emit previewPlayerChanged();
    connect(m_handOver, &PreviewHandOver::idleChanged, this, &ChannelBrowserController::idleChanged);
    connect(m_handOver, &PreviewHandOver::openingChanged, this, &ChannelBrowserController::openingChanged);
    // The guide comes after m_preview is set, since a subclass may need the preview to build its
    // loader.
    startGuide();
    m_clock.start();
    // The task is not awaited: load runs up to its first suspension, then start returns. It comes
    // last because setStream needs m_preview.
    load();
}

void ChannelBrowserController::setLoading(bool loading, bool failed)
{
    // Both values are written before the one signal that serves both properties.
    m_loading = loading;
    m_loadFailed = failed;
    emit loadingChanged();
}

void ChannelBrowserController::applyTheme(const std::optional<SaveUserItem>& user)
{
    const ProviderBranding branding = ProviderBranding::fromServerDetails(
        user ? user->serverDetails : std::nullopt, m_options.colourPrefix);
    // Each colour falls back on its own, so an account with only one readable colour still gets
    // that one.
    m_backgroundColor = QColor::fromRgba(branding.darkColor.value_or(m_options.defaultBackground));
    m_accentColor = QColor::fromRgba(branding.themeColor.value_or(m_options.defaultAccent));
    m_serverIcon = branding.iconUrl;
    emit themeChanged();
}

void ChannelBrowserController::setSelectedChannel(std::optional<Channel> channel)
{
    // Stored first, because selectedStreamId reads it; no channel yields a null id, which clears
    // the mark in the list. selectionChanged is not emitted here, so the code changing the
    // selection has to do that for the QML properties to refresh.
    m_selectedChannel = std::move(channel);
    channelList().setSelectedStreamId(selectedStreamId());
}

void ChannelBrowserController::setStream(QString host, QString liveStreamType)
{
    m_host = std::move(host);
    m_liveStreamType = std::move(liveStreamType);
    // Uses m_preview without a check, so this may be called only after start has created it.
    m_preview->setStream(m_host, m_liveStreamType);
}

void ChannelBrowserController::setSearchQuery(const QString& query)
{
    // Compares the raw text, while the list compares it trimmed and lower-cased: adding a space
    // updates the property but does not refilter.
    if (query == m_searchQuery)
        return;
    m_searchQuery = query;
    channelList().setQuery(query);
    emit searchQueryChanged();
}

QCoro::Task<void> ChannelBrowserController::openFullScreenPlayer(Channel channel)
{
    // The channel is taken by value so that it lives in the coroutine across the wait, whatever
    // the caller does with its own.
    if (m_handOver)
        co_await m_handOver->openPlayer(std::move(channel));
}

void ChannelBrowserController::setForeground(bool foreground)
{
    if (m_handOver)
        m_handOver->setForeground(foreground);
}

void ChannelBrowserController::pressChannel(int row)
{
    // A row outside the shown list is ignored. The index is a shown row, not a position in the
    // full list.
    if (const std::optional<Channel> channel = channelList().channelAt(row))
        onChannelPressed(*channel);
}

void ChannelBrowserController::openSelected()
{
    if (m_selectedChannel)
        openFullScreenPlayer(*m_selectedChannel);
}
