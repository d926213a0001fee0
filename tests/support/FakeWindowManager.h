/*
 * Stands in for a real window: commands append a line of text to `calls` and, where a query
 * depends on them, update the public field that the query returns. A test can preset those fields
 * to choose the starting state, then compare `calls` for content and order. Queries are logged
 * too, except size(), so an expected list has to include them.
 */
#pragma once

#include "core/platform/WindowManager.h"

#include <QStringList>

// Records every call in order; its state answers the queries.
class FakeWindowManager : public WindowManager {
    Q_OBJECT

public:
    using WindowManager::WindowManager;

    // A QCoro task starts running at the call, so the line is logged even before the caller awaits
    // it.
    QCoro::Task<void> ensureInitialized() override { record("ensureInitialized"); co_return; }
    QCoro::Task<void> waitUntilReadyToShow() override { record("waitUntilReadyToShow"); co_return; }
    void setTitleBarStyle(TitleBarStyle style, bool buttons) override
    {
        record(QStringLiteral("setTitleBarStyle(%1,%2)")
                   .arg(style == TitleBarStyle::Hidden ? "hidden" : "normal", buttons ? "buttons" : "nobuttons"));
    }
    bool isFullScreen() const override { const_cast<FakeWindowManager*>(this)->record("isFullScreen"); return fullScreen; }
    // The bool is formatted as a number: true is logged as setFullScreen(1).
    void setFullScreen(bool on) override { record(QStringLiteral("setFullScreen(%1)").arg(on)); fullScreen = on; }
    bool isMaximized() const override { const_cast<FakeWindowManager*>(this)->record("isMaximized"); return maximized; }
    void unmaximize() override { record("unmaximize"); maximized = false; }
    bool isMinimized() const override { const_cast<FakeWindowManager*>(this)->record("isMinimized"); return minimized; }
    void restore() override { record("restore"); minimized = false; }
    QSize size() const override { return windowSize; }
    void setSize(QSize s) override { record(QStringLiteral("setSize(%1x%2)").arg(s.width()).arg(s.height())); windowSize = s; }
    void setPosition(QPoint p) override { record(QStringLiteral("setPosition(%1,%2)").arg(p.x()).arg(p.y())); position = p; }
    void setMinimumSize(QSize s) override { record(QStringLiteral("setMinimumSize(%1x%2)").arg(s.width()).arg(s.height())); }
    // Padded to eight hex digits with alpha first, so qRgba(18, 52, 86, 0) is logged as
    // setBackgroundColor(00123456).
    void setBackgroundColor(QRgb c) override { record(QStringLiteral("setBackgroundColor(%1)").arg(c, 8, 16, QLatin1Char('0'))); }
    void setTitle(const QString& t) override { record(QStringLiteral("setTitle(%1)").arg(t)); }
    void show() override { record("show"); shown = true; }
    void focus() override { record("focus"); }

    void record(const QString& call) { calls.append(call); }
    void record(const char* call) { calls.append(QString::fromLatin1(call)); }

    QStringList calls;
    bool fullScreen = false;
    bool maximized = false;
    bool minimized = false;
    bool shown = false;
    QSize windowSize{800, 600};
    QPoint position;
};
