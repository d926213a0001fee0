#pragma once

#include <QRegularExpression>
#include <QString>
#include <QtGlobal>

// Makes every QML warning or error a failure: a mistyped property, a binding to something undefined, a
// type error in a handler. Qt only prints those lines and carries on, so a screen can be broken while
// every check of its controller passes.
namespace QmlWarnings {

// Told each QML line that no test may write: the line as written and where it came from.
using Reaction = void (*)(const QString& line, const char* file, int line_);

// Installs a message handler over the current one, which still sees every line first. Idempotent.
void install(Reaction reaction);

// The reaction for QtTest executables: the running test function fails with the line. QtTest puts its
// own handler in place when the run starts, so call this from initTestCase (or later), not from main.
void failTests();

// A line the QML engine writes: a warning or error whose source is a QML or JavaScript file or whose text
// starts the way the engine's lines do.
bool isQmlLine(QtMsgType type, const QMessageLogContext& context, const QString& message);
// One of the engine's own lines that no view can avoid (see the list in the source).
bool isAllowed(const QString& message);
// A test that provokes a QML warning on purpose names it first; the first line matching it passes once.
void expect(const QRegularExpression& pattern);

} // namespace QmlWarnings
