#include "Road.h"

#include "core/navigation/Navigator.h"
#include "core/navigation/Pages.h"

#include <QDir>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QHash>
#include <QKeyEvent>
#include <QPointer>
#include <QProcess>
#include <QTest>
#include <QWheelEvent>

#include <algorithm>
#include <cstdio>

RoadContext::RoadContext(QQuickWindow& window, QStringList arguments)
    : window(window)
    , arguments(std::move(arguments))
{
}

QString RoadContext::option(const QString& name) const
{
    const QString prefix = QStringLiteral("--") + name + QLatin1Char('=');
    for (const QString& argument : arguments) {
        if (argument.startsWith(prefix))
            return argument.mid(prefix.size());
    }
    return {};
}

QUrl RoadContext::topPage() const
{
    const auto& pages = Navigator::instance().pages();
    return pages.isEmpty() ? QUrl() : pages.last().url;
}

namespace {

QObject* firstOfClass(const QObject& under, const char* className)
{
    const auto children = under.findChildren<QObject*>();
    for (QObject* child : children) {
        if (qstrcmp(child->metaObject()->className(), className) == 0)
            return child;
    }
    return nullptr;
}

QQuickItem* pageItem(const QQuickWindow& window, int pageId)
{
    const auto items = window.findChildren<QQuickItem*>();
    for (QQuickItem* item : items) {
        if (item->property("pageId").toInt() == pageId)
            return item;
    }
    return nullptr;
}

} // namespace

bool RoadContext::settled() const
{
    const auto* stack = window.contentItem()->findChild<QQuickItem*>(QStringLiteral("navigationStack"));
    if (stack && stack->property("busy").toBool())
        return false;
    // A page still building part of itself between frames (the home's rails) has not yet shown what a
    // click would aim at.
    const auto& pages = Navigator::instance().pages();
    const QQuickItem* top = pages.isEmpty() ? nullptr : pageItem(window, pages.last().id);
    return !top || !top->property("building").toBool();
}

QObject* RoadContext::controller(const char* className) const
{
    // Pages under the top one keep their controllers (two home pages after a playlist was added): the top
    // page's is the one the user sees.
    const auto& pages = Navigator::instance().pages();
    if (const QQuickItem* top = pages.isEmpty() ? nullptr : pageItem(window, pages.last().id)) {
        if (QObject* found = firstOfClass(*top, className))
            return found;
    }
    return firstOfClass(window, className);
}

namespace {

// Depth first through the visual tree: list delegates hang there only, not among the QObject children.
QQuickItem* shownItem(QQuickItem* under, const QString& objectName)
{
    const auto children = under->childItems();
    for (QQuickItem* child : children) {
        if (!child->isVisible())
            continue;
        if (child->objectName() == objectName && child->width() > 0 && child->height() > 0)
            return child;
        if (QQuickItem* found = shownItem(child, objectName))
            return found;
    }
    return nullptr;
}

} // namespace

QQuickItem* RoadContext::item(const QString& objectName) const
{
    return shownItem(window.contentItem(), objectName);
}

namespace {

QRectF sceneRect(const QQuickItem& item)
{
    return item.mapRectToScene(QRectF(0, 0, item.width(), item.height()));
}

// Columns and lists place their items at the next frame, and a page's sections may still grow while it
// fills in: the mouse waits until the item rests, as a user's eye does. False when the item went away.
bool waitUntilStill(const QPointer<QQuickItem>& item)
{
    QRectF last = item ? sceneRect(*item) : QRectF();
    for (int look = 0; look < 40 && item; ++look) {
        QTest::qWait(50);
        if (!item)
            break;
        const QRectF now = sceneRect(*item);
        // Sub-pixel drift at the end of an easing is no move for a mouse.
        const QPointF shift = now.topLeft() - last.topLeft();
        if (shift.manhattanLength() < 1 && qAbs(now.width() - last.width()) < 1 &&
            qAbs(now.height() - last.height()) < 1)
            return true;
        last = now;
    }
    return item;
}

} // namespace

void RoadContext::click(QQuickItem* item)
{
    // Such a click would vanish and the road would wait for its effect until the time limit.
    if (!settled()) {
        fail(8, QStringLiteral("%1 was clicked while a page was still sliding").arg(item->objectName()));
        return;
    }
    const QPointer<QQuickItem> target(item);
    if (waitUntilStill(target))
        scrollIntoView(item);
    if (!waitUntilStill(target)) {
        fail(9, QStringLiteral("an item went away before its click"));
        return;
    }
    const QPointF centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
    QTest::mouseClick(&window, Qt::LeftButton, Qt::NoModifier, centre.toPoint());
}

namespace {

// The part of the window through which the item can be seen and clicked: clipping lists and pages cut it
// down, and so does every scrolling list around it, clipped or not (what lies outside it sits under the
// page's bars).
QRectF visibleArea(QQuickWindow& window, QQuickItem* item)
{
    QRectF area(0, 0, window.width(), window.height());
    for (QQuickItem* parent = item->parentItem(); parent; parent = parent->parentItem()) {
        if (parent->clip() || parent->inherits("QQuickFlickable"))
            area &= parent->mapRectToScene(QRectF(0, 0, parent->width(), parent->height()));
    }
    return area;
}

// The visible part of the nearest list around the item that scrolls up and down.
QRectF scrollingArea(QQuickWindow& window, QQuickItem* item)
{
    for (QQuickItem* parent = item->parentItem(); parent; parent = parent->parentItem()) {
        if (parent->inherits("QQuickFlickable") &&
            parent->property("contentHeight").toReal() > parent->height() + 1)
            return visibleArea(window, parent) &
                   parent->mapRectToScene(QRectF(0, 0, parent->width(), parent->height()));
    }
    return {};
}

} // namespace

