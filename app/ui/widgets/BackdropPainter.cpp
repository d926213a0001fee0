#include "BackdropPainter.h"

#include <QLinearGradient>
#include <QPainter>
#include <QRadialGradient>

BackdropPainter::BackdropPainter(QQuickItem* parent)
    : QQuickPaintedItem(parent)
{
    setOpaquePainting(true);
    setFillColor(m_baseColor);
}

void BackdropPainter::setBaseColor(const QColor& color)
{
    if (color == m_baseColor)
        return;
    m_baseColor = color;
    // The fill is what shows through a see-through base colour; painted items have no window under them.
    setFillColor(QColor(color.red(), color.green(), color.blue()));
    update();
    emit appearanceChanged();
}

void BackdropPainter::setStops(const QVariantList& stops)
{
    if (stops == m_stops)
        return;
    m_stops = stops;
    update();
    emit appearanceChanged();
}

void BackdropPainter::setGlowColor(const QColor& color)
{
    if (color == m_glowColor)
        return;
    m_glowColor = color;
    update();
    emit appearanceChanged();
}

void BackdropPainter::paint(QPainter* painter)
{
    const QRectF area = boundingRect();
    if (area.isEmpty())
        return;
    if (!m_stops.isEmpty()) {
        QLinearGradient vertical(area.topLeft(), area.bottomLeft());
        for (const QVariant& stop : m_stops) {
            const QVariantMap values = stop.toMap();
            vertical.setColorAt(values.value(QStringLiteral("position")).toReal(),
                                values.value(QStringLiteral("color")).value<QColor>());
        }
        painter->fillRect(area, vertical);
    }
    if (m_glowColor.alpha() > 0) {
        QRadialGradient glow(area.center(), 0.92 * std::min(area.width(), area.height()));
        glow.setColorAt(0, m_glowColor);
        QColor edge = m_glowColor;
        edge.setAlpha(0);
        glow.setColorAt(1, edge);
        painter->fillRect(area, glow);
    }
}
