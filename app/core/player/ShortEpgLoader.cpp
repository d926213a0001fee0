/*
 * Fetches programme lists for two users, the selected channel and the player, which share one
 * cache but are cancelled separately. A load for the channel cancels its predecessor, may wait out
 * the debounce, tries the cache and then calls fetch, checking after each wait that it is still
 * wanted. fetch is static and works on copies, so it can finish after the loader is gone; it turns
 * failures into an empty list. After end() nothing new is requested or displayed.
 */
#include "ShortEpgLoader.h"

#include "core/async/BackgroundWorker.h"
#include "core/logging/Logging.h"
#include "core/network/http/CancelToken.h"
#include "core/network/http/HttpError.h"
#include "core/xtream/XtreamApiClient.h"

#include <QPointer>

#include <nlohmann/json.hpp>

namespace {

void cancel(std::shared_ptr<CancelToken>& token, const char* reason)
{
    if (token)
        token->cancel(QString::fromLatin1(reason));
    token.reset();
}

} // namespace

ShortEpgLoader::ShortEpgLoader(std::shared_ptr<const XtreamApiClient> xtream,
                               std::function<QString()> selectedStreamId, Options options, QObject* parent)
    : QObject(parent)
    , m_xtream(std::move(xtream))
    , m_selectedStreamId(std::move(selectedStreamId))
    , m_options(std::move(options))
{
}

ShortEpgLoader::~ShortEpgLoader()
{
    end();
}

bool ShortEpgLoader::isSelected(const QString& streamId) const
{
    return !m_ended && m_selectedStreamId && m_selectedStreamId() == streamId;
}

void ShortEpgLoader::setDisplayed(Guide guide)
{
    m_displayed = std::move(guide);
    emit displayedChanged();
}

QCoro::Task<void> ShortEpgLoader::loadForChannel(QString streamId, bool debounce)
{
    if (m_ended)
        co_return;
    const QPointer<ShortEpgLoader> self(this);
    // The new number makes older loads fail their current() check, even one still in its debounce,
    // which has no token to cancel.
    const int number = m_requests.next();
    cancel(m_currentCancel, kCurrentChannelChanged);
    // self is tested first: the loader may have been destroyed during a wait, and the other checks
    // read its members.
    auto current = [self, number, streamId] {
        return self && !self->m_ended && self->m_requests.isCurrent(number) && self->isSelected(streamId);
    };

    if (debounce) {
        // Fast moves through the list end here: with the default 450 ms, a channel left after 200
        // ms causes no request.
        co_await m_options.clock->sleep(m_options.debounce);
        if (!current())
            co_return;
    }
    if (const auto cached = m_cache.constFind(streamId); cached != m_cache.constEnd()) {
        if (isSelected(streamId))
            setDisplayed({{streamId, *cached}});
        co_return;
    }
    // Empties the list first, so the previous channel's programmes do not stand there while the
    // request runs.
    if (isSelected(streamId))
        setDisplayed({});
    const auto token = CancelToken::create();
    m_currentCancel = token;
    const QList<EpgProgram> programmes = co_await fetch(m_xtream, m_options.limit, streamId, token);
    if (token->isCancelled() || !current())
        co_return;
    m_cache.insert(streamId, programmes);
    setDisplayed({{streamId, programmes}});
    // A slot of displayedChanged may have started another load, whose token must stay.
    if (m_currentCancel == token)
        m_currentCancel.reset();
}

void ShortEpgLoader::cancelLoads(bool clearDisplayed)
{
    // Cancelling the tokens alone would miss a load still waiting out its debounce, which has none
    // yet.
    m_requests.invalidate();
    cancel(m_currentCancel, kCurrentChannelChanged);
    cancel(m_playingCancel, kPlayingChannelChanged);
    if (clearDisplayed && !m_ended)
        setDisplayed({});
}

