/*
 * Builds the player API requests and sends them through the shared HTTP client. Requests for the
 * current account await the login source, let currentAccountRequest turn the login into a base
 * request, then add their own parameters, time-outs, size limit and cancel token. signIn and
 * catalogueList work from credentials handed to them instead. An empty optional means that nothing
 * was sent, while a failure of the HTTP client reaches the caller as an exception through
 * co_await.
 */
#include "XtreamApiClient.h"

#include "AccountAnswer.h"

#include "core/identity/HostUrl.h"
#include "core/network/http/HttpClient.h"

namespace {

// asStored sends the credentials exactly as the login source gave them; trimmed strips white space
// at both ends, for values the user typed or a caller passed in.
enum class Values { asStored, trimmed };

// The one place a player API query is put together: the credentials first, then the action and its
// parameters.
HttpQuery playerQuery(const XtreamLogin& login, Values values, const QString& action = {})
{
    const bool trim = values == Values::trimmed;
    HttpQuery query{{QStringLiteral("username"), trim ? login.userName.trimmed() : login.userName},
                    {QStringLiteral("password"), trim ? login.password.trimmed() : login.password}};
    // Without an action the query carries the credentials alone, which is what signIn and
    // accountInfo send.
    if (!action.isEmpty())
        query.append({QStringLiteral("action"), action});
    return query;
}

// A request of the current account at its player API; none when its login is incomplete.
std::optional<HttpRequestOptions> currentAccountRequest(const std::optional<XtreamLogin>& login,
                                                        const QString& action = {})
{
    // Callers hand on the login source's result unchecked, so an absent login has to be caught
    // here before it is dereferenced.
    if (!login || !login->isComplete())
        return std::nullopt;
    HttpRequestOptions request;
    // apiUrl may hold just the host, so it is converted to the API address for each request.
    request.url = HostUrl::api(login->apiUrl);
    request.query = playerQuery(*login, Values::asStored, action);
    return request;
}

} // namespace

XtreamApiClient::XtreamApiClient(std::shared_ptr<HttpClient> http, LoginSource currentLogin)
    : m_http(std::move(http))
    , m_currentLogin(std::move(currentLogin))
{
}

XtreamApiClient::~XtreamApiClient() = default;

QCoro::Task<std::optional<XtreamLogin>> XtreamApiClient::currentLogin() const
{
    // Calling an empty std::function throws std::bad_function_call, so a client built without a
    // login source reports "no login" instead.
    if (!m_currentLogin)
        co_return std::nullopt;
    co_return co_await m_currentLogin();
}

// The texts are taken by value so that the coroutine frame owns them; references to a caller's
// temporaries could dangle once the coroutine is suspended.
QCoro::Task<std::optional<HttpReply>> XtreamApiClient::signIn(QString address, QString userName,
                                                              QString password, SignInLimits limits) const
{
    const QString apiUrl = HostUrl::api(address);
    if (apiUrl.isEmpty())
        co_return std::nullopt;
    HttpRequestOptions request;
    request.url = apiUrl;
    request.query = playerQuery(XtreamLogin{apiUrl, userName, password}, Values::trimmed);
    request.sendTimeout = limits.timeout;
    request.receiveTimeout = limits.timeout;
    // The same limit also covers the exchange as a whole: with the default of 12000 ms, several
    // redirects share those 12 s and do not get 12 s each.
    request.totalTimeout = limits.timeout;
    request.maxRedirects = limits.maxRedirects;
    request.statusPolicy = HttpStatusPolicy::Success;
    // This token is made here and not handed to the caller, who therefore cannot cancel a sign-in;
    // the time-outs are what bound it.
    request.cancelToken = CancelToken::create();
    request.maxBodyBytes = AccountAnswer::kMaxBytes;
    // Held here: the caller may drop its service while the answer comes in.
    const std::shared_ptr<HttpClient> http = m_http;
    co_return co_await http->send(std::move(request));
}

QCoro::Task<std::optional<HttpReply>> XtreamApiClient::accountInfo(std::shared_ptr<CancelToken> cancel) const
{
    // Copied before the first co_await, since this client may be destroyed while the login is
    // being read. After that point only locals and static constants may be used; the other
    // requests that read the login follow the same order.
    const std::shared_ptr<HttpClient> http = m_http;
    const std::optional<XtreamLogin> login = co_await currentLogin();
    std::optional<HttpRequestOptions> request = currentAccountRequest(login);
    if (!request)
        co_return std::nullopt;
    request->sendTimeout = kAccountInfoTimeout;
    request->receiveTimeout = kAccountInfoTimeout;
    request->cancelToken = std::move(cancel);
    request->maxBodyBytes = AccountAnswer::kMaxBytes;
    co_return co_await http->send(std::move(*request));
}

