#pragma once

#include "BackdropImage.h"

#include <QColor>
#include <QFutureWatcher>
#include <QImage>
#include <QQuickItem>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

// A screen's still backdrop: a base colour, a vertical gradient over it and an optional round glow in
// the middle, painted into an opaque picture. Without a GPU a frame then copies the rows it changes
// instead of blending two see-through full-window gradients, and nothing under it is drawn at all.
// The picture is painted on a worker thread as soon as the item has its size and look, while the rest
// of the screen is built, and kept for the next screen of the same look (the item itself keeps no copy once it is a texture); a frame that comes before the
// worker is done waits for it rather than show another look.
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
    ~BackdropPainter() override;

    QColor baseColor() const { return m_baseColor; }
    void setBaseColor(const QColor& color);
    QVariantList stops() const { return m_stops; }
    void setStops(const QVariantList& stops);
    QColor glowColor() const { return m_glowColor; }
    void setGlowColor(const QColor& color);

signals:
    void appearanceChanged();

protected:
    void componentComplete() override;
    void geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) override;
    void itemChange(ItemChange change, const ItemChangeData& value) override;
    QSGNode* updatePaintNode(QSGNode* oldNode, UpdatePaintNodeData* data) override;

private:
    BackdropLook currentLook() const;
    void lookChanged();
    void painted();
    // Makes the current look's picture the one a frame shows.
    void choosePicture();

    QColor m_baseColor = Qt::black;
    QVariantList m_stops;
    QColor m_glowColor = Qt::transparent;
    // The last look asked for, the look being painted on a worker, and the picture a frame shows with
    // the look it is of.
    BackdropLook m_requested;
    BackdropLook m_jobLook;
    QFutureWatcher<QImage> m_job;
    BackdropLook m_shownLook;
    // Held only until a frame has made it a texture.
    QImage m_picture;
    QSize m_pictureSize;
    bool m_pictureChanged = false;
};
