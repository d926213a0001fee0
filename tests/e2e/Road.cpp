#include "Road.h"

#include "core/navigation/Navigator.h"

#include <QGuiApplication>
#include <QHash>
#include <QKeyEvent>
#include <QTest>

#include <cstdio>

RoadContext::RoadContext(QQuickWindow& window, QStringList arguments)
    : window(window)
    , arguments(std::move(arguments))
{
}

QUrl RoadContext::topPage() const
{
    const auto& pages = Navigator::instance().pages();
    return pages.isEmpty() ? QUrl() : pages.last().url;
}

QObject* RoadContext::controller(const char* className) const
{
    const auto children = window.findChildren<QObject*>();
    for (QObject* child : children) {
        if (qstrcmp(child->metaObject()->className(), className) == 0)
            return child;
    }
    return nullptr;
}

namespace {

// Walks the visual tree: the delegates of a list view are its content's child items, but not its QObject
// children, so findChildren alone never finds them.
QQuickItem* visibleItemNamed(QQuickItem* root, const QString& objectName)
{
    if (!root->isVisible())
        return nullptr;
    if (root->objectName() == objectName && root->width() > 0 && root->height() > 0)
        return root;
    const QList<QQuickItem*> children = root->childItems();
    for (QQuickItem* child : children) {
        if (QQuickItem* found = visibleItemNamed(child, objectName))
            return found;
    }
    return nullptr;
}

} // namespace

QQuickItem* RoadContext::item(const QString& objectName) const
{
    return visibleItemNamed(window.contentItem(), objectName);
}

void RoadContext::click(QQuickItem* item)
{
    const QPointF centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
    QTest::mouseClick(&window, Qt::LeftButton, Qt::NoModifier, centre.toPoint());
}

void RoadContext::key(Qt::Key key, Qt::KeyboardModifiers modifiers)
{
    QTest::keyClick(&window, key, modifiers);
}

void RoadContext::type(const QString& text)
{
    for (const QChar character : text) {
        const int code = character.isLetterOrNumber() ? character.toUpper().unicode() : character.unicode();
        QKeyEvent press(QEvent::KeyPress, code, Qt::NoModifier, QString(character));
        QKeyEvent release(QEvent::KeyRelease, code, Qt::NoModifier, QString(character));
        QGuiApplication::sendEvent(&window, &press);
        QGuiApplication::sendEvent(&window, &release);
    }
}

void RoadContext::fail(int code, const QString& why)
{
    std::printf("road failed: %s\n", qPrintable(why));
    std::fflush(stdout);
    m_failure = code;
}

namespace {

QHash<QString, std::function<RoadScript()>>& roads()
{
    static QHash<QString, std::function<RoadScript()>> registered;
    return registered;
}

} // namespace

bool registerRoad(const char* name, std::function<RoadScript()> script)
{
    roads().insert(QString::fromLatin1(name), std::move(script));
    return true;
}

RoadScript roadScript(const QString& name)
{
    const auto found = roads().constFind(name);
    return found == roads().constEnd() ? RoadScript{} : (*found)();
}
