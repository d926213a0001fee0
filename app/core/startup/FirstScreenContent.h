#pragma once

#include <QObject>

// Whether the first screen a start opens has drawn what it reads (the home's rails). Start-up work the
// screen does not need (loading the media engine) waits for it, so it does not compete with the reads.
class FirstScreenContent : public QObject {
    Q_OBJECT

public:
    static FirstScreenContent& instance();

    bool isShown() const { return m_shown; }
    // Called by a screen once its content is applied; only the first call is announced.
    void markShown();

signals:
    void shown();

private:
    FirstScreenContent() = default;

    bool m_shown = false;
};
