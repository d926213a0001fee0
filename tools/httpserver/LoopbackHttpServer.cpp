/*
 * Answers HTTP requests on loopback ports from registered handlers, with scripted faults in
 * between. A request reported by a connection is counted, logged and announced, then parked if a
 * held prefix covers it. Otherwise a fault is picked, its delay runs, and the handler, the fault
 * or both shape the answer. Listeners share the routes, faults, holds, log and in-flight count.
 * Released requests take the same way onward, so their fault is picked at release and not on
 * arrival.
 */
#include "LoopbackHttpServer.h"

#include "GrownBody.h"
#include "ServerConnection.h"

#include <QSslServer>
#include <QTimer>

#include <map>
#include <vector>

namespace {

// The entry of `table` whose key is the longest prefix of `path`.
template<class Map> auto longestPrefix(Map& table, const QByteArray& path)
{
    // Compares bytes, not path segments, so /api also covers /apiary, and an empty key matches
    // every path. Returns end() when nothing matches. With /a and /a/b in the table, /a/b/c picks
    // /a/b.
    auto best = table.end();
    for (auto it = table.begin(); it != table.end(); ++it) {
        if (path.startsWith(it->first) && (best == table.end() || it->first.size() > best->first.size()))
            best = it;
    }
    return best;
}

QByteArray wrongJsonKind(const QByteArray& body)
{
    return body.trimmed().startsWith('[') ? QByteArray("{}") : QByteArray("[]");
}

} // namespace

class LoopbackHttpServer::Private {
public:
    struct Listener {
        std::unique_ptr<QTcpServer> server;
        bool tls = false;
    };
    // A parked request. The guarded pointer turns null if the connection is destroyed while it
    // waits.
    struct HeldRequest {
        QPointer<ServerConnection> connection;
        HttpRequest request;
    };

    explicit Private(LoopbackHttpServer* owner)
        : q(owner)
    {
    }

    // Runs while the listeners and their sockets still exist. Their later destruction could
    // otherwise emit signals into lambdas that use this object's members.
    ~Private()
    {
        // Sockets must not report back into a server that is going away.
        for (const Listener& listener : listeners) {
            for (QTcpSocket* socket : listener.server->findChildren<QTcpSocket*>()) {
                socket->disconnect();
                for (QObject* child : socket->children())
                    child->disconnect();
            }
        }
    }

    quint16 addListener(std::unique_ptr<QTcpServer> server, bool tls, quint16 port)
    {
        // On failure the unique pointer destroys the server on return and nothing is registered.
        if (!server->listen(QHostAddress::LocalHost, port))
            return 0;
        // Taken before the move below empties the unique pointer; the lambda and the return value
        // still need the server.
        QTcpServer* raw = server.get();
        QObject::connect(raw, &QTcpServer::pendingConnectionAvailable, q,
                         [this, raw] { acceptPending(raw); });
        listeners.push_back({std::move(server), tls});
        return raw->serverPort();
    }

    void acceptPending(QTcpServer* server)
    {
        // Drains the queue, since more than one connection may be waiting when the signal is
        // handled.
        while (QTcpSocket* socket = server->nextPendingConnection()) {
            auto* connection = new ServerConnection(socket, server->serverPort(), maxRequestBytes);
            QObject::connect(
                connection, &ServerConnection::requestReady, q,
                [this](ServerConnection* from, const HttpRequest& request) { accept(from, request); });
            QObject::connect(connection, &ServerConnection::requestEnded, q, [this] { --inFlight; });
        }
    }

    // Entry point for each reported request. The signal goes out before the hold check, so a
    // directly connected slot can call hold() or setFault() and still affect this very request.
    void accept(ServerConnection* connection, const HttpRequest& request)
    {
        ++inFlight;
        log.append(request);
        emit q->requestReceived(request);
        if (isHeld(request.path)) {
            held.push_back({connection, request});
            return;
        }
        proceed(connection, request);
    }

    bool isHeld(const QByteArray& path) const
    {
        for (const QByteArray& prefix : heldPrefixes) {
            if (path.startsWith(prefix))
                return true;
        }
        return false;
    }

