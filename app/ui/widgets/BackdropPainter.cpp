#include "BackdropPainter.h"

#include <QLinearGradient>
#include <QPainter>
#include <QQuickWindow>
#include <QRadialGradient>
#include <QSGImageNode>

#include <cmath>

BackdropPainter::BackdropPainter(QQuickItem* parent)
    : QQuickItem(parent)
{
    setFlag(ItemHasContents, true);
}

void BackdropPainter::setBaseColor(const QColor& color)
{
    if (color == m_baseColor)
        return;
    m_baseColor = color;
    repaint();
    emit appearanceChanged();
}

void BackdropPainter::setStops(const QVariantList& stops)
{
    if (stops == m_stops)
        return;
    m_stops = stops;
    repaint();
    emit appearanceChanged();
}

void BackdropPainter::setGlowColor(const QColor& color)
{
    if (color == m_glowColor)
        return;
    m_glowColor = color;
    repaint();
    emit appearanceChanged();
}

void BackdropPainter::repaint()
{
    m_pictureStale = true;
    update();
}

void BackdropPainter::geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry)
{
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    if (newGeometry.size() != oldGeometry.size())
        repaint();
}

QImage BackdropPainter::picture(const QSizeF& size, qreal ratio) const
{
    QImage image(int(std::ceil(size.width() * ratio)), int(std::ceil(size.height() * ratio)),
                 QImage::Format_RGB32);
    if (image.isNull())
        return image;
    image.setDevicePixelRatio(ratio);
    // What shows through a see-through base colour: there is no window under an opaque picture.
    image.fill(QColor(m_baseColor.red(), m_baseColor.green(), m_baseColor.blue()));
    const QRectF area(QPointF(0, 0), size);
    QPainter painter(&image);
    if (!m_stops.isEmpty()) {
        QLinearGradient vertical(area.topLeft(), area.bottomLeft());
        for (const QVariant& stop : m_stops) {
            const QVariantMap values = stop.toMap();
            vertical.setColorAt(values.value(QStringLiteral("position")).toReal(),
                                values.value(QStringLiteral("color")).value<QColor>());
        }
        painter.fillRect(area, vertical);
    }
    if (m_glowColor.alpha() > 0) {
        QRadialGradient glow(area.center(), 0.92 * std::min(area.width(), area.height()));
        glow.setColorAt(0, m_glowColor);
        QColor edge = m_glowColor;
        edge.setAlpha(0);
        glow.setColorAt(1, edge);
        painter.fillRect(area, glow);
    }
    return image;
}

QSGNode* BackdropPainter::updatePaintNode(QSGNode* oldNode, UpdatePaintNodeData*)
{
    auto* node = static_cast<QSGImageNode*>(oldNode);
    const QRectF area = boundingRect();
    if (area.isEmpty() || !window()) {
        delete node;
        return nullptr;
    }
    if (node && !m_pictureStale)
        return node;
    const QImage painted = picture(area.size(), window()->effectiveDevicePixelRatio());
    if (painted.isNull()) {
        delete node;
        return nullptr;
    }
    // A fresh node owns the fresh texture; the old one frees its own. The texture keeps its copy of the
    // picture, and this one goes at the end of the call.
    delete node;
    node = window()->createImageNode();
    node->setOwnsTexture(true);
    node->setTexture(window()->createTextureFromImage(painted));
    node->setRect(area);
    m_pictureStale = false;
    return node;
}
