#pragma once

#include "HorizontalScrollRule.h"

#include <QObject>
#include <QPointer>
#include <QPropertyAnimation>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

#include <optional>

// The scroll state of HorizontalScrollArrows: which buttons can scroll the list (a ListView or other
// Flickable), kept current after every frame in which the list moved or changed size, and the animated
// step of a press. Updates requested within one frame are merged into one that runs after it.
class HorizontalScrollArrowsState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QQuickItem* list READ list WRITE setList NOTIFY listChanged)
    Q_PROPERTY(bool leftEnabled READ leftEnabled NOTIFY enabledChanged)
    Q_PROPERTY(bool rightEnabled READ rightEnabled NOTIFY enabledChanged)
    Q_PROPERTY(bool updateScheduled READ updateScheduled NOTIFY updateScheduledChanged)
    Q_PROPERTY(QString scrollLeftLabel READ scrollLeftLabel NOTIFY labelsChanged)
    Q_PROPERTY(QString scrollRightLabel READ scrollRightLabel NOTIFY labelsChanged)

public:
    static constexpr int kStepDurationMs = 250;

    explicit HorizontalScrollArrowsState(QObject* parent = nullptr);

    QQuickItem* list() const { return m_list; }
    void setList(QQuickItem* list);

    bool leftEnabled() const { return m_flags.left; }
    bool rightEnabled() const { return m_flags.right; }
    bool updateScheduled() const { return m_updateScheduled; }
    QString scrollLeftLabel() const;
    QString scrollRightLabel() const;

    // Queues an update of the flags for after the next frame, unless one is queued already.
    Q_INVOKABLE void requestUpdate();
    // A disabled direction does nothing.
    Q_INVOKABLE void scrollLeft();
    Q_INVOKABLE void scrollRight();

signals:
    void listChanged();
    void enabledChanged();
    void updateScheduledChanged();
    void labelsChanged();

private:
    void watch(QQuickItem* list);
    void setUpdateScheduled(bool scheduled);
    void runUpdate();
    void scroll(HorizontalScrollRule::Arrow arrow);
    bool rightToLeft() const;
    std::optional<HorizontalScrollRule::FlickableGeometry> geometry() const;

    QPointer<QQuickItem> m_list;
    HorizontalScrollRule::ArrowFlags m_flags;
    bool m_updateScheduled = false;
    QMetaObject::Connection m_frameConnection;
    QPropertyAnimation m_step;
};
