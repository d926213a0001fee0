#pragma once

#include <QObject>
#include <QString>

#include <memory>

// A cancellation handle shared between whoever starts requests and whoever may stop them
// (a time-out, a change of selection, a screen's end). The first reason given is kept.
class CancelToken : public QObject {
    Q_OBJECT

public:
    static std::shared_ptr<CancelToken> create() { return std::make_shared<CancelToken>(); }

    void cancel(const QString& reason);
    bool isCancelled() const { return m_cancelled; }
    QString reason() const { return m_reason; }

signals:
    void cancelled(const QString& reason);

private:
    bool m_cancelled = false;
    QString m_reason;
};
