#pragma once

#include <QByteArray>
#include <QList>
#include <QNetworkReply>
#include <QPair>
#include <QSslConfiguration>
#include <QString>

#include <optional>

// One bounded request against the fake, waited for in a local event loop: redirects are not followed,
// so tests see exactly what the fake answered.
struct ProbeReply {
    bool finished = false; // false: no answer within the time allowed (the request was aborted)
    int status = 0;
    QNetworkReply::NetworkError error = QNetworkReply::NoError;
    QByteArray body;
    QList<QNetworkReply::RawHeaderPair> headers;
    qint64 elapsedMs = 0;

    QByteArray header(const QByteArray& name) const;
};

struct ProbeRequest {
    explicit ProbeRequest(QString address)
        : url(std::move(address))
    {
    }

    QString url;
    QList<QPair<QByteArray, QByteArray>> headers;
    int timeoutMs = 5'000;
    std::optional<QSslConfiguration> tls;
};

ProbeReply probe(const ProbeRequest& request);
inline ProbeReply probe(const QString& url)
{
    return probe(ProbeRequest(url));
}