QCoro::Task<QByteArray> XtreamApiClient::catalogueList(XtreamLogin login, QString action, ListLimits limits,
                                                       std::shared_ptr<CancelToken> cancel) const
{
    const std::shared_ptr<HttpClient> http = m_http;
    HttpRequestOptions request;
    // The login is not checked for completeness here, so the caller has to pass a usable one.
    // Because it is a parameter, a series of lists stays with one account even if the current
    // account changes in between.
    request.query = playerQuery(login, Values::trimmed, action);
    request.connectTimeout = kCatalogueConnectTimeout;
    request.sendTimeout = kCatalogueTimeout;
    request.receiveTimeout = kCatalogueTimeout;
    request.totalTimeout = limits.deadline;
    request.maxBodyBytes = limits.maxBytes;
    request.cancelToken = std::move(cancel);
    // The address is passed to get directly, so request.url stays unset. Only the body is
    // returned: the caller sees neither status nor headers.
    HttpReply reply = co_await http->get(login.apiUrl, std::move(request));
    co_return std::move(reply.body);
}

QCoro::Task<std::optional<HttpReply>> XtreamApiClient::shortEpg(QString streamId, int limit,
                                                                std::shared_ptr<CancelToken> cancel) const
{
    const std::shared_ptr<HttpClient> http = m_http;
    const std::optional<XtreamLogin> login = co_await currentLogin();
    std::optional<HttpRequestOptions> request = currentAccountRequest(login, QStringLiteral("get_short_epg"));
    if (!request)
        co_return std::nullopt;
    // The parameters follow the credentials and the action: for stream 42 and a limit of 4 the
    // query ends with stream_id=42 and limit=4.
    request->query.append({QStringLiteral("stream_id"), streamId});
    request->query.append({QStringLiteral("limit"), QString::number(limit)});
    request->sendTimeout = kShortEpgTimeout;
    request->receiveTimeout = kShortEpgTimeout;
    request->statusPolicy = HttpStatusPolicy::Success;
    request->cancelToken = std::move(cancel);
    request->maxBodyBytes = kShortEpgMaxBytes;
    co_return co_await http->send(std::move(*request));
}

QCoro::Task<std::optional<HttpReply>> XtreamApiClient::movieInfo(QString streamId,
                                                                 std::shared_ptr<CancelToken> cancel) const
{
    // This is no coroutine itself: it returns titleInfo's task, and the moved arguments live on in
    // that coroutine's frame.
    return titleInfo(QStringLiteral("get_vod_info"), QStringLiteral("vod_id"), std::move(streamId),
                     kMovieDetailsTimeout, std::move(cancel));
}

QCoro::Task<std::optional<HttpReply>> XtreamApiClient::seriesInfo(QString seriesId,
                                                                  std::shared_ptr<CancelToken> cancel) const
{
    return titleInfo(QStringLiteral("get_series_info"), QStringLiteral("series_id"), std::move(seriesId),
                     kSeriesDetailsTimeout, std::move(cancel));
}

QCoro::Task<std::optional<HttpReply>> XtreamApiClient::titleInfo(QString action, QString idName, QString id,
                                                                 std::chrono::seconds timeout,
                                                                 std::shared_ptr<CancelToken> cancel) const
{
    const std::shared_ptr<HttpClient> http = m_http;
    const std::optional<XtreamLogin> login = co_await currentLogin();
    std::optional<HttpRequestOptions> request = currentAccountRequest(login, action);
    if (!request)
        co_return std::nullopt;
    // The parameter name has to fit the action: movie 77 is asked for with get_vod_info and
    // vod_id=77, a series with get_series_info and series_id.
    request->query.append({idName, id});
    request->sendTimeout = timeout;
    request->receiveTimeout = timeout;
    request->cancelToken = std::move(cancel);
    request->maxBodyBytes = kTitleInfoMaxBytes;
    co_return co_await http->send(std::move(*request));
}

QCoro::Task<std::optional<HttpReply>>
XtreamApiClient::simpleDataTable(QString host, QString streamId, std::shared_ptr<CancelToken> cancel) const
{
    const std::shared_ptr<HttpClient> http = m_http;
    std::optional<XtreamLogin> login = co_await currentLogin();
    // The screen's own host: the active host may differ from the address the account signed in at.
    if (login)
        login->apiUrl = HostUrl::api(host);
    // The host has to be replaced before this call, because the completeness check inside it must
    // judge the screen's host and not the account's. HostUrl::api runs on the address a second
    // time there, so it has to leave its own result unchanged.
    std::optional<HttpRequestOptions> request =
        currentAccountRequest(login, QStringLiteral("get_simple_data_table"));
    if (!request || host.isEmpty() || streamId.isEmpty())
        co_return std::nullopt;
    request->query.append({QStringLiteral("stream_id"), streamId});
    // Only the total time is set; the separate send and receive time-outs keep the defaults of
    // HttpRequestOptions.
    request->totalTimeout = kSimpleDataTableTimeout;
    request->statusPolicy = HttpStatusPolicy::Any;
    request->cancelToken = std::move(cancel);
    request->maxBodyBytes = kSimpleDataTableMaxBytes;
    co_return co_await http->send(std::move(*request));
}
