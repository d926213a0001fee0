#include "BandedRectangle.h"

#include <QQuickWindow>
#include <QSGClipNode>
#include <QSGTransformNode>
#include <QtQuick/private/qquickitem_p.h>
#include <QtQuick/private/qsgadaptationlayer_p.h>
#include <QtQuick/private/qsgcontext_p.h>

#include <cmath>

namespace {

// Each band is a rectangular clip over the whole rectangle's node.
QSGInternalRectangleNode* rectangleOf(QSGNode* band)
{
    return static_cast<QSGInternalRectangleNode*>(band->firstChild());
}

} // namespace

BandedRectangle::BandedRectangle(QQuickItem* parent)
    : QQuickItem(parent)
{
    setFlag(ItemHasContents);
}

void BandedRectangle::setColor(const QColor& color)
{
    if (color == m_color)
        return;
    m_color = color;
    update();
    emit colorChanged();
}

void BandedRectangle::setGradient(QQuickGradient* gradient)
{
    if (gradient == m_gradient)
        return;
    disconnect(m_gradientUpdates);
    disconnect(m_orientationUpdates);
    m_gradient = gradient;
    if (m_gradient) {
        m_gradientUpdates = connect(m_gradient, &QQuickGradient::updated, this, &QQuickItem::update);
        m_orientationUpdates =
            connect(m_gradient, &QQuickGradient::orientationChanged, this, &QQuickItem::update);
    }
    update();
    emit gradientChanged();
}

void BandedRectangle::setRadius(qreal radius)
{
    if (radius == m_radius)
        return;
    m_radius = radius;
    // As a Rectangle: rounded corners are smoothed unless the user says otherwise.
    QQuickItemPrivate::get(this)->setImplicitAntialiasing(radius != 0.0);
    update();
    emit radiusChanged();
}

void BandedRectangle::setBorderColor(const QColor& color)
{
    if (color == m_borderColor)
        return;
    m_borderColor = color;
    update();
    emit borderColorChanged();
}

void BandedRectangle::setBorderWidth(qreal width)
{
    if (width == m_borderWidth)
        return;
    m_borderWidth = width;
    update();
    emit borderWidthChanged();
}

int BandedRectangle::bandHeight(qreal devicePixelRatio)
{
    return std::max(8, int(std::floor(88 / std::max(1.0, devicePixelRatio))));
}

void BandedRectangle::geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry)
{
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    if (newGeometry.size() != oldGeometry.size())
        update();
}

bool BandedRectangle::drawsNothing() const
{
    return width() <= 0 || height() <= 0 ||
           (m_color.alpha() == 0 && (m_borderWidth == 0 || m_borderColor.alpha() == 0));
}

QSGNode* BandedRectangle::updatePaintNode(QSGNode* oldNode, UpdatePaintNodeData*)
{
    if (drawsNothing()) {
        delete oldNode;
        return nullptr;
    }
    // A transform node, not a plain one: the software renderer finds the place of a changed clip from
    // the transform, clip or opacity node above it, and would draw the bands at the window's corner.
    QSGNode* root = oldNode ? oldNode : new QSGTransformNode;
    const qreal ratio = window() ? window()->devicePixelRatio() : 1.0;
    const int step = bandHeight(ratio);
    const qreal full = height();
    const int count = int(std::ceil(full / step));
    while (root->childCount() > count) {
        QSGNode* band = root->lastChild();
        root->removeChildNode(band);
        delete band;
    }
    QSGContext* context = QQuickItemPrivate::get(this)->sceneGraphContext();
    while (root->childCount() < count) {
        auto* band = new QSGClipNode;
        band->setIsRectangular(true);
        // A renderer that cannot scissor (a rotated item) draws the clip's geometry instead.
        band->setGeometry(new QSGGeometry(QSGGeometry::defaultAttributes_Point2D(), 4));
        band->setFlag(QSGNode::OwnsGeometry);
        band->appendChildNode(context->createInternalRectangleNode());
        root->appendChildNode(band);
    }

    // What a Rectangle of these properties gives its node.
    const bool border = m_borderColor.alpha() != 0 && qRound(m_borderWidth) >= 1;
    QGradientStops stops;
    bool vertical = true;
    if (m_gradient) {
        stops = m_gradient->gradientStops();
        vertical = m_gradient->orientation() == QQuickGradient::Vertical;
    }

    int index = 0;
    for (QSGNode* node = root->firstChild(); node; node = node->nextSibling(), ++index) {
        // The outer bands reach a little past the rectangle, so rounding its fractional edges never cuts
        // off a row; inner boundaries are whole points apart, so bands never overlap.
        const bool first = index == 0;
        const bool last = (index + 1) * step >= full;
        const qreal top = first ? -2 : index * step;
        const qreal bottom = last ? full + 2 : (index + 1) * step;
        auto* band = static_cast<QSGClipNode*>(node);
        const QRectF clip(0, top, width(), bottom - top);
        if (band->clipRect() != clip) {
            band->setClipRect(clip);
            QSGGeometry::updateRectGeometry(band->geometry(), clip);
            band->markDirty(QSGNode::DirtyGeometry);
        }
        QSGInternalRectangleNode* rectangle = rectangleOf(band);
        rectangle->setRect(QRectF(0, 0, width(), full));
        rectangle->setColor(m_color);
        if (border) {
            rectangle->setPenColor(m_borderColor);
            rectangle->setPenWidth(m_borderWidth);
            rectangle->setAligned(true);
        } else {
            rectangle->setPenWidth(0);
        }
        rectangle->setRadius(m_radius);
        rectangle->setAntialiasing(antialiasing());
        rectangle->setGradientStops(stops);
        rectangle->setGradientVertical(vertical);
        rectangle->update();
    }
    return root;
}
