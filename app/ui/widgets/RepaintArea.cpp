#include "RepaintArea.h"

#include <QQuickWindow>
#include <QSGRectangleNode>
#include <QSGRendererInterface>

namespace {

// The view's properties that move its visible part over the content.
constexpr const char* kViewportProperties[] = {"contentX", "contentY", "width", "height"};

bool drawsWithSoftware(const QQuickWindow* window)
{
    return window && window->rendererInterface()->graphicsApi() == QSGRendererInterface::Software;
}

} // namespace

RepaintArea::RepaintArea(QQuickItem* parent)
    : QQuickItem(parent)
{
    setFlag(ItemHasContents);
    // Above the delegates, so the renderer meets it first when it walks from front to back.
    setZ(1e6);
}

void RepaintArea::componentComplete()
{
    QQuickItem::componentComplete();
    QQuickItem* view = parentItem();
    if (view && !view->property("contentY").isValid())
        view = view->parentItem();
    if (!view || !view->property("contentY").isValid())
        return;
    // Declared in a list, it may still hang from the view itself; it has to move with the content.
    if (auto* content = view->property("contentItem").value<QQuickItem*>();
        content && parentItem() != content)
        setParentItem(content);
    follow(view);
}

void RepaintArea::follow(QQuickItem* view)
{
    for (const QMetaObject::Connection& connection : std::as_const(m_connections))
        disconnect(connection);
    m_connections.clear();
    m_view = view && view->property("contentY").isValid() ? view : nullptr;
    if (!m_view)
        return;
    const QMetaObject* meta = m_view->metaObject();
    const QMetaMethod placeSlot = staticMetaObject.method(staticMetaObject.indexOfMethod("place()"));
    for (const char* name : kViewportProperties) {
        const QMetaProperty property = meta->property(meta->indexOfProperty(name));
        if (property.isValid() && property.hasNotifySignal())
            m_connections.append(connect(m_view, property.notifySignal(), this, placeSlot));
    }
    place();
}

void RepaintArea::place()
{
    if (!m_view)
        return;
    setPosition(QPointF(m_view->property("contentX").toReal(), m_view->property("contentY").toReal()));
    setSize(m_view->size());
}

void RepaintArea::geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry)
{
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    if (newGeometry.size() != oldGeometry.size())
        update();
}

QSGNode* RepaintArea::updatePaintNode(QSGNode* oldNode, UpdatePaintNodeData*)
{
    if (!drawsWithSoftware(window()) || width() <= 0 || height() <= 0) {
        delete oldNode;
        return nullptr;
    }
    auto* node = static_cast<QSGRectangleNode*>(oldNode);
    if (!node) {
        node = window()->createRectangleNode();
        // The painter skips a fill that is fully transparent.
        node->setColor(Qt::transparent);
    }
    node->setRect(boundingRect());
    return node;
}