QCoro::Task<QList<EpgProgram>> ShortEpgLoader::fetchForPlayer(QString streamId)
{
    // Runs before the cache lookup, so the earlier channel's request stops even when this one
    // needs none.
    cancel(m_playingCancel, kPlayingChannelChanged);
    if (const auto cached = m_cache.constFind(streamId); cached != m_cache.constEnd())
        co_return *cached;
    if (m_ended)
        co_return {};
    const QPointer<ShortEpgLoader> self(this);
    const auto token = CancelToken::create();
    m_playingCancel = token;
    const QList<EpgProgram> programmes = co_await fetch(m_xtream, m_options.limit, streamId, token);
    // Without the loader there is no cache to fill, but the caller still gets its list.
    if (!self)
        co_return programmes;
    if (!token->isCancelled())
        m_cache.insert(streamId, programmes);
    if (m_playingCancel == token)
        m_playingCancel.reset();
    co_return programmes;
}

GuideLoader ShortEpgLoader::playerGuideLoader()
{
    return
        [self = QPointer<ShortEpgLoader>(this)](const QString& streamId) -> QCoro::Task<QList<EpgProgram>> {
            // The inner lambda captures nothing, because its closure is destroyed at the end of
            // the statement while the coroutine's task lives on. The outer one is no coroutine, so
            // its own capture is not needed after it returns.
            if (!self)
                return []() -> QCoro::Task<QList<EpgProgram>> { co_return QList<EpgProgram>{}; }();
            return self->fetchForPlayer(streamId);
        };
}

void ShortEpgLoader::playerClosed()
{
    cancel(m_playingCancel, kPlayerClosed);
}

void ShortEpgLoader::end()
{
    // The destructor calls this again after an explicit end; the second call does nothing.
    if (m_ended)
        return;
    cancel(m_currentCancel, kScreenDisposed);
    cancel(m_playingCancel, kScreenDisposed);
    m_requests.invalidate();
    m_ended = true;
}

QList<EpgProgram> ShortEpgLoader::programmesFromAnswer(const QByteArray& body)
{
    using Json = nlohmann::ordered_json;
    Json answer = Json::parse(body.constBegin(), body.constEnd());
    // Some panels send the object as a JSON text.
    if (answer.is_string()) {
        const std::string text = answer.get<std::string>();
        // The inner text is parsed a second time below. An empty one would make that parse throw,
        // so it counts as no programmes.
        if (text.empty())
            return {};
        answer = Json::parse(text);
    }
    if (!answer.is_object())
        return {};
    const auto listings = answer.find("epg_listings");
    if (listings == answer.end() || !listings->is_array())
        return {};
    QList<EpgProgram> programmes;
    for (const Json& listing : *listings) {
        if (!listing.is_object())
            continue;
        EpgProgram programme = EpgProgram::fromJson(listing);
        if (!programme.title().isEmpty())
            programmes.append(std::move(programme));
    }
    return programmes;
}

QCoro::Task<QList<EpgProgram>> ShortEpgLoader::fetch(std::shared_ptr<const XtreamApiClient> xtream, int limit,
                                                     QString streamId, std::shared_ptr<CancelToken> cancel)
{
    // The line names the stream only: the request's address holds the credentials.
    try {
        const std::optional<XtreamLogin> login = co_await xtream->currentLogin();
        if (!login || !login->isComplete() || cancel->isCancelled())
            co_return {};
        qCDebug(lcNetwork).noquote() << "📺 Loading EPG for stream" << streamId;
        const std::optional<HttpReply> reply = co_await xtream->shortEpg(streamId, limit, cancel);
        if (!reply || cancel->isCancelled())
            co_return {};
        // Parsed on a worker: even a capped answer takes long enough to stall the guide's screen. Named
        // before the co_await: GCC 12 destroys a temporary lambda inside a co_await expression twice.
        auto parse = [body = reply->body] { return programmesFromAnswer(body); };
        co_return co_await runInBackground(std::move(parse));
    } catch (const HttpError& error) {
        if (error.kind() == HttpError::Kind::Cancelled || cancel->isCancelled())
            co_return {};
    } catch (...) {
    }
    // Both handlers lead here, except for an HttpError of a cancelled request, which ends without
    // a warning.
    qCWarning(lcNetwork).noquote() << "EPG load failed for stream" << streamId;
    co_return {};
}
