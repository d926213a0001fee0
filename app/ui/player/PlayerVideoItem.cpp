/*
 * Joins a media player to a child view that draws its picture. The view is created once, for the
 * first window, to suit that window's graphics API. Layout and subtitle settings become engine
 * properties that are sent without waiting, and are sent again when the player changes. The view
 * fetches its core through renderHandle(), while renderContextChanged() and framesRendered() take
 * the news from the drawing side. The visibility of the item and its window decides whether a wake
 * lock is held and whether playback is paused.
 */
#include "PlayerVideoItem.h"

#include "OpenGlVideoView.h"
#include "RenderNotifier.h"
#include "SoftwareVideoView.h"
#include "core/logging/Logging.h"
#include "core/player/MpvPlayer.h"
#include "core/player/MpvViewProperties.h"
#include "core/player/VideoWakeLock.h"

#include <QQuickWindow>

#include <algorithm>

namespace {

// The item does not wait for the engine; a refused property only costs the look it asked for.
QCoro::Task<void> setQuietly(QPointer<MediaPlayer> player, QString name, QString value)
{
    if (!player)
        co_return;
    try {
        // Name and value are coroutine parameters held by value, so they last through this wait
        // and are still there for the log line after a refusal.
        co_await player->setEngineProperty(name, value);
    } catch (const std::exception& error) {
        qCDebug(lcPlayer) << "The engine refused" << name << error.what();
    }
}

} // namespace

PlayerVideoItem::PlayerVideoItem(QQuickItem* parent)
    : QQuickItem(parent)
    , m_notifier(RenderNotifier::create(this))
{
    // The base class joined its parent's window before this object was complete: watch from here on.
    connect(this, &QQuickItem::windowChanged, this, &PlayerVideoItem::watchWindow);
    connect(this, &QQuickItem::visibleChanged, this, &PlayerVideoItem::updateWakeLock);
    watchWindow(window());
}

PlayerVideoItem::~PlayerVideoItem()
{
    // The base class still reports leaving its window after this body: nothing here may hear it.
    disconnect(this, nullptr, this, nullptr);
    // The call above covers only signals this item sends; these two come from the window and need
    // their own handles.
    disconnect(m_windowVisibility);
    disconnect(m_windowState);
    m_wakeLock.reset();
}

void PlayerVideoItem::setPlayer(MediaPlayer* player)
{
    if (m_player == player)
        return;
    // Without this the former player would go on asking for redraws of a view that no longer shows
    // it.
    disconnect(m_handleConnection);
    m_player = player;
    if (auto* engine = qobject_cast<MpvPlayer*>(player)) {
        m_handleConnection = connect(engine, &MpvPlayer::renderHandleChanged, this, &PlayerVideoItem::redraw);
        // Entries of destroyed engines have become null and are dropped. A replaced engine stays
        // listed, because its render context is freed only later, when the view takes over another
        // core, and it must still be told.
        m_engines.removeAll(nullptr);
        if (!m_engines.contains(engine))
            m_engines.append(engine);
    }
    // These settings live in the engine, so a new player has to be sent the current ones. With a
    // null player both calls do nothing.
    applyLayout();
    applySubtitleStyle();
    redraw();
    emit playerChanged();
}

void PlayerVideoItem::setFit(VideoFit::Fit fit)
{
    if (m_fit == fit)
        return;
    m_fit = fit;
    applyLayout();
    emit fitChanged();
}

void PlayerVideoItem::setAspectRatio(qreal ratio)
{
    if (qFuzzyCompare(m_aspectRatio, ratio))
        return;
    m_aspectRatio = ratio;
    applyLayout();
    emit aspectRatioChanged();
}

void PlayerVideoItem::setSubtitleStyle(const SubtitleViewConfiguration& style)
{
    if (m_subtitleStyle == style)
        return;
    m_subtitleStyle = style;
    applySubtitleStyle();
    emit subtitleStyleChanged();
}

void PlayerVideoItem::setSubtitleBottomInset(qreal inset)
{
    inset = std::max<qreal>(0, inset);
    // qFuzzyCompare has a relative tolerance, which shrinks to nothing when one side is 0. Adding
    // 1 to both lets a tiny difference from 0 count as equal.
    if (qFuzzyCompare(m_subtitleBottomInset + 1, inset + 1))
        return;
    m_subtitleBottomInset = inset;
    applySubtitleStyle();
    emit subtitleBottomInsetChanged();
}

std::shared_ptr<MpvHandle> PlayerVideoItem::renderHandle() const
{
    // The cast gives null for no player and for one that is not an MpvPlayer; neither has a core
    // to draw.
    auto* engine = qobject_cast<MpvPlayer*>(m_player.data());
    return engine ? engine->renderHandle() : nullptr;
}

