#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPair>
#include <QUrlQuery>

#include <functional>
#include <memory>
#include <optional>

class QSslConfiguration;

// One request as it arrived: the raw target split at "?", headers in their order.
struct HttpRequest {
    QByteArray method;
    QByteArray path;     // percent-encoded, as sent
    QByteArray rawQuery; // without "?", as sent
    QList<QPair<QByteArray, QByteArray>> headers;
    QByteArray body;
    quint16 localPort = 0; // the port it arrived on (a server may listen on several)

    QByteArray header(const QByteArray& name) const; // case-insensitive, first match
    QUrlQuery query() const;                         // decoded view of rawQuery
};

struct HttpResponse {
    int status = 200;
    QList<QPair<QByteArray, QByteArray>> headers;
    QByteArray body;
    bool chunked = false;    // send the body with chunked transfer encoding
    int chunkSize = 16384;   // when chunked
    int chunkIntervalMs = 0; // when chunked: pause between chunks (a slow stream)
    // When set, the body comes from here piece by piece (chunked, written as the socket drains, so a huge
    // body is never held whole); an empty piece ends it. `body` is then unused.
    std::function<QByteArray()> bodySource;
    // With `bodySource`: its total size, announced as Content-Length in place of chunks (-1: chunked).
    qint64 sourceLength = -1;

    QByteArray header(const QByteArray& name) const; // case-insensitive, first match
    HttpResponse& withHeader(const QByteArray& name, const QByteArray& value); // appends, returns itself

    static HttpResponse json(const QByteArray& body, int status = 200);
    static HttpResponse text(const QByteArray& body, int status = 200);
    static HttpResponse html(const QByteArray& body, int status = 200);
    static HttpResponse redirect(const QByteArray& location, int status = 302);
};

// A scripted misbehaviour for the routes under a path prefix.
struct RouteFault {
    enum class Kind {
        None,
        Status,          // answer `status` (with Retry-After when retryAfterSeconds is set)
        Hang,            // accept and read the request, never answer
        CloseConnection, // close the connection without answering
        TruncateBody,    // announce the full Content-Length, send half the body, close
        HtmlPage,        // answer 200 with an HTML page
        Redirect,        // answer 302 to `location`
        WrongJsonKind,   // answer 200 with a JSON value of another kind ("[]" for an object, "{}" for a list)
        HugeBody,        // the route's answer grown to `bodyBytes`, still valid JSON, streamed chunked
        HugeSizedBody,   // the same with its Content-Length announced
        Trickle,         // the route's answer one byte at a time, `intervalMs` apart
        Stall,           // the route's first `bodyBytes` as a live stream, then silence, connection open
    };
    Kind kind = Kind::None;
    int status = 500;
    std::optional<int> retryAfterSeconds;
    QByteArray location;
    int delayMs = 0;           // wait before answering (applies to every kind, and to None)
    int remaining = -1;        // how many requests it applies to; -1 for all
    qint64 bodyBytes = 0;      // HugeBody, HugeSizedBody, Stall
    int intervalMs = 0;        // Trickle
    QByteArray retryAfterText; // Status: sent as Retry-After when set, in place of the seconds
};

// A small HTTP/1.1 server for tests, benchmarks and the fake provider. It listens on 127.0.0.1 only,
// answers from handlers registered by path prefix (longest prefix wins), records every request, and
// can be scripted to misbehave per route. Optional TLS on a listening port.
class LoopbackHttpServer : public QObject {
    Q_OBJECT

public:
    using Handler = std::function<HttpResponse(const HttpRequest&)>;

    explicit LoopbackHttpServer(QObject* parent = nullptr);
    ~LoopbackHttpServer() override;

    // Listens on 127.0.0.1:port (0 picks a free port); may be called several times for several ports.
    // Returns the bound port, or 0 on failure.
    quint16 listen(quint16 port = 0);
    // The same over TLS with the given certificate and key.
    quint16 listenTls(const QSslConfiguration& configuration, quint16 port = 0);
    quint16 port() const;                     // the first bound port
    QByteArray origin() const;                // "http://127.0.0.1:<first port>"
    QByteArray originFor(quint16 port) const; // "http(s)://127.0.0.1:<port>"

    void route(const QByteArray& pathPrefix, Handler handler);
    void setFault(const QByteArray& pathPrefix, RouteFault fault);
    void clearFaults();

    // Requests whose path starts with a held prefix wait (counted in flight) until released.
    void hold(const QByteArray& pathPrefix);
    void release(const QByteArray& pathPrefix);
    int inFlight() const;

    QList<HttpRequest> requestLog() const;
    void clearRequestLog();

    // Bounds of its own work: larger requests are refused with 413.
    void setMaxRequestBytes(qsizetype bytes);
    qsizetype maxRequestBytes() const;

signals:
    void requestReceived(const HttpRequest& request);

private:
    class Private;
    std::unique_ptr<Private> d;
};
