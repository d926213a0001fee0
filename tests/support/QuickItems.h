#pragma once

#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QString>
#include <QtTest>

// Finding a view's items by object name: delegates are items of the view's tree, not QObject children.
inline QQuickItem* findQuickItem(QQuickItem* root, const QString& name)
{
    if (!root)
        return nullptr;
    if (root->objectName() == name)
        return root;
    for (QQuickItem* child : root->childItems())
        if (QQuickItem* found = findQuickItem(child, name))
            return found;
    return nullptr;
}

// The item once it exists (a Loader or a view may build it a frame later); null after the time limit.
inline QQuickItem* waitForQuickItem(QQuickItem* root, const QString& name, int timeoutMs = 5000)
{
    QQuickItem* found = nullptr;
    const bool appeared =
        QTest::qWaitFor([&] { return (found = findQuickItem(root, name)) != nullptr; }, timeoutMs);
    return appeared ? found : nullptr;
}

// Waits for a frame drawn after now: every layout asked for before it (positioners, rows, anchors) has
// been applied. False when no frame came within the time limit.
inline bool waitForFrame(QQuickWindow* window, int timeoutMs = 5000)
{
    QSignalSpy drawn(window, &QQuickWindow::frameSwapped);
    window->update();
    return drawn.wait(timeoutMs);
}

// The row a list or grid view shows at a point of its content; -1 where none is.
inline int viewIndexAt(QQuickItem* view, qreal x, qreal y)
{
    int index = -1;
    QMetaObject::invokeMethod(view, "indexAt", Q_RETURN_ARG(int, index), Q_ARG(qreal, x), Q_ARG(qreal, y));
    return index;
}

// The row in the middle of what the view shows: a current row the view need not scroll to.
inline int middleIndex(QQuickItem* view)
{
    return viewIndexAt(view, view->property("contentX").toReal() + view->width() / 2,
                       view->property("contentY").toReal() + view->height() / 2);
}

// Where a list or grid view stands: its scroll offsets and its current item.
struct ViewPlace {
    qreal contentX = 0;
    qreal contentY = 0;
    int currentIndex = -1;

    static ViewPlace of(const QQuickItem* view)
    {
        return {view->property("contentX").toReal(), view->property("contentY").toReal(),
                view->property("currentIndex").toInt()};
    }
    bool operator==(const ViewPlace&) const = default;
};

namespace QTest {
template<> inline char* toString(const ViewPlace& place)
{
    return qstrdup(QStringLiteral("contentX %1, contentY %2, current %3")
                       .arg(place.contentX)
                       .arg(place.contentY)
                       .arg(place.currentIndex)
                       .toUtf8()
                       .constData());
}
} // namespace QTest
