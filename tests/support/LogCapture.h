/*
 * Puts itself in as Qt's message handler and restores the former one on destruction; the state is
 * static because a handler is a plain function, so only one capture may live at a time.
 */
#pragma once

#include <QStringList>
#include <QtGlobal>

// Collects every log line written while it lives (debug lines included), then passes them on.
class LogCapture {
public:
    LogCapture()
    {
        s_lines = {};
        s_previous = qInstallMessageHandler(collect);
    }
    ~LogCapture() { qInstallMessageHandler(s_previous); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    QStringList lines() const { return s_lines; }
    // Counts lines, not occurrences: a line holding `part` twice counts once.
    int count(const QString& part) const { return int(s_lines.filter(part).size()); }

private:
    static void collect(QtMsgType type, const QMessageLogContext& context, const QString& message)
    {
        s_lines.append(message);
        if (s_previous)
            s_previous(type, context, message);
    }

    static inline QStringList s_lines;
    static inline QtMessageHandler s_previous = nullptr;
};
