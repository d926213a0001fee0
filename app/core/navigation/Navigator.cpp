/*
 * Keeps the page stack and turns each change into signals for the view and a task for the caller.
 * A change runs at once or, when the gate holds its url, waits in changeOnceOpen(). It then gives
 * the page an id and a Departure, updates m_pages, emits its signals and returns awaitDeparture().
 * When the page leaves, depart() fires that Departure and the caller's task resumes. m_pages and
 * m_departures are linked by page id alone.
 */
#include "Navigator.h"

#include "core/logging/Logging.h"

#include <QPointer>
#include <QQmlEngine>
#include <qcoro/qcorosignal.h>

// Emits once when its page leaves the stack; the awaiting push resumes with the result.
class Navigator::Departure : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

signals:
    void departed(const QVariant& result);
};

Navigator& Navigator::instance()
{
    static Navigator* navigator = new Navigator(nullptr);
    return *navigator;
}

Navigator* Navigator::create(QQmlEngine*, QJSEngine*)
{
    QQmlEngine::setObjectOwnership(&instance(), QQmlEngine::CppOwnership);
    return &instance();
}

Navigator::Navigator(QObject* parent)
    : QObject(parent)
{
}

Navigator::~Navigator() = default;

Navigator::Page Navigator::makePage(QUrl url, QVariantMap properties)
{
    Page page{m_nextId++, std::move(url), std::move(properties)};
    page.properties.insert(QStringLiteral("pageId"), page.id);
    // Registered before the change is signalled, so depart() finds the entry even if a slot closes
    // the page straight away.
    m_departures.append({page.id, new Departure(this)});
    return page;
}

QCoro::Task<QVariant> Navigator::awaitDeparture(int pageId)
{
    Departure* departure = nullptr;
    for (const auto& [id, candidate] : std::as_const(m_departures)) {
        if (id == pageId)
            departure = candidate;
    }
    // No entry means the page already left while its change was being signalled, so the caller
    // gets null at once instead of waiting for a signal that has passed.
    if (!departure)
        co_return QVariant();
    // The signal reaches us queued; the departure object lives until then.
    const QVariant result = co_await qCoro(departure, &Departure::departed);
    departure->deleteLater();
    co_return result;
}

void Navigator::depart(int pageId, const QVariant& result)
{
    for (qsizetype i = 0; i < m_departures.size(); ++i) {
        if (m_departures[i].first == pageId) {
            // Taken out of the list before the signal, so a page departs at most once: a second
            // call for the same id finds nothing.
            Departure* departure = m_departures.takeAt(i).second;
            emit departure->departed(result);
            return;
        }
    }
}

QCoro::Task<QVariant> Navigator::changeOnceOpen(Change change, QUrl url, QVariantMap properties)
{
    // The navigator may be destroyed while the gate is awaited, so this is checked before any
    // member is used again.
    const QPointer<Navigator> self(this);
    try {
        co_await m_gate.open();
    } catch (const std::exception& error) {
        qCWarning(lcUi).noquote() << "The page cannot be shown:" << url.fileName() << error.what();
        co_return QVariant();
    }
    if (!self)
        co_return QVariant();
    // The change applies to the stack as it is now, not as it was when requested: a held replace()
    // removes whichever page is on top once the gate has opened.
    co_return co_await (this->*change)(std::move(url), std::move(properties));
}

QCoro::Task<QVariant> Navigator::push(QUrl url, QVariantMap properties)
{
    if (held(url))
        return changeOnceOpen(&Navigator::pushNow, std::move(url), std::move(properties));
    // pushNow() is a plain function, so the stack has changed and the signals have been emitted
    // before push() returns.
    return pushNow(std::move(url), std::move(properties));
}

QCoro::Task<QVariant> Navigator::replace(QUrl url, QVariantMap properties)
{
    if (held(url))
        return changeOnceOpen(&Navigator::replaceNow, std::move(url), std::move(properties));
    return replaceNow(std::move(url), std::move(properties));
}

QCoro::Task<QVariant> Navigator::pushAndRemoveAll(QUrl url, QVariantMap properties)
{
    if (held(url))
        return changeOnceOpen(&Navigator::pushAndRemoveAllNow, std::move(url), std::move(properties));
    return pushAndRemoveAllNow(std::move(url), std::move(properties));
}

QCoro::Task<QVariant> Navigator::pushNow(QUrl url, QVariantMap properties)
{
    const Page page = makePage(std::move(url), std::move(properties));
    m_pages.append(page);
    emit pushed(page.id, page.url, page.properties);
    emit depthChanged();
    return awaitDeparture(page.id);
}

QCoro::Task<QVariant> Navigator::replaceNow(QUrl url, QVariantMap properties)
{
    const Page page = makePage(std::move(url), std::move(properties));
    std::optional<int> leaving;
    // With pages 1 and 2 on the stack, page 3 takes the place of 2, whose awaiter gets null. On an
    // empty stack nothing departs, and the page is still announced as `replaced`.
    if (!m_pages.isEmpty())
        leaving = m_pages.takeLast().id;
    m_pages.append(page);
    emit replaced(page.id, page.url, page.properties);
    if (leaving)
        depart(*leaving, {});
    emit depthChanged();
    return awaitDeparture(page.id);
}

QCoro::Task<QVariant> Navigator::pushAndRemoveAllNow(QUrl url, QVariantMap properties)
{
    const Page page = makePage(std::move(url), std::move(properties));
    const QList<Page> leaving = std::exchange(m_pages, {page});
    emit reset(page.id, page.url, page.properties);
    // Departs from the top down: a stack of 1, 2, 3 leaves as 3, 2, 1, after the view has been
    // told of the new page.
    for (auto it = leaving.crbegin(); it != leaving.crend(); ++it)
        depart(it->id, {});
    emit depthChanged();
    return awaitDeparture(page.id);
}

QVariantList Navigator::pageList() const
{
    QVariantList list;
    for (const Page& page : m_pages) {
        list.append(QVariantMap{{QStringLiteral("pageId"), page.id},
                                {QStringLiteral("url"), page.url},
                                {QStringLiteral("properties"), page.properties}});
    }
    return list;
}

void Navigator::pop(const QVariant& result)
{
    if (m_pages.isEmpty())
        return;
    // This also removes the last page; canPop() is what tells a caller whether one would remain.
    const int leaving = m_pages.takeLast().id;
    emit popped(leaving);
    depart(leaving, result);
    emit depthChanged();
}

void Navigator::popPage(int pageId, const QVariant& result)
{
    // Once page 5 is gone, a second popPage(5) finds another id on top and does nothing, so it
    // cannot close the page beneath.
    if (!m_pages.isEmpty() && m_pages.last().id == pageId)
        pop(result);
}

#include "Navigator.moc"
