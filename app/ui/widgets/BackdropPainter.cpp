#include "BackdropPainter.h"

#include <QQuickWindow>
#include <QSGImageNode>
#include <QtConcurrent/QtConcurrentRun>

BackdropPainter::BackdropPainter(QQuickItem* parent)
    : QQuickItem(parent)
{
    setFlag(ItemHasContents);
    connect(&m_job, &QFutureWatcher<QImage>::finished, this, &BackdropPainter::painted);
}

// A painting still running finishes on its own; its picture is not waited for.
BackdropPainter::~BackdropPainter() = default;

void BackdropPainter::setBaseColor(const QColor& color)
{
    if (color == m_baseColor)
        return;
    m_baseColor = color;
    lookChanged();
    emit appearanceChanged();
}

void BackdropPainter::setStops(const QVariantList& stops)
{
    if (stops == m_stops)
        return;
    m_stops = stops;
    lookChanged();
    emit appearanceChanged();
}

void BackdropPainter::setGlowColor(const QColor& color)
{
    if (color == m_glowColor)
        return;
    m_glowColor = color;
    lookChanged();
    emit appearanceChanged();
}

void BackdropPainter::componentComplete()
{
    QQuickItem::componentComplete();
    lookChanged();
}

void BackdropPainter::geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry)
{
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    if (newGeometry.size() != oldGeometry.size())
        lookChanged();
}

void BackdropPainter::itemChange(ItemChange change, const ItemChangeData& value)
{
    QQuickItem::itemChange(change, value);
    if (change == ItemSceneChange || change == ItemDevicePixelRatioHasChanged)
        lookChanged();
}

BackdropLook BackdropPainter::currentLook() const
{
    BackdropLook look;
    look.size = size();
    look.devicePixelRatio = window() ? window()->effectiveDevicePixelRatio() : 1.0;
    look.baseColor = m_baseColor;
    for (const QVariant& stop : m_stops) {
        const QVariantMap values = stop.toMap();
        look.stops.append({values.value(QStringLiteral("position")).toReal(),
                           values.value(QStringLiteral("color")).value<QColor>()});
    }
    look.glowColor = m_glowColor;
    return look;
}

// Starts painting the new look on a worker unless it is painted or being painted already.
void BackdropPainter::lookChanged()
{
    update();
    if (!isComponentComplete() || !window())
        return;
    const BackdropLook look = currentLook();
    if (look.isEmpty() || look == m_requested || look == m_shownLook)
        return;
    m_requested = look;
    if (!BackdropImages::find(look).isNull())
        return;
    m_jobLook = look;
    m_job.setFuture(QtConcurrent::run(paintBackdrop, look));
}

void BackdropPainter::painted()
{
    // Letting go of the job below hands the watcher an empty future, which reports finished again:
    // without a picture there is nothing to show, and asking for a frame would start the round anew.
    if (m_job.future().resultCount() == 0)
        return;
    BackdropImages::keep(m_jobLook, m_job.result());
    // A finished job would hold its picture for as long as the screen stays open.
    m_job.setFuture(QFuture<QImage>());
    update();
}

void BackdropPainter::choosePicture()
{
    const BackdropLook look = currentLook();
    if (look == m_shownLook && !m_pictureSize.isEmpty())
        return;
    QImage picture = BackdropImages::find(look);
    if (picture.isNull() && look == m_jobLook && m_job.future().isValid()) {
        // The frame shows the look it was asked for, never the last one: it takes the worker's picture,
        // begun when the look was set (or paints it here if no worker has started on it).
        picture = m_job.result();
        BackdropImages::keep(look, picture);
    }
    if (picture.isNull()) {
        picture = paintBackdrop(look);
        BackdropImages::keep(look, picture);
    }
    m_shownLook = look;
    m_picture = picture;
    m_pictureSize = picture.size();
    m_pictureChanged = true;
}

QSGNode* BackdropPainter::updatePaintNode(QSGNode* oldNode, UpdatePaintNodeData*)
{
    auto* node = static_cast<QSGImageNode*>(oldNode);
    if (currentLook().isEmpty()) {
        delete node;
        m_shownLook = {};
        m_pictureSize = {};
        return nullptr;
    }
    choosePicture();
    if (m_pictureSize.isEmpty()) {
        delete node;
        return nullptr;
    }
    if (!node) {
        node = window()->createImageNode();
        node->setOwnsTexture(true);
        m_pictureChanged = true;
    }
    if (m_pictureChanged) {
        node->setTexture(window()->createTextureFromImage(m_picture));
        // The texture holds its own copy; the item keeps none.
        m_picture = {};
        m_pictureChanged = false;
    }
    node->setRect(boundingRect());
    node->setSourceRect(QRectF(QPointF(0, 0), m_pictureSize));
    return node;
}
