#pragma once

#include "core/network/http/HttpClient.h"

#include <QSslCertificate>
#include <QSslKey>
#include <qcoro/qcorotask.h>

#include <optional>
#include <vector>

// What one call of the client gave: a reply or an error; `done` once it ended.
struct HttpOutcome {
    std::optional<HttpReply> reply;
    std::optional<HttpError> error;
    bool done = false;
};

// Awaits a started call and records its outcome; tests wait on `done` while the event loop runs.
QCoro::Task<void> collectOutcome(QCoro::Task<HttpReply> call, HttpOutcome& outcome);

// Runs a call to its end on a nested event loop.
HttpOutcome runCall(QCoro::Task<HttpReply> call);

// A loopback port that never accepts connections. With a full queue further connects hang (the
// kernel drops their SYNs); without, connects succeed but nobody ever reads.
class UnacceptingListener {
public:
    enum class Queue { Full, Open };
    explicit UnacceptingListener(Queue queue);
    ~UnacceptingListener();
    UnacceptingListener(const UnacceptingListener&) = delete;
    UnacceptingListener& operator=(const UnacceptingListener&) = delete;

    quint16 port() const { return m_port; }

private:
    int m_listener = -1;
    quint16 m_port = 0;
    std::vector<int> m_fillers;
};

// A throw-away self-signed certificate for 127.0.0.1, made with the openssl command.
struct SelfSignedCertificate {
    QSslCertificate certificate;
    QSslKey key;

    static std::optional<SelfSignedCertificate> create();
};
