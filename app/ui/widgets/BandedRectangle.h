#pragma once

#include <QColor>
#include <QPointer>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>
#include <QtQuick/private/qquickrectangle_p.h>

// A rectangle (colour or gradient, radius, border) that draws itself as horizontal bands.
// Without a GPU, Qt's painter splits any see-through fill taller than about 96 device rows across its
// thread pool and waits for it; on a busy machine that wait is most of a scrolled frame. Each band draws
// the same whole rectangle through its own clip, so together they draw exactly one rectangle and no single
// fill reaches that height. One item with a node per band: a card creates no item per band.
// Children go above the bands, as on a Rectangle.
class BandedRectangle : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY colorChanged)
    Q_PROPERTY(QQuickGradient* gradient READ gradient WRITE setGradient NOTIFY gradientChanged)
    Q_PROPERTY(qreal radius READ radius WRITE setRadius NOTIFY radiusChanged)
    Q_PROPERTY(QColor borderColor READ borderColor WRITE setBorderColor NOTIFY borderColorChanged)
    Q_PROPERTY(qreal borderWidth READ borderWidth WRITE setBorderWidth NOTIFY borderWidthChanged)

public:
    explicit BandedRectangle(QQuickItem* parent = nullptr);

    QColor color() const { return m_color; }
    void setColor(const QColor& color);
    QQuickGradient* gradient() const { return m_gradient; }
    void setGradient(QQuickGradient* gradient);
    qreal radius() const { return m_radius; }
    void setRadius(qreal radius);
    QColor borderColor() const { return m_borderColor; }
    void setBorderColor(const QColor& color);
    qreal borderWidth() const { return m_borderWidth; }
    void setBorderWidth(qreal width);

    // The band height in points for a device pixel ratio: at most 88 device rows, at least 8 points.
    static int bandHeight(qreal devicePixelRatio);

signals:
    void colorChanged();
    void gradientChanged();
    void radiusChanged();
    void borderColorChanged();
    void borderWidthChanged();

protected:
    QSGNode* updatePaintNode(QSGNode* oldNode, UpdatePaintNodeData* data) override;
    void geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) override;

private:
    bool drawsNothing() const;

    QColor m_color = Qt::white;
    QPointer<QQuickGradient> m_gradient;
    QMetaObject::Connection m_gradientUpdates;
    QMetaObject::Connection m_orientationUpdates;
    qreal m_radius = 0;
    QColor m_borderColor = Qt::transparent;
    qreal m_borderWidth = 0;
};
