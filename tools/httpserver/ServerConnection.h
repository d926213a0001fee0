#pragma once

#include "LoopbackHttpServer.h"

#include <QPointer>
#include <QTcpSocket>

#include <functional>

// One accepted connection: reads requests one after another (keep-alive), hands each to the server,
// and writes the answer the server chooses. A request counts as open from the moment it is handed
// over until it is answered or the connection ends.
class ServerConnection : public QObject {
    Q_OBJECT

public:
    ServerConnection(QTcpSocket* socket, quint16 localPort, qsizetype maxRequestBytes);

    void respond(const HttpResponse& response);
    // Announces the full length, sends half of the body, then closes.
    void respondTruncated(const HttpResponse& response);
    // Sends the head and the body's first `bytes` in one chunk, then nothing more: the request stays open
    // until the client gives up.
    void respondStalled(const HttpResponse& response, qint64 bytes);
    // Closes without answering.
    void drop();
    void setMaxRequestBytes(qsizetype bytes) { m_maxRequestBytes = bytes; }

signals:
    void requestReady(ServerConnection* connection, const HttpRequest& request);
    void requestEnded();

private:
    void readIncoming();
    void refuse(int status);
    void writeHead(const HttpResponse& response, qsizetype contentLength);
    void writeNextChunk(const HttpResponse& response, qsizetype offset);
    void writeFromSource(const std::function<QByteArray()>& source, int intervalMs);
    void endRequest();
    void onDisconnected();

    QPointer<QTcpSocket> m_socket;
    quint16 m_localPort;
    qsizetype m_maxRequestBytes;
    QByteArray m_buffer;
    bool m_busy = false;
    bool m_keepAlive = true;
    bool m_headOnly = false;
    bool m_sourceChunked = true;          // a streamed body goes in chunks unless its size was announced
    QMetaObject::Connection m_sourceWait; // a streamed body waiting for the socket
};
