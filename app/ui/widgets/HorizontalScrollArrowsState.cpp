/*
 * Reads a list's scroll geometry by property name and turns it into two button flags and an
 * animated contentX. Change signals reach requestUpdate, which waits for one swapped frame before
 * runUpdate recomputes the flags, so a burst of changes costs one computation. A press goes
 * through scroll, which relies on the flags of the last runUpdate but reads the geometry afresh.
 * Until setList has given it a list that is in a window, requests and presses do nothing.
 */
#include "HorizontalScrollArrowsState.h"

#include "core/localization/BilingualText.h"

#include <QEasingCurve>
#include <QMetaMethod>
#include <QQuickWindow>

using namespace HorizontalScrollRule;

namespace {

// The list's properties whose change can move the ends or the offset.
constexpr const char* kWatchedProperties[] = {
    "contentX", "contentWidth", "originX", "width", "leftMargin", "rightMargin", "effectiveLayoutDirection"};

} // namespace

HorizontalScrollArrowsState::HorizontalScrollArrowsState(QObject* parent)
    : QObject(parent)
{
    m_step.setPropertyName("contentX");
    m_step.setDuration(kStepDurationMs);
    m_step.setEasingCurve(QEasingCurve::OutCubic);
    connect(&appLanguageNotifier(), &AppLanguageNotifier::codeChanged, this,
            &HorizontalScrollArrowsState::labelsChanged);
}

void HorizontalScrollArrowsState::setList(QQuickItem* list)
{
    if (m_list == list)
        return;
    // Stopped first, because QPropertyAnimation refuses a new target while it runs.
    m_step.stop();
    if (m_list) {
        disconnect(m_list, nullptr, this, nullptr);
        // The movementStarted connection has m_step as its receiver, so disconnecting from this
        // alone would leave it in place.
        disconnect(m_list, nullptr, &m_step, nullptr);
    }
    m_list = list;
    m_step.setTargetObject(list);
    if (list)
        watch(list);
    emit listChanged();
    requestUpdate();
}

void HorizontalScrollArrowsState::watch(QQuickItem* list)
{
    const QMetaObject* meta = list->metaObject();
    // requestUpdate is Q_INVOKABLE rather than a slot, so indexOfMethod finds it where indexOfSlot
    // would not.
    const QMetaMethod update = staticMetaObject.method(staticMetaObject.indexOfMethod("requestUpdate()"));
    for (const char* name : kWatchedProperties) {
        const QMetaProperty property = meta->property(meta->indexOfProperty(name));
        if (property.isValid() && property.hasNotifySignal())
            connect(list, property.notifySignal(), this, update);
    }
    // A press in progress gives way to the user's own drag or flick.
    const int movementStarted = meta->indexOfSignal("movementStarted()");
    if (movementStarted >= 0)
        connect(list, meta->method(movementStarted), &m_step,
                QAbstractAnimation::staticMetaObject.method(
                    QAbstractAnimation::staticMetaObject.indexOfSlot("stop()")));
    connect(list, &QQuickItem::windowChanged, this, [this] {
        // A queued update waits for a frame of the window the list has left.
        disconnect(m_frameConnection);
        // Cleared before asking again, or requestUpdate would return early and wait for a frame
        // that no longer reaches it.
        setUpdateScheduled(false);
        requestUpdate();
    });
}

QString HorizontalScrollArrowsState::scrollLeftLabel() const
{
    return englishOrArabic(QStringLiteral("Scroll left"), QStringLiteral("تمرير لليسار"));
}

QString HorizontalScrollArrowsState::scrollRightLabel() const
{
    return englishOrArabic(QStringLiteral("Scroll right"), QStringLiteral("تمرير لليمين"));
}

void HorizontalScrollArrowsState::requestUpdate()
{
    if (m_updateScheduled)
        return;
    QQuickWindow* window = m_list ? m_list->window() : nullptr;
    if (!window)
        return; // not shown: the list's arrival in a window asks again
    // frameSwapped can come from the render thread; the queued connection brings runUpdate to this
    // object's thread, and the single shot ends it after one frame.
    m_frameConnection =
        connect(window, &QQuickWindow::frameSwapped, this, &HorizontalScrollArrowsState::runUpdate,
                Qt::ConnectionType(Qt::QueuedConnection | Qt::SingleShotConnection));
    setUpdateScheduled(true);
    // An idle window swaps no frames, so one is asked for.
    window->update();
}

void HorizontalScrollArrowsState::setUpdateScheduled(bool scheduled)
{
    if (m_updateScheduled == scheduled)
        return;
    m_updateScheduled = scheduled;
    emit updateScheduledChanged();
}

void HorizontalScrollArrowsState::runUpdate()
{
    // Cleared before the geometry check, so an early return still lets the next change queue an
    // update.
    setUpdateScheduled(false);
    const auto current = geometry();
    if (!current)
        return;
    const ArrowFlags flags = arrowFlags(axisPosition(*current, rightToLeft()), rightToLeft());
    if (flags == m_flags)
        return;
    m_flags = flags;
    emit enabledChanged();
}

void HorizontalScrollArrowsState::scrollLeft()
{
    scroll(Arrow::Left);
}

void HorizontalScrollArrowsState::scrollRight()
{
    scroll(Arrow::Right);
}

void HorizontalScrollArrowsState::scroll(Arrow arrow)
{
    const auto current = geometry();
    if (!current || !(arrow == Arrow::Left ? m_flags.left : m_flags.right))
        return;
    const bool mirrored = rightToLeft();
    const qreal offset = stepTarget(axisPosition(*current, mirrored), current->width, arrow, mirrored);
    m_step.stop();
    // Starting from the live contentX lets a press during a step continue from where the list is.
    // With a width of 300, a press at offset 100 aims for 340 if the list reaches that far,
    // whatever the interrupted step aimed for.
    m_step.setStartValue(current->contentX);
    m_step.setEndValue(contentXFor(*current, mirrored, offset));
    m_step.start();
}

bool HorizontalScrollArrowsState::rightToLeft() const
{
    // ListView and GridView mirror with the layout; a plain Flickable has no direction and runs left to
    // right.
    const QVariant direction = m_list ? m_list->property("effectiveLayoutDirection") : QVariant();
    return direction.isValid() && direction.toInt() == Qt::RightToLeft;
}

std::optional<FlickableGeometry> HorizontalScrollArrowsState::geometry() const
{
    if (!m_list || !m_list->window())
        return std::nullopt;
    // A property the list lacks reads as 0, because an invalid QVariant converts to 0; only
    // contentX must exist.
    FlickableGeometry geometry;
    geometry.contentX = m_list->property("contentX").toReal();
    geometry.originX = m_list->property("originX").toReal();
    geometry.contentWidth = m_list->property("contentWidth").toReal();
    geometry.width = m_list->width();
    geometry.leftMargin = m_list->property("leftMargin").toReal();
    geometry.rightMargin = m_list->property("rightMargin").toReal();
    // No extent yet: the list has not been laid out.
    if (geometry.width <= 0 || geometry.contentWidth < 0 || !m_list->property("contentX").isValid())
        return std::nullopt;
    return geometry;
}
