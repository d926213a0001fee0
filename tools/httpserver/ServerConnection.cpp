/*
 * Runs the server side of HTTP/1.1 on one socket. Incoming bytes collect in a buffer,
 * readIncoming() parses one request from it and emits requestReady, and the receiver answers
 * through one of the respond methods or drop(). m_busy is the gate between the two halves: it
 * holds back parsing while a request is open, and the respond methods return at once when it is
 * false. Finishing an answer emits requestEnded, then either closes the socket or queues another
 * look at the buffer.
 */
#include "ServerConnection.h"

#include "HttpRequestParser.h"

#include <QTimer>

namespace {

QByteArray reasonPhrase(int status)
{
    switch (status) {
    case 200:
        return "OK";
    case 201:
        return "Created";
    case 204:
        return "No Content";
    case 301:
        return "Moved Permanently";
    case 302:
        return "Found";
    case 303:
        return "See Other";
    case 307:
        return "Temporary Redirect";
    case 308:
        return "Permanent Redirect";
    case 400:
        return "Bad Request";
    case 401:
        return "Unauthorized";
    case 403:
        return "Forbidden";
    case 404:
        return "Not Found";
    case 413:
        return "Content Too Large";
    case 429:
        return "Too Many Requests";
    case 500:
        return "Internal Server Error";
    case 501:
        return "Not Implemented";
    case 502:
        return "Bad Gateway";
    case 503:
        return "Service Unavailable";
    default:
        return "Status";
    }
}

// writeHead() produces these three itself, so copies in a response's own headers are left out; a
// second, different Content-Length would leave the client unsure where the body ends.
bool isFramingHeader(const QByteArray& name)
{
    return name.compare("Content-Length", Qt::CaseInsensitive) == 0 ||
           name.compare("Transfer-Encoding", Qt::CaseInsensitive) == 0 ||
           name.compare("Connection", Qt::CaseInsensitive) == 0;
}

} // namespace

ServerConnection::ServerConnection(QTcpSocket* socket, quint16 localPort, qsizetype maxRequestBytes)
    : QObject(socket)
    , m_socket(socket)
    , m_localPort(localPort)
    , m_maxRequestBytes(maxRequestBytes)
{
    connect(socket, &QTcpSocket::readyRead, this, &ServerConnection::readIncoming);
    connect(socket, &QTcpSocket::disconnected, this, &ServerConnection::onDisconnected);
    // Bytes that arrived before the connect above may bring no further readyRead. The call is
    // queued so that the creator can connect to requestReady before a request is emitted.
    QMetaObject::invokeMethod(this, &ServerConnection::readIncoming, Qt::QueuedConnection);
}

void ServerConnection::readIncoming()
{
    if (!m_socket)
        return;
    m_buffer += m_socket->readAll();
    // One request at a time: later ones wait in the buffer until this one is answered.
    if (m_busy || m_buffer.isEmpty())
        return;
    ParsedRequest parsed = parseHttpRequest(m_buffer, m_maxRequestBytes);
    switch (parsed.status) {
    case ParsedRequest::Status::NeedMore:
        return;
    case ParsedRequest::Status::TooLarge:
        return refuse(413);
    case ParsedRequest::Status::Malformed:
        return refuse(400);
    case ParsedRequest::Status::Unsupported:
        return refuse(501);
    case ParsedRequest::Status::Complete:
        break;
    }
    // Bytes past the parsed request stay for the next round: with 300 buffered and 120 consumed,
    // 180 remain. All the state below is set before the emit, because a receiver may call
    // respond() from inside the signal.
    m_buffer.remove(0, parsed.consumed);
    m_busy = true;
    m_keepAlive = parsed.keepAlive;
    m_headOnly = parsed.request.method == "HEAD";
    parsed.request.localPort = m_localPort;
    emit requestReady(this, parsed.request);
}

// Works without m_busy being set, so neither requestReady nor requestEnded is emitted. The buffer
// is dropped because the start of a next request can't be located after a failed parse.
void ServerConnection::refuse(int status)
{
    m_buffer.clear();
    m_keepAlive = false;
    m_headOnly = false;
    writeHead(HttpResponse::text(reasonPhrase(status), status), reasonPhrase(status).size());
    m_socket->write(reasonPhrase(status));
    m_socket->disconnectFromHost();
}

void ServerConnection::respond(const HttpResponse& response)
{
    if (!m_socket || !m_busy)
        return;
    // HTTP ends these answers at the head; body bytes sent anyway would be read as the start of
    // the next response.
    const bool noBody = m_headOnly || response.status == 204 || response.status == 304;
    if (response.bodySource && !noBody) {
        // A negative length means the size is unknown. The flag keeps the framing of the pieces in
        // step with the head written next.
        m_sourceChunked = response.sourceLength < 0;
        writeHead(response, response.sourceLength);
        writeFromSource(response.bodySource, response.chunkIntervalMs);
        return;
    }
    if (response.chunked && !noBody) {
        writeHead(response, -1);
        writeNextChunk(response, 0);
        return;
    }
    writeHead(response, response.body.size());
    if (!noBody)
        m_socket->write(response.body);
    endRequest();
}