void PlayerVideoItem::redraw()
{
    if (m_view)
        m_view->update();
}

void PlayerVideoItem::createView(QQuickWindow* window)
{
    // Only a window tells for certain which API its scene graph draws with; it is one for the process.
    if (m_view || !window)
        return;
    if (window->rendererInterface()->graphicsApi() == QSGRendererInterface::OpenGL)
        m_view = new OpenGlVideoView(*this, m_notifier);
    else
        m_view = new SoftwareVideoView(*this, m_notifier);
    // The item may have its size already, and geometryChange() passes on only later changes.
    m_view->setSize(size());
}

void PlayerVideoItem::renderContextChanged(const std::weak_ptr<MpvHandle>& handle, bool ready)
{
    // The handle is weak, so the core may be gone by the time the word arrives; then there is no
    // engine state left to update.
    const std::shared_ptr<MpvHandle> core = handle.lock();
    if (!core)
        return;
    // The word may concern a player this item showed before: each player takes only its own core's.
    for (const QPointer<MpvPlayer>& engine : std::as_const(m_engines)) {
        if (engine)
            engine->setRenderContextReady(core.get(), ready);
    }
}

void PlayerVideoItem::framesRendered(int count)
{
    // One signal covers the whole batch: a total of 100 and a count of 3 give 103 and a single
    // notice.
    m_renderedFrames += count;
    emit renderedFramesChanged();
}

void PlayerVideoItem::geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry)
{
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    if (m_view)
        m_view->setSize(newGeometry.size());
    if (newGeometry.height() != oldGeometry.height())
        applySubtitleStyle(); // subtitle sizes are given in view pixels
}

void PlayerVideoItem::watchWindow(QQuickWindow* window)
{
    createView(window);
    // Both links belong to the window just left, which could otherwise still pause the player.
    // Disconnecting a link that was never made does nothing.
    disconnect(m_windowVisibility);
    disconnect(m_windowState);
    if (window) {
        m_windowVisibility =
            connect(window, &QWindow::visibleChanged, this, &PlayerVideoItem::updateWakeLock);
        m_windowState =
            connect(window, &QWindow::visibilityChanged, this, &PlayerVideoItem::onWindowVisibility);
    }
    updateWakeLock();
}

bool PlayerVideoItem::isBackground(QWindow::Visibility visibility)
{
    return visibility == QWindow::Hidden || visibility == QWindow::Minimized;
}

void PlayerVideoItem::onWindowVisibility(QWindow::Visibility visibility)
{
    // Comes before the early return, so the wake lock follows the window even when pausing in the
    // background is off.
    updateWakeLock();
    if (!m_pausesInBackground || !m_player || !isBackground(visibility))
        return;
    const QPointer<MediaPlayer> player = m_player;
    // The player is passed as a parameter, not captured: the lambda object is gone at the end of
    // this statement, while the coroutine may still be waiting and keeps only its parameters.
    [](QPointer<MediaPlayer> paused) -> QCoro::Task<void> {
        try {
            if (paused)
                co_await paused->pause();
        } catch (const std::exception& error) {
            qCDebug(lcPlayer) << "The engine refused to pause:" << error.what();
        }
    }(player);
}

void PlayerVideoItem::applyLayout()
{
    applyProperties(mpvLayoutProperties(m_fit, m_aspectRatio));
}

void PlayerVideoItem::applySubtitleStyle()
{
    // The inset is added to a copy, so the style that was set stays as it is and repeated calls do
    // not add up. A bottom padding of 24 with an inset of 80 sends 104.
    SubtitleViewConfiguration style = m_subtitleStyle;
    style.paddingBottom += m_subtitleBottomInset;
    applyProperties(mpvSubtitleProperties(style, height()));
}

void PlayerVideoItem::applyProperties(const QList<QPair<QString, QString>>& properties)
{
    if (!m_player)
        return;
    // Each property goes out in its own coroutine, so one refusal does not stop the others.
    for (const auto& [name, value] : properties)
        setQuietly(m_player, name, value);
}

void PlayerVideoItem::updateWakeLock()
{
    // A minimised window still reports isVisible() as true, so its visibility is asked as well.
    const bool shown =
        isVisible() && window() && window()->isVisible() && window()->visibility() != QWindow::Minimized;
    // A lock already held is kept, so repeated notices while shown do not take a second one.
    if (shown && !m_wakeLock)
        m_wakeLock = std::make_unique<VideoWakeLock>();
    else if (!shown)
        m_wakeLock.reset();
}
