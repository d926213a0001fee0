#pragma once

#include "CancelToken.h"
#include "HttpError.h"
#include "HttpOptions.h"
#include "HttpReply.h"
#include "HttpTransfer.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QSslConfiguration>
#include <qcoro/qcorotask.h>

#include <optional>

class HttpCall;
class QNetworkAccessManager;
class QNetworkReply;

// The HTTP client of the app's services over QNetworkAccessManager. Every call fails with HttpError;
// closing the client (or destroying it) aborts the calls under way, which then fail as cancelled.
// HTTP/2 and caching are off, and redirects are followed here so the count and the scheme rule hold.
class HttpClient : public QObject {
    Q_OBJECT

public:
    using ChunkSink = HttpTransfer::ChunkSink;

    explicit HttpClient(HttpClientOptions options = {}, QObject* parent = nullptr);
    ~HttpClient() override;

    const HttpClientOptions& options() const { return m_options; }

    QCoro::Task<HttpReply> send(HttpRequestOptions request);
    QCoro::Task<HttpReply> get(const QString& url, HttpRequestOptions request = {});
    // Hands an accepted answer's body to onChunk as it arrives (the reply's body stays empty); the body
    // of a rejected status is collected into the error's response instead. A throw from onChunk aborts
    // the request and reaches the awaiter unchanged.
    QCoro::Task<HttpReply> stream(HttpRequestOptions request, ChunkSink onChunk);

    void close();
    bool isClosed() const { return m_closed; }

private:
    QCoro::Task<HttpReply> run(HttpRequestOptions request, ChunkSink onChunk);
    QNetworkReply* startReply(const QByteArray& method, const QUrl& url, const HttpHeaders& headers,
                              const QByteArray& body);
    HttpHeaders headersFor(const HttpRequestOptions& request) const;
    HttpTimeouts timeoutsFor(const HttpRequestOptions& request) const;

    HttpClientOptions m_options;
    QNetworkAccessManager* m_network;
    std::optional<QSslConfiguration> m_tls; // set when the options add authorities
    QList<QPointer<HttpCall>> m_calls;
    bool m_closed = false;
};
