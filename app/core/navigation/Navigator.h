#pragma once

#include <QList>
#include <QObject>
#include <QUrl>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>

// The app's navigation stack. Controllers push pages and await their result; the root view mirrors the
// stack in a StackView by following the signals below.
class Navigator : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(int depth READ depth NOTIFY depthChanged)

public:
    struct Page {
        int id = 0;
        QUrl url;
        QVariantMap properties;
    };

    // Holds back the pages that cannot be shown yet: `holds` names them, `open` completes once they can
    // be shown or throws when they never can (the page is then dropped and its awaiter gets null).
    struct PageGate {
        std::function<bool(const QUrl&)> holds;
        std::function<QCoro::Task<void>()> open;
    };

    static Navigator& instance();
    static Navigator* create(class QQmlEngine*, class QJSEngine*);
    // No default argument: Qt 6.4 would build a second instance for QML from a default constructor.
    explicit Navigator(QObject* parent);
    ~Navigator() override;

    // Completes when the page leaves the stack, with the result it was popped with (or null).
    QCoro::Task<QVariant> push(QUrl url, QVariantMap properties = {});
    // The current page leaves (its awaiter gets null) and the new one takes its place.
    QCoro::Task<QVariant> replace(QUrl url, QVariantMap properties = {});
    // Every page leaves (their awaiters get null) and the new one becomes the only page.
    QCoro::Task<QVariant> pushAndRemoveAll(QUrl url, QVariantMap properties = {});

    void setPageGate(PageGate gate) { m_gate = std::move(gate); }

    Q_INVOKABLE void pop(const QVariant& result = {});
    Q_INVOKABLE bool canPop() const { return m_pages.size() > 1; }
    // Pops the page with this id when it is the top page (a page closing itself).
    Q_INVOKABLE void popPage(int pageId, const QVariant& result = {});

    // The stack as the view rebuilds it: maps with pageId, url and properties, bottom first.
    Q_INVOKABLE QVariantList pageList() const;

    int depth() const { return int(m_pages.size()); }
    const QList<Page>& pages() const { return m_pages; }

signals:
    void pushed(int pageId, const QUrl& url, const QVariantMap& properties);
    void replaced(int pageId, const QUrl& url, const QVariantMap& properties);
    void reset(int pageId, const QUrl& url, const QVariantMap& properties);
    void popped(int pageId);
    void depthChanged();

private:
    class Departure;
    using Change = QCoro::Task<QVariant> (Navigator::*)(QUrl, QVariantMap);

    bool held(const QUrl& url) const { return m_gate.holds && m_gate.holds(url); }
    QCoro::Task<QVariant> changeOnceOpen(Change change, QUrl url, QVariantMap properties);
    QCoro::Task<QVariant> pushNow(QUrl url, QVariantMap properties);
    QCoro::Task<QVariant> replaceNow(QUrl url, QVariantMap properties);
    QCoro::Task<QVariant> pushAndRemoveAllNow(QUrl url, QVariantMap properties);
    Page makePage(QUrl url, QVariantMap properties);
    QCoro::Task<QVariant> awaitDeparture(int pageId);
    void depart(int pageId, const QVariant& result);

    QList<Page> m_pages;
    int m_nextId = 1;
    QList<QPair<int, Departure*>> m_departures;
    PageGate m_gate;
};