// Sends the body from offset on, one chunk per call. A 10-byte body with chunkSize 4 goes out as
// 4, 4 and 2, then size 0 writes the terminator. A chunkSize below 1 counts as 1, otherwise the
// body would end early.
void ServerConnection::writeNextChunk(const HttpResponse& response, qsizetype offset)
{
    if (!m_socket)
        return;
    const qsizetype size =
        std::min<qsizetype>(std::max(response.chunkSize, 1), response.body.size() - offset);
    if (size <= 0) {
        m_socket->write("0\r\n\r\n");
        endRequest();
        return;
    }
    m_socket->write(QByteArray::number(size, 16) + "\r\n" + response.body.mid(offset, size) + "\r\n");
    const qsizetype next = offset + size;
    // The lambda holds its own copy of the response, as the caller's reference may be gone when
    // the timer fires. No delay precedes the terminator.
    if (response.chunkIntervalMs > 0 && next < response.body.size())
        QTimer::singleShot(response.chunkIntervalMs, this,
                           [this, response, next] { writeNextChunk(response, next); });
    else
        writeNextChunk(response, next);
}

void ServerConnection::writeFromSource(const std::function<QByteArray()>& source, int intervalMs)
{
    // Only as much as the socket drains is asked for, so a huge body never piles up in its buffer.
    constexpr qint64 kBuffered = 1024 * 1024;
    while (m_socket && m_socket->bytesToWrite() < kBuffered) {
        const QByteArray piece = source();
        // An empty piece marks the end of the source. In chunked mode it couldn't be sent as data
        // anyway, since a zero-size chunk is the terminator.
        if (piece.isEmpty()) {
            if (m_sourceChunked)
                m_socket->write("0\r\n\r\n");
            disconnect(m_sourceWait);
            endRequest();
            return;
        }
        m_socket->write(m_sourceChunked ? QByteArray::number(piece.size(), 16) + "\r\n" + piece + "\r\n"
                                        : piece);
        if (intervalMs > 0) {
            QTimer::singleShot(intervalMs, this,
                               [this, source, intervalMs] { writeFromSource(source, intervalMs); });
            return;
        }
    }
    if (!m_socket)
        return;
    // Continued once the socket has written some of it.
    disconnect(m_sourceWait);
    m_sourceWait = connect(m_socket, &QTcpSocket::bytesWritten, this, [this, source, intervalMs] {
        if (m_socket->bytesToWrite() >= kBuffered)
            return;
        // Needed when an interval is set: the refill then returns with a timer pending, and a
        // handler still connected would pull extra pieces in between.
        disconnect(m_sourceWait);
        writeFromSource(source, intervalMs);
    });
}

void ServerConnection::respondTruncated(const HttpResponse& response)
{
    if (!m_socket || !m_busy)
        return;
    // Must precede writeHead(), which announces the closing, and endRequest(), which carries it
    // out. For a 9-byte body the head says 9 and 4 bytes follow.
    m_keepAlive = false;
    writeHead(response, response.body.size());
    m_socket->write(response.body.left(response.body.size() / 2));
    endRequest();
}

// Leaves out endRequest() and the terminating chunk, so m_busy stays true until drop() or
// onDisconnected() ends the request.
void ServerConnection::respondStalled(const HttpResponse& response, qint64 bytes)
{
    if (!m_socket || !m_busy)
        return;
    m_keepAlive = false;
    writeHead(response, -1);
    const QByteArray part = response.body.left(bytes);
    // An empty part is skipped because its chunk would have size 0 and complete the body.
    if (!part.isEmpty() && !m_headOnly)
        m_socket->write(QByteArray::number(part.size(), 16) + "\r\n" + part + "\r\n");
}

void ServerConnection::drop()
{
    // Cleared before abort(), which can run onDisconnected() straight away; requestEnded would
    // otherwise be emitted twice.
    if (m_busy) {
        m_busy = false;
        emit requestEnded();
    }
    if (!m_socket)
        return;
    m_socket->abort();
    m_socket->deleteLater();
}

// A negative contentLength selects chunked encoding, while 0 still announces an empty body.
// m_keepAlive has to be final by now.
void ServerConnection::writeHead(const HttpResponse& response, qsizetype contentLength)
{
    QByteArray head =
        "HTTP/1.1 " + QByteArray::number(response.status) + ' ' + reasonPhrase(response.status) + "\r\n";
    for (const auto& [name, value] : response.headers) {
        if (!isFramingHeader(name))
            head += name + ": " + value + "\r\n";
    }
    if (contentLength < 0)
        head += "Transfer-Encoding: chunked\r\n";
    else
        head += "Content-Length: " + QByteArray::number(contentLength) + "\r\n";
    head += m_keepAlive ? "Connection: keep-alive\r\n\r\n" : "Connection: close\r\n\r\n";
    m_socket->write(head);
}

void ServerConnection::endRequest()
{
    // A timer or body source may finish after the connection has already ended the request; this
    // keeps requestEnded to one per request.
    if (!m_busy)
        return;
    m_busy = false;
    emit requestEnded();
    if (!m_socket)
        return;
    if (!m_keepAlive) {
        m_socket->disconnectFromHost();
        return;
    }
    // The next request may already be buffered in full, with no readyRead to come. Queuing also
    // keeps a run of buffered requests from nesting inside one another's signals.
    QMetaObject::invokeMethod(this, &ServerConnection::readIncoming, Qt::QueuedConnection);
}

void ServerConnection::onDisconnected()
{
    if (m_busy) {
        m_busy = false;
        emit requestEnded();
    }
    // This object is the socket's child and goes with it. Deletion is deferred because the socket
    // is still emitting the signal that led here.
    if (m_socket)
        m_socket->deleteLater();
}
