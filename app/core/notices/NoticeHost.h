#pragma once

#include <QColor>
#include <QObject>
#include <QQueue>
#include <QString>
#include <QTimer>
#include <QtQml/qqmlregistration.h>

#include <chrono>

// Transient notices at the bottom of the window. `show` hides the notice on screen first; `enqueue`
// waits for it to finish (used for the playback access notices).
class NoticeHost : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QString text READ text NOTIFY currentChanged)
    Q_PROPERTY(bool visible READ isVisible NOTIFY currentChanged)
    // The background the screen asked for, else the default one.
    Q_PROPERTY(QColor background READ background NOTIFY currentChanged)

public:
    static NoticeHost& instance();
    static NoticeHost* create(class QQmlEngine*, class QJSEngine*);
    // No default argument: Qt 6.4 would build a second instance for QML from a default constructor.
    explicit NoticeHost(QObject* parent);

    Q_INVOKABLE void show(const QString& text, const QColor& background = QColor());
    Q_INVOKABLE void enqueue(const QString& text, const QColor& background = QColor());
    Q_INVOKABLE void hideCurrent();

    QString text() const { return m_current.text; }
    QColor background() const
    {
        return m_current.background.isValid() ? m_current.background : QColor(QRgb(0xFF323232));
    }
    bool isVisible() const { return m_visible; }
    int pendingCount() const { return int(m_queue.size()); }

    void setDisplayDuration(std::chrono::milliseconds duration) { m_timer.setInterval(duration); }

signals:
    void currentChanged();

private:
    void showNext();

    struct Notice {
        QString text;
        QColor background;
    };
    Notice m_current;
    bool m_visible = false;
    QQueue<Notice> m_queue;
    QTimer m_timer;
};
