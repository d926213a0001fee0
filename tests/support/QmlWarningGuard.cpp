#include "QmlWarningGuard.h"

#include <QCoreApplication>
#include <QList>
#include <QMutex>
#include <QThread>
#include <QtTest>

#include <cstdio>

namespace QmlWarnings {

namespace {

QtMessageHandler s_previous = nullptr;
Reaction s_reaction = nullptr;
QMutex s_expectedMutex;
QList<QRegularExpression> s_expected;

// The engine's own lines that no QML file can avoid. Each entry says why it is here; nothing a view
// writes belongs in this list.
const QList<QRegularExpression>& allowList()
{
    static const QList<QRegularExpression> lines{
        // Qt Quick's Image prints the reason of every image that could not be loaded, here the cached image
        // provider's for a poster the network did not give; NetworkImage shows its fallback then.
        QRegularExpression(QStringLiteral(R"(/NetworkImage\.qml:\d+:\d+: QML Image: The image is not available$)")),
    };
    return lines;
}

bool takeExpected(const QString& message)
{
    const QMutexLocker lock(&s_expectedMutex);
    for (qsizetype i = 0; i < s_expected.size(); ++i) {
        if (s_expected.at(i).match(message).hasMatch()) {
            s_expected.removeAt(i);
            return true;
        }
    }
    return false;
}

void handle(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (s_previous)
        s_previous(type, context, message);
    if (!isQmlLine(type, context, message) || isAllowed(message) || takeExpected(message))
        return;
    if (s_reaction)
        s_reaction(message, context.file, context.line);
}

void failCurrentTest(const QString& line, const char* file, int lineNumber)
{
    // QtTest keeps its results on the main thread: a line from elsewhere fails the test running then.
    if (QCoreApplication::instance() && QThread::currentThread() != QCoreApplication::instance()->thread()) {
        const QByteArray where(file ? file : "");
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [line, where, lineNumber] { failCurrentTest(line, where.constData(), lineNumber); },
            Qt::QueuedConnection);
        return;
    }
    const QByteArray text = QByteArrayLiteral("QML warning: ") + line.toUtf8();
    if (!QTest::currentTestFunction()) {
        // Between test functions nothing can fail; the line is on the output above.
        std::fprintf(stderr, "%s (outside a test function)\n", text.constData());
        return;
    }
    QTest::qFail(text.constData(), file ? file : __FILE__, file ? lineNumber : __LINE__);
}

} // namespace

bool isQmlLine(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (type == QtDebugMsg || type == QtInfoMsg)
        return false;
    const QByteArrayView category(context.category ? context.category : "");
    if (category == "qml" || category == "js" || category.startsWith("qt.qml"))
        return true;
    const QByteArrayView file(context.file ? context.file : "");
    if (file.endsWith(".qml") || file.endsWith(".js") || file.startsWith("qrc:") || file.startsWith("file:"))
        return true;
    // The engine prints its errors as "<url>:<line>:<column>: <text>", or "<Unknown File>: <text>", and
    // attached warnings as "QML <Type>: <text>".
    static const QRegularExpression engineLine(QStringLiteral(
        R"(^(<Unknown File>|qrc:|file:|QML |QQml)|\.qml(:\d+)+: |Binding loop detected|^Qt Quick Layouts: )"));
    return engineLine.match(message).hasMatch();
}

bool isAllowed(const QString& message)
{
    for (const QRegularExpression& line : allowList()) {
        if (line.match(message).hasMatch())
            return true;
    }
    return false;
}

void expect(const QRegularExpression& pattern)
{
    const QMutexLocker lock(&s_expectedMutex);
    s_expected.append(pattern);
}

void install(Reaction reaction)
{
    s_reaction = reaction;
    const QtMessageHandler previous = qInstallMessageHandler(handle);
    if (previous != handle)
        s_previous = previous;
}

void failTests()
{
    install(failCurrentTest);
}

} // namespace QmlWarnings