void RoadContext::turnWheel(QPointF over, int delta)
{
    QWheelEvent wheel(over, window.mapToGlobal(over), QPoint(), QPoint(0, delta), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    // A list ignores wheel turns that all carry one time; each has its own, as a real mouse gives it.
    static QElapsedTimer clock;
    if (!clock.isValid())
        clock.start();
    wheel.setTimestamp(quint64(clock.elapsed()) + 1);
    QGuiApplication::sendEvent(&window, &wheel);
}

void RoadContext::scrollIntoView(QQuickItem* item)
{
    const auto seen = [this, item] {
        const QRectF area = visibleArea(window, item);
        // The click goes to the centre; a rail may be lower than its cards, so not the whole card.
        return area.adjusted(2, 2, -2, -2).contains(sceneRect(*item).center());
    };
    // As a user does: turns the mouse wheel over the item's list until the item's centre can be seen, one
    // notch at a time, and looks again once the list rests, since a list scrolled by the wheel glides on.
    const QPointer<QQuickItem> target(item);
    int turns = 0;
    for (int look = 0; look < 5 && target; ++look) {
        while (target && !seen() && turns < 100) {
            // An item out of sight has no visible part: the wheel then turns over the list it lies in, and
            // the direction comes from where the item is against that list (an empty area's centre is the
            // window's corner, which sent an item hidden under a top bar further away).
            QRectF area = visibleArea(window, item);
            if (area.isEmpty())
                area = scrollingArea(window, item);
            const QPointF over =
                area.isEmpty() ? QPointF(window.width() / 2.0, window.height() / 2.0) : area.center();
            turnWheel(over, sceneRect(*item).center().y() < over.y() ? 120 : -120);
            ++turns;
            // One notch at a time, as a user's eye follows the list: quick turns make it glide far past.
            QTest::qWait(30);
            waitUntilStill(target);
        }
        if (turns == 0 || !target)
            return;
        if (!waitUntilStill(target))
            return;
        if (seen()) {
            std::printf("scrolled %s into view in %d turns\n", qPrintable(item->objectName()), turns);
            return;
        }
    }
    std::printf("%s stayed out of view\n", qPrintable(item->objectName()));
}

void RoadContext::key(Qt::Key key, Qt::KeyboardModifiers modifiers)
{
    QTest::keyClick(&window, key, modifiers);
}

void RoadContext::keyThroughX(const QString& keys)
{
    const QString id = QString::number(window.winId());
    // Without a window manager nobody hands the focus over: the road gives it, as a click would.
    if (QProcess::execute(QStringLiteral("xdotool"),
                          {QStringLiteral("windowfocus"), QStringLiteral("--sync"), id}) != 0 ||
        QProcess::execute(QStringLiteral("xdotool"),
                          {QStringLiteral("key"), QStringLiteral("--clearmodifiers"), keys}) != 0) {
        fail(5, QStringLiteral("xdotool could not press %1").arg(keys));
        return;
    }
    std::printf("pressed %s through the X server\n", qPrintable(keys));
    std::fflush(stdout);
}

void RoadContext::shot(const QString& name)
{
    const QString folder = option(QStringLiteral("shots"));
    if (folder.isEmpty())
        return;
    QDir().mkpath(folder);
    const QString file = QDir(folder).filePath(name + QStringLiteral(".png"));
    const bool saved = window.grabWindow().save(file);
    std::printf("%s %s\n", saved ? "shot" : "could not save shot", qPrintable(file));
    std::fflush(stdout);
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

bool homeAtRest(RoadContext& road)
{
    const QUrl top = road.topPage();
    static QElapsedTimer quiet;
    QObject* home = road.controller("HomeController");
    if (!road.settled() || (top != Pages::home() && top != Pages::savedHome()) || !home ||
        home->property("loading").toBool()) {
        quiet.invalidate();
        return false;
    }
    // The home page reloads its lists when a page above it closes, and its rails fill in after that; a
    // user looks at the page for a moment before the next click.
    if (!quiet.isValid())
        quiet.start();
    if (!quiet.hasExpired(1000))
        return false;
    quiet.invalidate();
    return true;
}

RoadStep backToHome(const QString& what)
{
    // The back buttons of the screens a road passes; the players close on Escape.
    static const QStringList backButtons{
        QStringLiteral("detailsBack"),  QStringLiteral("browserBack"),      QStringLiteral("searchBack"),
        QStringLiteral("settingsBack"), QStringLiteral("liveBackButton"),   QStringLiteral("placeholderBack"),
        QStringLiteral("usersBack"),    QStringLiteral("replayBackButton"), QStringLiteral("collectionBack"),
    };
    return {what, [](RoadContext& road) {
                if (!road.settled())
                    return false;
                const QUrl top = road.topPage();
                if (top == Pages::home() || top == Pages::savedHome())
                    return homeAtRest(road);
                for (const QString& name : backButtons) {
                    if (QQuickItem* back = road.item(name)) {
                        std::printf("back through %s\n", qPrintable(name));
                        road.click(back);
                        return false;
                    }
                }
                if (top == Pages::livePlayer() || top == Pages::moviePlayer() ||
                    top == Pages::seriesPlayer()) {
                    std::printf("back through Escape\n");
                    road.key(Qt::Key_Escape);
                }
                return false;
            }};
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
