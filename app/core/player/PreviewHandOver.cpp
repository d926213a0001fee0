/*
 * Decides when a browser's preview may play. Two flags, m_idle and m_opening, make up held(),
 * which the preview asks before it acts on a request. setForeground drives the first; openPlayer
 * keeps the second set from the login check until the full-screen page has closed, then restarts
 * the preview. Because the browser can go away during any wait, openPlayer tests its guard and
 * m_ended after each one before touching members.
 */
#include "PreviewHandOver.h"

#include "StreamLinks.h"
#include "core/async/RequestGuard.h"
#include "core/localization/AppStrings.h"
#include "core/logging/Logging.h"
#include "core/navigation/Navigator.h"
#include "core/navigation/Pages.h"
#include "core/notices/NoticeHost.h"
#include "core/session/AccountAccess.h"

#include <QPointer>

using namespace std::chrono_literals;

namespace {

constexpr auto kHandOverPause = 300ms;

} // namespace

PreviewHandOver::PreviewHandOver(std::unique_ptr<MediaPlayer> player,
                                 std::shared_ptr<const StreamLinks> streams, AccountAccess* access,
                                 Browser browser, Options options, QObject* parent)
    : QObject(parent)
    , m_streams(std::move(streams))
    , m_access(access)
    , m_browser(std::move(browser))
    , m_options(std::move(options))
{
    const QPointer<PreviewHandOver> self(this);
    const auto selectedStreamId = [self] {
        const std::optional<Channel> selected = self ? self->m_browser.selectedChannel() : std::nullopt;
        return selected ? selected->streamId : QString();
    };
    m_preview = new PreviewController(std::move(player), m_streams, m_access,
                                      {[self] { return !self || self->held(); }, selectedStreamId},
                                      m_options.preview, this);
}

void PreviewHandOver::setOpening(bool opening)
{
    m_opening = opening;
    emit openingChanged();
}

void PreviewHandOver::setForeground(bool foreground)
{
    if (foreground == !m_idle)
        return;
    m_idle = !foreground;
    emit idleChanged();
    if (m_idle) {
        m_browser.cancelGuide();
        // Voiding comes first, so waiting requests drop out and the stop has only the running open
        // to wait for.
        m_preview->voidRequests();
        m_preview->stopAfterPending();
        return;
    }
    const std::optional<Channel> selected = m_browser.selectedChannel();
    // While the player is opening or open the preview stays off; openPlayer restarts it
    // afterwards.
    if (!m_opening && selected) {
        m_browser.loadGuide(selected->streamId, true);
        m_preview->play(*selected, true);
    }
}

QCoro::Task<void> PreviewHandOver::openPlayer(Channel channel)
{
    if (!m_access->ensurePlayback() || m_opening)
        co_return;
    const RequestGuard guard(this);
    // Set before the first wait, so a second call cannot pass the test above while the login is
    // read.
    setOpening(true);
    if (m_options.voidPreviewsFirst)
        m_preview->voidRequests();
    const std::shared_ptr<const StreamLinks> streams = m_streams;
    const StreamLinks::Readiness readiness = co_await streams->readiness(m_preview->host());
    if (readiness != StreamLinks::Readiness::ready) {
        if (!guard || m_ended)
            co_return;
        NoticeHost::instance().show(StreamLinks::refusalText(readiness));
        setOpening(false);
        co_return;
    }
    if (!guard || m_ended)
        co_return;
    if (m_options.logHandOver)
        qCDebug(lcUi).noquote() << "Open full screen player for:" << channel.name;
    // Left until here so that a refused login does not void a request still in its debounce; it
    // can go on if its sleep ends after m_opening is cleared.
    if (!m_options.voidPreviewsFirst)
        m_preview->voidRequests();
    if (m_browser.handingOver)
        m_browser.handingOver();
    co_await m_preview->stopAfterPending();
    if (!guard || m_ended)
        co_return;
    co_await m_options.preview.clock->sleep(kHandOverPause);
    if (!guard || m_ended)
        co_return;

    // The wait lasts until the page closes, and m_opening holds the preview back throughout.
    co_await Navigator::instance().push(
        Pages::livePlayer(), playerPageProperties<LivePlayerRequest>(m_browser.playerRequest(channel)));
    if (!guard || m_ended)
        co_return;
    // Cleared before the play below, which held() would otherwise refuse.
    setOpening(false);
    // Read again, because the selection may no longer be the channel that was opened.
    const std::optional<Channel> selected = m_browser.selectedChannel();
    const bool resumes = selected && !m_idle;
    if (m_browser.playerClosed)
        m_browser.playerClosed(resumes);
    if (resumes)
        co_await m_preview->play(*selected);
}

int playerStartIndex(const QList<Channel>& channels, const QString& streamId, int missing)
{
    for (int i = 0; i < channels.size(); ++i) {
        if (channels.at(i).streamId == streamId)
            return i;
    }
    // An empty list ends here too.
    return missing;
}
