#pragma once

#include "HttpError.h"

#include <QPointer>
#include <QTimer>

#include <exception>
#include <functional>

// One request and its answer over a QNetworkReply: the connect, send and receive time-outs, the body
// collected or handed on in chunks under its cap, and the outcome classified. It emits done() once,
// always from the event loop, so an awaiter that connects after starting it never misses it.
class HttpTransfer : public QObject {
    Q_OBJECT

public:
    using ChunkSink = std::function<void(const QByteArray& chunk)>;
    struct Settings {
        HttpTimeouts timeouts;
        qint64 uploadBytes = 0; // the request body's size
        std::optional<qint64> maxBodyBytes;
        ChunkSink sink;
        std::function<bool(int status)> streamsStatus; // which answers go to the sink
    };

    // Takes the reply over.
    HttpTransfer(QNetworkReply* reply, Settings settings);
    ~HttpTransfer() override;

    // Ends the exchange with this failure (the cap, a cancellation, a closing client).
    void fail(const HttpError& error);

    bool isDone() const { return m_done; }
    // Set when it failed: an HttpError, or what the chunk sink threw.
    std::exception_ptr failure() const { return m_failure; }
    HttpReply takeReply() { return std::move(m_reply); }

signals:
    void done();

private:
    enum class Phase { Connect, Send, Receive };

    void enterPhase(Phase phase);
    void onUploadProgress(qint64 sent);
    void onHeaders();
    void onReadyRead();
    void onFinished();
    void onPhaseTimeout();
    // Moves what has arrived into the body or the sink.
    void takeAvailable();
    // Counts bytes received; false, and failed, once they pass the cap.
    bool admit(qint64 bytes);
    void abortWith(std::exception_ptr failure);
    void finish(std::exception_ptr failure);

    QPointer<QNetworkReply> m_network;
    Settings m_settings;
    QTimer m_phaseTimer;
    Phase m_phase = Phase::Connect;
    bool m_headersSeen = false;
    bool m_streaming = false;
    qint64 m_received = 0;
    bool m_done = false;
    std::exception_ptr m_failure;
    HttpReply m_reply;
};
