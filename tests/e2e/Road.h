#pragma once

#include <QList>
#include <QQuickItem>
#include <QQuickWindow>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <functional>

// The user's side of an end-to-end road: what the driver shows a step (the window, the pages passed,
// the command line) and the input a user gives (real mouse and key events on the window).
class RoadContext {
public:
    RoadContext(QQuickWindow& window, QStringList arguments);

    QQuickWindow& window;
    const QStringList arguments; // after the list of roads
    QStringList visited;         // file names of the pages pushed, replaced or reset to, in order

    // The value of a `--name=value` argument, or empty.
    QString option(const QString& name) const;

    QUrl topPage() const;
    // No page is sliding in or out (the navigation stack drops mouse input to its pages meanwhile), and
    // the top page builds nothing between frames.
    bool settled() const;
    // The first object of that class under the window (a screen's controller), or null.
    QObject* controller(const char* className) const;
    // The first shown item with that objectName in the visual tree (list delegates too), or null.
    QQuickItem* item(const QString& objectName) const;

    // A left click at the item's centre, as the user's mouse gives it, after scrolling it with the wheel
    // until every clipping list and page around it shows it whole; fails the road unless settled().
    void click(QQuickItem* item);
    void scrollIntoView(QQuickItem* item);
    // One notch of the mouse wheel at a point of the window; a positive delta turns it towards the top.
    void turnWheel(QPointF over, int delta);
    void key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    // Presses keys through the X server (xdotool names: "Escape", "BackSpace", "alt+Left") after giving the
    // window the X input focus, so they reach the app through the window system's focus as a user's do.
    // Fails the road when that is not possible (no X server, no xdotool).
    void keyThroughX(const QString& keys);
    // Types the text into whatever has the focus, one key event per character.
    void type(const QString& text);

    // Saves what the window shows as <name>.png in the folder of `--shots=`, when given.
    void shot(const QString& name);

    // Ends the road with this code after the current step; the failure text goes to the output.
    void fail(int code, const QString& why);
    int failure() const { return m_failure; }

private:
    int m_failure = 0;
};

// One step: when `ready` holds, `act` runs once and the road moves to the next step.
struct RoadStep {
    QString what;
    std::function<bool(RoadContext&)> ready;
    std::function<void(RoadContext&)> act = [](RoadContext&) {};
};
using RoadScript = QList<RoadStep>;

// Leaves screen after screen the way a user does (their back buttons, Escape in a player) until the home
// page is on top.
// The home page has loaded and stayed loaded for a moment: its rails no longer move what is on it.
bool homeAtRest(RoadContext& road);
RoadStep backToHome(const QString& what);

// Roads register by name; the driver runs the named roads one after another.
bool registerRoad(const char* name, std::function<RoadScript()> script);
RoadScript roadScript(const QString& name);

#define CORVANE_ROAD_CONCAT2(a, b) a##b
#define CORVANE_ROAD_CONCAT(a, b) CORVANE_ROAD_CONCAT2(a, b)
#define CORVANE_ROAD(name, scriptFunction)                                                                   \
    static const bool CORVANE_ROAD_CONCAT(roadRegistered_, __LINE__) = registerRoad(name, scriptFunction)
