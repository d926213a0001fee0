/*
 * Sends one GET and blocks the calling test in a local event loop, which ends when the reply
 * finishes or the timer fires, whichever comes first. What the reply holds by then is copied into
 * a plain ProbeReply, so the network objects can die with the call.
 */
#include "HttpProbe.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkRequest>
#include <QTimer>

QByteArray ProbeReply::header(const QByteArray& name) const
{
    // The first match wins. A missing header gives an empty array, just as a header sent without a
    // value does.
    for (const auto& [key, value] : headers) {
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return value;
    }
    return {};
}

ProbeReply probe(const ProbeRequest& request)
{
    QNetworkAccessManager manager;
    QNetworkRequest networkRequest{QUrl(request.url)};
    networkRequest.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                                QNetworkRequest::ManualRedirectPolicy);
    networkRequest.setAttribute(QNetworkRequest::Http2AllowedAttribute, false);
    for (const auto& [name, value] : request.headers)
        networkRequest.setRawHeader(name, value);
    if (request.tls)
        networkRequest.setSslConfiguration(*request.tls);

    QElapsedTimer clock;
    clock.start();
    QNetworkReply* reply = manager.get(networkRequest);
    QEventLoop loop;
    QTimer timeout;
    timeout.setSingleShot(true);
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    QObject::connect(&timeout, &QTimer::timeout, &loop, &QEventLoop::quit);
    timeout.start(request.timeoutMs);
    loop.exec();

    ProbeReply result;
    // Read before abort, because abort finishes the reply too and a timeout would then look like
    // an answer.
    result.finished = reply->isFinished();
    if (!result.finished)
        reply->abort();
    // Becomes 0 when no status line arrived, since the attribute is then an invalid QVariant.
    result.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    result.error = reply->error();
    if (result.finished)
        result.body = reply->readAll();
    result.headers = reply->rawHeaderPairs();
    result.elapsedMs = clock.elapsed();
    delete reply;
    return result;
}