    // Picks the fault once, before any delay, so a limited fault is used up even if the client
    // leaves while waiting. The timer holds copies of the request and fault, and a guarded pointer
    // that skips the answer when the connection is gone.
    void proceed(ServerConnection* connection, const HttpRequest& request)
    {
        const RouteFault fault = takeFault(request.path);
        if (fault.delayMs <= 0)
            return answer(connection, request, fault);
        QTimer::singleShot(fault.delayMs, q, [this, target = QPointer(connection), request, fault] {
            if (target)
                answer(target, request, fault);
        });
    }

    // Picks the fault with the longest matching prefix and uses up one of its turns. With
    // remaining at 2, the first request leaves 1 and the second removes the entry, after which a
    // shorter prefix may apply. Negative counts never run down.
    RouteFault takeFault(const QByteArray& path)
    {
        const auto it = longestPrefix(faults, path);
        if (it == faults.end())
            return {};
        // Copied first, because erasing the entry would invalidate the iterator.
        const RouteFault fault = it->second;
        if (it->second.remaining > 0 && --it->second.remaining == 0)
            faults.erase(it);
        return fault;
    }

    HttpResponse handle(const HttpRequest& request)
    {
        const auto it = longestPrefix(routes, request.path);
        if (it == routes.end())
            return HttpResponse::text("not found", 404);
        return it->second(request);
    }

    // Turns a fault into a response. Kinds that alter the route's own answer run its handler
    // first; the status, hang, close, HTML and redirect kinds never call it.
    void answer(ServerConnection* connection, const HttpRequest& request, const RouteFault& fault)
    {
        using Kind = RouteFault::Kind;
        switch (fault.kind) {
        case Kind::None:
            return connection->respond(handle(request));
        case Kind::Status: {
            HttpResponse response = HttpResponse::text("scripted failure", fault.status);
            if (!fault.retryAfterText.isEmpty())
                response.withHeader("Retry-After", fault.retryAfterText);
            else if (fault.retryAfterSeconds)
                response.withHeader("Retry-After", QByteArray::number(*fault.retryAfterSeconds));
            return connection->respond(response);
        }
        case Kind::Hang:
            // Nothing is sent, so the request stays counted in flight until its connection reports
            // an end.
            return;
        case Kind::CloseConnection:
            return connection->drop();
        case Kind::TruncateBody:
            return connection->respondTruncated(handle(request));
        case Kind::HtmlPage:
            return connection->respond(HttpResponse::html(
                "<!DOCTYPE html><html><head><title>Error</title></head><body>Error</body></html>"));
        case Kind::Redirect:
            return connection->respond(HttpResponse::redirect(fault.location));
        case Kind::WrongJsonKind:
            // Only the handler's body is looked at; its status and headers are dropped and the
            // answer goes out as 200.
            return connection->respond(HttpResponse::json(wrongJsonKind(handle(request).body)));
        case Kind::HugeBody:
        case Kind::HugeSizedBody: {
            HttpResponse response = handle(request);
            response.bodySource = grownBody(response.body, fault.bodyBytes);
            // Has to be worked out before the body is cleared below, since the size is planned
            // from the original answer.
            if (fault.kind == Kind::HugeSizedBody)
                response.sourceLength = grownBodySize(response.body, fault.bodyBytes);
            response.body.clear();
            return connection->respond(response);
        }
        case Kind::Trickle: {
            HttpResponse response = handle(request);
            response.chunked = true;
            response.chunkSize = 1;
            // At least one millisecond, so an unset interval still leaves a pause between the
            // single bytes.
            response.chunkIntervalMs = std::max(fault.intervalMs, 1);
            return connection->respond(response);
        }
        case Kind::Stall: {
            // As a live stream: from its start, no range, no size; a client cannot seek around the stall.
            HttpRequest whole = request;
            // Removed from a copy before the handler runs, so that a handler which honours ranges
            // answers from the start. The logged request keeps its header.
            whole.headers.removeIf([](const auto& header) { return header.first.toLower() == "range"; });
            HttpResponse response = handle(whole);
            response.headers.removeIf([](const auto& header) {
                const QByteArray name = header.first.toLower();
                return name == "accept-ranges" || name == "content-range";
            });
            return connection->respondStalled(response, fault.bodyBytes);
        }
        }
    }

