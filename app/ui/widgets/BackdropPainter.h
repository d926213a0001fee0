#pragma once

#include <QColor>
#include <QImage>
#include <QQuickItem>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

// A screen's still backdrop: a base colour, a vertical gradient over it and an optional round glow in
// the middle, painted once into an opaque picture. Without a GPU the painter then copies the rows a
// frame changes instead of blending two see-through full-window gradients on every frame, and nothing
// under it is drawn at all. The picture lives only in the item's texture: a painted item would keep a
// second window-sized copy beside it.
class BackdropPainter : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QColor baseColor READ baseColor WRITE setBaseColor NOTIFY appearanceChanged)
    // Stops of the vertical gradient, top to bottom: a list of {position, color}.
    Q_PROPERTY(QVariantList stops READ stops WRITE setStops NOTIFY appearanceChanged)
    // The glow's colour at its centre, fading to none at 0.92 of the smaller side; transparent for none.
    Q_PROPERTY(QColor glowColor READ glowColor WRITE setGlowColor NOTIFY appearanceChanged)

public:
    explicit BackdropPainter(QQuickItem* parent = nullptr);

    QColor baseColor() const { return m_baseColor; }
    void setBaseColor(const QColor& color);
    QVariantList stops() const { return m_stops; }
    void setStops(const QVariantList& stops);
    QColor glowColor() const { return m_glowColor; }
    void setGlowColor(const QColor& color);

signals:
    void appearanceChanged();

protected:
    QSGNode* updatePaintNode(QSGNode* oldNode, UpdatePaintNodeData* data) override;
    void geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) override;

private:
    void repaint();
    // The opaque picture for `size` points at `ratio` device pixels per point.
    QImage picture(const QSizeF& size, qreal ratio) const;

    QColor m_baseColor = Qt::black;
    QVariantList m_stops;
    QColor m_glowColor = Qt::transparent;
    bool m_pictureStale = true;
};
