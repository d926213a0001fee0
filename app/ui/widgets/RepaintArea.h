#pragma once

#include <QPointer>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

// Put inside a list or other Flickable: it covers the visible part of the content and, under the software
// scene graph, tells the renderer once that all of it is repainted when the content moves. The renderer
// unites what moved node by node, front to back; with a node for every text, block and band the union is a
// region of hundreds of rectangles that each further node is tested against, which cost a scrolled frame as
// much as its painting. Over this item the union is one rectangle from the first node on. Nothing is drawn
// (its node is fully transparent) and the pixels are the same: what is repainted is what the frame shows.
// Under a GPU scene graph it makes no node.
class RepaintArea : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT

public:
    explicit RepaintArea(QQuickItem* parent = nullptr);

protected:
    void componentComplete() override;
    void geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) override;
    QSGNode* updatePaintNode(QSGNode* oldNode, UpdatePaintNodeData* data) override;

private slots:
    void place();

private:
    void follow(QQuickItem* view);

    QPointer<QQuickItem> m_view;
    QList<QMetaObject::Connection> m_connections;
};
