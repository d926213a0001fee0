#pragma once

#include <QColor>
#include <QQuickPaintedItem>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

// A screen's still backdrop: a base colour, a vertical gradient over it and an optional round glow in
// the middle, painted once into an opaque picture. Without a GPU the painter then copies the rows a
// frame changes instead of blending two see-through full-window gradients on every frame, and nothing
// under it is drawn at all.
class BackdropPainter : public QQuickPaintedItem {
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

    void paint(QPainter* painter) override;

signals:
    void appearanceChanged();

private:
    QColor m_baseColor = Qt::black;
    QVariantList m_stops;
    QColor m_glowColor = Qt::transparent;
};
