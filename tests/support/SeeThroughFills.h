#pragma once

#include <QColor>
#include <QQuickItem>
#include <QQuickWindow>
#include <QStringList>

#include <cmath>

// Without a GPU, Qt's painter splits any see-through fill taller than about 96 device rows across its
// thread pool and waits for it; on a busy machine a scrolled frame then waits for threads the system
// has not scheduled yet. These helpers list the rectangles a view would draw that way.
namespace SeeThroughFills {

// The painter hands a fill of this many rows or more to its threads.
inline constexpr int kThreadedRows = 96;

// The part of `item` the window shows: its box cut by every clipping ancestor and the window.
inline QRectF shownRect(const QQuickItem* item)
{
    QRectF shown = item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
    for (const QQuickItem* above = item->parentItem(); above; above = above->parentItem()) {
        if (above->clip())
            shown &= above->mapRectToScene(QRectF(0, 0, above->width(), above->height()));
    }
    if (const QQuickWindow* window = item->window())
        shown &= QRectF(QPointF(0, 0), window->size());
    return shown;
}

inline qreal shownOpacity(const QQuickItem* item)
{
    qreal opacity = 1;
    for (; item; item = item->parentItem())
        opacity *= item->opacity();
    return opacity;
}

// Whether a Rectangle paints anything see-through: its colour, a gradient, its border or its opacity.
inline bool paintsSeeThrough(const QQuickItem* rectangle)
{
    const QColor color = rectangle->property("color").value<QColor>();
    const bool hasGradient = rectangle->property("gradient").value<QObject*>() != nullptr;
    const QObject* border = rectangle->property("border").value<QObject*>();
    const bool hasBorder = border && border->property("width").toReal() > 0 &&
                           border->property("color").value<QColor>().alpha() > 0;
    const bool seeThroughFill = hasGradient || (color.alpha() > 0 && color.alpha() < 255);
    const bool seeThroughBorder = hasBorder && border->property("color").value<QColor>().alpha() < 255;
    const bool paints = hasGradient || color.alpha() > 0 || hasBorder;
    return seeThroughFill || seeThroughBorder || (paints && shownOpacity(rectangle) < 1);
}

// Every shown Rectangle under `root` that paints a see-through fill over `area` (scene coordinates) taller
// than the threaded limit, described by its object name or its parents' names.
inline QStringList tallOver(QQuickItem* root, const QRectF& area)
{
    QStringList found;
    const auto visit = [&](auto& self, QQuickItem* item) -> void {
        if (!item->isVisible() || item->opacity() == 0)
            return;
        if (item->inherits("QQuickRectangle") && paintsSeeThrough(item)) {
            const QRectF shown = shownRect(item) & area;
            const qreal rows = shown.height() * item->window()->effectiveDevicePixelRatio();
            if (!shown.isEmpty() && std::ceil(rows) >= kThreadedRows) {
                QString path;
                for (const QQuickItem* named = item; named && path.isEmpty(); named = named->parentItem())
                    path = named->objectName();
                found.append(QStringLiteral("%1 (%2 rows, in %3)")
                                 .arg(item->property("color").value<QColor>().name(QColor::HexArgb))
                                 .arg(rows)
                                 .arg(path.isEmpty() ? QStringLiteral("?") : path));
            }
        }
        for (QQuickItem* child : item->childItems())
            self(self, child);
    };
    visit(visit, root);
    return found;
}

// The same over a view's whole box: what a scroll of that view repaints.
inline QStringList tallUnder(QQuickWindow* window, const QQuickItem* view)
{
    return tallOver(window->contentItem(), view->mapRectToScene(QRectF(0, 0, view->width(), view->height())));
}

} // namespace SeeThroughFills