    // Passes on parked requests that no held prefix covers any more. If /a and /a/b are both held,
    // releasing /a frees /a/x but keeps /a/b/c parked. Entries whose connection is gone are
    // dropped.
    void releaseReady()
    {
        std::vector<HeldRequest> waiting;
        // Works on a detached list, because handlers run inside the loop and entries are put back
        // into held while it is being walked.
        waiting.swap(held);
        for (HeldRequest& entry : waiting) {
            if (isHeld(entry.request.path))
                held.push_back(std::move(entry));
            else if (entry.connection)
                proceed(entry.connection, entry.request);
        }
    }

    LoopbackHttpServer* q;
    std::vector<Listener> listeners;
    std::map<QByteArray, Handler> routes;
    std::map<QByteArray, RouteFault> faults;
    QList<QByteArray> heldPrefixes;
    std::vector<HeldRequest> held;
    QList<HttpRequest> log;
    // Raised on arrival and lowered by requestEnded, so it includes held, delayed and hanging
    // requests.
    int inFlight = 0;
    qsizetype maxRequestBytes = 1024 * 1024;
};

LoopbackHttpServer::LoopbackHttpServer(QObject* parent)
    : QObject(parent)
    , d(std::make_unique<Private>(this))
{
}

LoopbackHttpServer::~LoopbackHttpServer() = default;

quint16 LoopbackHttpServer::listen(quint16 port)
{
    return d->addListener(std::make_unique<QTcpServer>(), false, port);
}

quint16 LoopbackHttpServer::listenTls(const QSslConfiguration& configuration, quint16 port)
{
    auto server = std::make_unique<QSslServer>();
    server->setSslConfiguration(configuration);
    return d->addListener(std::move(server), true, port);
}

quint16 LoopbackHttpServer::port() const
{
    return d->listeners.empty() ? 0 : d->listeners.front().server->serverPort();
}

QByteArray LoopbackHttpServer::origin() const
{
    return originFor(port());
}

// An unknown port, including 0 when nothing listens, gives an http origin.
QByteArray LoopbackHttpServer::originFor(quint16 port) const
{
    bool tls = false;
    for (const Private::Listener& listener : d->listeners) {
        if (listener.server->serverPort() == port)
            tls = listener.tls;
    }
    return (tls ? "https://127.0.0.1:" : "http://127.0.0.1:") + QByteArray::number(port);
}

void LoopbackHttpServer::route(const QByteArray& pathPrefix, Handler handler)
{
    d->routes[pathPrefix] = std::move(handler);
}

// A count of 0 removes the fault for exactly this prefix. Setting it again replaces the old entry
// together with its remaining turns.
void LoopbackHttpServer::setFault(const QByteArray& pathPrefix, RouteFault fault)
{
    if (fault.remaining == 0)
        d->faults.erase(pathPrefix);
    else
        d->faults[pathPrefix] = fault;
}

void LoopbackHttpServer::clearFaults()
{
    d->faults.clear();
}

void LoopbackHttpServer::hold(const QByteArray& pathPrefix)
{
    if (!d->heldPrefixes.contains(pathPrefix))
        d->heldPrefixes.append(pathPrefix);
}

// Releases only this exact prefix, even if it was held several times, since hold() stores it once.
// Ready requests may be answered before this call returns.
void LoopbackHttpServer::release(const QByteArray& pathPrefix)
{
    d->heldPrefixes.removeAll(pathPrefix);
    d->releaseReady();
}

int LoopbackHttpServer::inFlight() const
{
    return d->inFlight;
}

QList<HttpRequest> LoopbackHttpServer::requestLog() const
{
    return d->log;
}

void LoopbackHttpServer::clearRequestLog()
{
    d->log.clear();
}

void LoopbackHttpServer::setMaxRequestBytes(qsizetype bytes)
{
    d->maxRequestBytes = bytes;
    // New connections receive the limit when they are created, so the ones already open have to be
    // told here.
    for (const Private::Listener& listener : d->listeners) {
        for (ServerConnection* connection : listener.server->findChildren<ServerConnection*>())
            connection->setMaxRequestBytes(bytes);
    }
}

qsizetype LoopbackHttpServer::maxRequestBytes() const
{
    return d->maxRequestBytes;
}
