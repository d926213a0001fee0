/*
 * Runs HTTP calls as coroutines over one QNetworkAccessManager. The public request methods all end
 * in run, which merges the request's options with the client's, registers an HttpCall and makes
 * one HttpTransfer per hop until an answer is not a redirect to follow. The HttpCall carries the
 * overall cap and the cancellation across those hops, and closing the client aborts the registered
 * calls through it.
 */
#include "HttpClient.h"

#include "HttpCall.h"
#include "HttpUrls.h"

#include <QNetworkAccessManager>
#include <QScopeGuard>
#include <qcoro/qcorosignal.h>

namespace {

const QString closedReason = QStringLiteral("HTTP client closed");

bool isFollowedRedirect(int status)
{
    return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

bool accepts(HttpStatusPolicy policy, int status)
{
    return policy == HttpStatusPolicy::Any || (status >= 200 && status <= 299);
}

bool containsHeader(const HttpHeaders& headers, const QByteArray& name)
{
    for (const auto& header : headers) {
        if (header.first.compare(name, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

} // namespace

HttpClient::HttpClient(HttpClientOptions options, QObject* parent)
    : QObject(parent)
    , m_options(std::move(options))
    , m_network(new QNetworkAccessManager(this))
{
    m_network->setRedirectPolicy(QNetworkRequest::ManualRedirectPolicy);
    m_network->setAutoDeleteReplies(false);
    // Loading the system's authorities reads their files from disk: done once, not per request.
    if (!m_options.extraCaCertificates.isEmpty()) {
        m_tls = QSslConfiguration::defaultConfiguration();
        // setCaCertificates replaces the whole list, so the system's authorities are put back
        // together with the extra ones.
        m_tls->setCaCertificates(QSslConfiguration::systemCaCertificates() + m_options.extraCaCertificates);
    }
}

HttpClient::~HttpClient()
{
    // Done in the destructor's body, while m_calls and the child network manager still exist.
    close();
}

QCoro::Task<HttpReply> HttpClient::send(HttpRequestOptions request)
{
    return run(std::move(request), nullptr);
}

QCoro::Task<HttpReply> HttpClient::get(const QString& url, HttpRequestOptions request)
{
    request.method = "GET";
    request.url = url;
    return run(std::move(request), nullptr);
}

QCoro::Task<HttpReply> HttpClient::stream(HttpRequestOptions request, ChunkSink onChunk)
{
    return run(std::move(request), std::move(onChunk));
}

void HttpClient::close()
{
    // Set before the aborts, so that code woken by one of them cannot start a new call on this
    // client.
    m_closed = true;
    // An abort may let a run finish and remove its entry from m_calls, so the loop walks a copy.
    // The QPointer turns null for a call that ended meanwhile.
    const QList<QPointer<HttpCall>> calls = m_calls;
    for (const QPointer<HttpCall>& call : calls) {
        if (call)
            call->abort(HttpError::cancelled(closedReason));
    }
}

// The parameters are taken by value because they must live in the coroutine's frame across each
// co_await. A null onChunk means the body is collected into the reply.
QCoro::Task<HttpReply> HttpClient::run(HttpRequestOptions request, ChunkSink onChunk)
{
    if (m_closed)
        throw HttpError::cancelled(closedReason);
    const int maxRedirects = request.maxRedirects.value_or(m_options.maxRedirects);
    const HttpStatusPolicy policy = request.statusPolicy.value_or(m_options.statusPolicy);
    const HttpHeaders headers = headersFor(request);
    HttpTransfer::Settings settings;
    settings.timeouts = timeoutsFor(request);
    settings.maxBodyBytes = request.maxBodyBytes;
    settings.sink = std::move(onChunk);
    // A redirect that will be followed does not count as streamable, so its body is kept from the
    // sink. With maxRedirects 0 and the Any policy, a 302 is the final answer and does stream.
    settings.streamsStatus = [policy, maxRedirects](int status) {
        return accepts(policy, status) && !(maxRedirects > 0 && isFollowedRedirect(status));
    };
    QUrl url = HttpUrls::requestUrl(m_options.baseUrl, request.url, request.query);
    // The network layer would also read file:, qrc: and data: addresses: a provider's text never may.
    if (!HttpUrls::isWebAddress(url))
        throw HttpError::protocol(QStringLiteral("HTTP request to an address that is not http(s) refused"));
    QByteArray method = request.method;
    QByteArray body = request.body;

    HttpCall call(request.cancelToken, request.totalTimeout);
    m_calls.append(&call);
    const QPointer<HttpClient> self(this);
    // Declared after call, so it runs first on every exit, throws included, and takes the address
    // out of the list before the call is destroyed. The QPointer keeps it off the list of a client
    // that is already gone.
    const auto forget = qScopeGuard([&call, self] {
        if (self)
            self->m_calls.removeAll(&call);
    });

    for (int redirects = 0;; ++redirects) {
        // A client destroyed meanwhile has aborted this call, so `this` is only used while it lives.
        if (call.abortedWith())
            throw *call.abortedWith();
        // Worked out anew for each hop, since a redirect may have dropped the body.
        settings.uploadBytes = body.size();
        HttpTransfer transfer(startReply(method, url, headers, body), settings);
        call.attach(&transfer);
        co_await qCoro(&transfer, &HttpTransfer::done);
        call.attach(nullptr);
        if (transfer.failure())
            std::rethrow_exception(transfer.failure());
        HttpReply reply = transfer.takeReply();

        if (maxRedirects > 0 && isFollowedRedirect(reply.status)) {
            // redirects counts the hops already followed: with a limit of 2, the first two
            // redirects are followed and the third throws.
            if (redirects >= maxRedirects)
                throw HttpError::protocol(
                    QStringLiteral("HTTP redirect limit of %1 exceeded").arg(maxRedirects));
            const std::optional<QUrl> target = HttpUrls::redirectTarget(url, reply.header("Location"));
            if (!target)
                throw HttpError::protocol(
                    QStringLiteral("HTTP redirect to a missing, invalid or less safe location refused"));
            url = *target;
            // As browsers do: 303, and 301/302 after a POST, continue as a GET without the body.
            if (reply.status == 303 || (method == "POST" && (reply.status == 301 || reply.status == 302))) {
                // Other cases keep method and body: a 307 after a POST is posted again, and a 301
                // after a PUT stays a PUT.
                method = "GET";
                body.clear();
            }
            continue;
        }
        // With maxRedirects 0, a 3xx answer also gets here and fails as a status error unless the
        // policy is Any.
        if (!accepts(policy, reply.status))
            throw HttpError::status(std::move(reply));
        co_return reply;
    }
}

QNetworkReply* HttpClient::startReply(const QByteArray& method, const QUrl& url, const HttpHeaders& headers,
                                      const QByteArray& body)
{
    QNetworkRequest request(url);
    for (const auto& [name, value] : headers)
        request.setRawHeader(name, value);
    request.setAttribute(QNetworkRequest::Http2AllowedAttribute, false);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    if (m_tls && url.scheme() == QLatin1String("https"))
        request.setSslConfiguration(*m_tls);
    // Only a GET without a body takes this path; one with a body goes through sendCustomRequest,
    // as POST does, so that its bytes are sent. A HEAD leaves any body out.
    if (method == "GET" && body.isEmpty())
        return m_network->get(request);
    if (method == "HEAD")
        return m_network->head(request);
    return m_network->sendCustomRequest(request, method, body);
}

// A request's header replaces the client's of the same name in any letter case: "accept" in the
// request drops the client's "Accept". If the request itself repeats a name, the last value wins,
// because startReply sets each one with setRawHeader.
HttpHeaders HttpClient::headersFor(const HttpRequestOptions& request) const
{
    HttpHeaders merged;
    for (const auto& header : m_options.headers) {
        if (!containsHeader(request.headers, header.first))
            merged.append(header);
    }
    merged.append(request.headers);
    return merged;
}

// Each phase falls back on its own: a request that sets only receiveTimeout keeps the client's
// connect and send limits. A zero counts as set.
HttpTimeouts HttpClient::timeoutsFor(const HttpRequestOptions& request) const
{
    const HttpTimeouts& base = m_options.timeouts;
    return {request.connectTimeout ? request.connectTimeout : base.connect,
            request.sendTimeout ? request.sendTimeout : base.send,
            request.receiveTimeout ? request.receiveTimeout : base.receive};
}
