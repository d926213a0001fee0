/*
 * Loads one channel's archived programmes at a time and keeps each list for the next time that
 * channel is chosen. Each load takes a new number from m_requests, which outdates the loads before
 * it, and after waiting it checks that number before it fills the cache or the shown list.
 * m_request holds the running request's token so that a newer load, cancel or end can close it.
 * Views learn of new state through changed.
 */
#include "ReplayGuideLoader.h"

#include "core/async/BackgroundWorker.h"
#include "core/network/http/CancelToken.h"
#include "core/xtream/XtreamApiClient.h"

#include <QPointer>

namespace {

constexpr int kGoodStatus = 200;

} // namespace

ReplayGuideLoader::ReplayGuideLoader(std::shared_ptr<const XtreamApiClient> xtream,
                                     std::function<QString()> selectedStreamId, Options options,
                                     QObject* parent)
    : QObject(parent)
    , m_xtream(std::move(xtream))
    , m_selectedStreamId(std::move(selectedStreamId))
    , m_options(std::move(options))
{
}

ReplayGuideLoader::~ReplayGuideLoader()
{
    end();
}

void ReplayGuideLoader::setSource(QString host, bool loginComplete)
{
    m_host = std::move(host);
    m_loginComplete = loginComplete;
}

// The selection counts too: once another channel is selected, a load is no longer current even if
// no newer load has begun.
bool ReplayGuideLoader::isCurrent(int number, const QString& streamId) const
{
    return !m_ended && m_requests.isCurrent(number) && m_selectedStreamId && m_selectedStreamId() == streamId;
}

void ReplayGuideLoader::show(const QString& streamId, QList<ReplayProgram> programmes)
{
    m_shown = {{streamId, std::move(programmes)}};
    emit changed();
}

void ReplayGuideLoader::closeRequest()
{
    if (m_request)
        m_request->cancel(QStringLiteral("The replay guide request was replaced"));
    m_request.reset();
}

QCoro::Task<void> ReplayGuideLoader::loadForChannel(QString streamId, bool debounce)
{
    if (m_ended)
        co_return;
    // The loader may be destroyed while the coroutine waits. `self` is then null, and no member
    // may be touched.
    const QPointer<ReplayGuideLoader> self(this);
    // The number moves on before the old request is closed, so the old load is already outdated
    // even if closing resumes it at once.
    const int number = m_requests.next();
    closeRequest();
    if (debounce) {
        co_await m_options.clock->sleep(m_options.debounce);
        if (!self || !self->isCurrent(number, streamId))
            co_return;
    }
    if (streamId.isEmpty() || m_host.isEmpty() || !m_loginComplete)
        co_return;
    const bool selected = m_selectedStreamId && m_selectedStreamId() == streamId;
    // An empty list is a hit as well, so a channel whose request failed is not asked for again.
    if (const auto cached = m_cache.constFind(streamId); cached != m_cache.constEnd()) {
        if (selected) {
            m_loading.clear();
            show(streamId, *cached);
        }
        co_return;
    }
    if (selected) {
        m_loading = {streamId};
        m_shown.clear();
        emit changed();
    }

    const auto token = CancelToken::create();
    m_request = token;
    // A copy of the pointer keeps the client alive during the request even if the loader goes.
    const std::shared_ptr<const XtreamApiClient> xtream = m_xtream;
    std::optional<QList<ReplayProgram>> programmes;
    // Stays false when the call ends without a reply: nothing is cached then, and the channel can
    // be requested again.
    bool answered = false;
    try {
        const std::optional<HttpReply> reply = co_await xtream->simpleDataTable(m_host, streamId, token);
        answered = reply.has_value();
        // Parsed on a worker: a table of a week's programmes would stall the screen. Named before the
        // co_await: GCC 12 destroys a temporary lambda inside a co_await expression twice.
        if (reply && reply->status == kGoodStatus) {
            auto parse = [body = reply->body] { return ReplayGuide::programmesFromAnswer(body); };
            programmes = co_await runInBackground(std::move(parse));
        } else if (reply) {
            programmes = QList<ReplayProgram>();
        }
    } catch (...) {
        // Time-out, connection error, a closed request, no JSON, a time out of range: nothing to show.
        answered = true;
    }
    if (!self)
        co_return;
    // A newer load may have stored its own token here; dropping that one would leave its request
    // with no way to be closed.
    if (m_request == token)
        m_request.reset();
    // A newer load, a cancel or the end moved the number on: the answer and its failure are dropped.
    if (answered && isCurrent(number, streamId)) {
        const QList<ReplayProgram> result = programmes.value_or(QList<ReplayProgram>());
        m_cache.insert(streamId, result);
        m_shown = {{streamId, result}};
    }
    // The selection is not asked here, so the mark also goes when another channel was selected
    // without a new load.
    if (!m_ended && m_requests.isCurrent(number))
        m_loading.remove(streamId);
    emit changed();
}

void ReplayGuideLoader::cancel()
{
    m_requests.invalidate();
    closeRequest();
    if (m_ended)
        return;
    m_loading.clear();
    emit changed();
}

void ReplayGuideLoader::clearShown()
{
    // A running load is not outdated by this and can still fill the shown list; cancel is what
    // stops it.
    m_shown.clear();
    m_loading.clear();
    emit changed();
}

void ReplayGuideLoader::end()
{
    // A second call does nothing, so the destructor can call this after the screen already has.
    if (m_ended)
        return;
    m_requests.invalidate();
    closeRequest();
    m_ended = true;
}
