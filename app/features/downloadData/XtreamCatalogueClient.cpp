/*
 * Sends one catalogue request per action to the account's API address and returns the raw body.
 * The client shares DownloadResources with the download, which supplies the cancel flag and the
 * HTTP client, and applies the list limits to each request.
 */
#include "XtreamCatalogueClient.h"

#include "CatalogueDownloadErrors.h"
#include "core/logging/Logging.h"
#include "core/network/http/HttpClient.h"

#include <chrono>

XtreamCatalogueClient::XtreamCatalogueClient(std::shared_ptr<DownloadResources> resources,
                                             const QString& apiAddress, QString userName, QString password,
                                             CatalogueListLimits limits)
    : m_resources(std::move(resources))
    , m_apiUrl(apiAddress)
    , m_userName(std::move(userName))
    , m_password(std::move(password))
    , m_limits(limits)
{
}

QCoro::Task<QByteArray> XtreamCatalogueClient::fetch(QString action) const
{
    // Cancelling is noticed here, before a request goes out; this method does not test the flag
    // again once the answer is awaited.
    if (m_resources->isCancelled())
        throw CatalogueCancelledError();
    qCInfo(lcNetwork).noquote() << QStringLiteral("📥 Loading action: ") + action;
    HttpRequestOptions request;
    request.query = {{QStringLiteral("username"), m_userName.trimmed()},
                     {QStringLiteral("password"), m_password.trimmed()},
                     {QStringLiteral("action"), action}};
    request.sendTimeout = std::chrono::seconds(30);
    request.receiveTimeout = std::chrono::seconds(30);
    // The 30-second limits above cover sending and receiving, while this one bounds the whole
    // request. With the default limits that is 10 minutes and 536870912 bytes.
    request.totalTimeout = m_limits.deadline;
    request.maxBodyBytes = m_limits.maxBytes;
    // Held here: the screen may close while the answer comes in.
    const std::shared_ptr<HttpClient> http = m_resources->http();
    HttpReply reply = co_await http->get(m_apiUrl, std::move(request));
    co_return std::move(reply.body);
}

void XtreamCatalogueClient::logCount(const QString& action, qsizetype count)
{
    qCInfo(lcNetwork).noquote() << QStringLiteral("✅ ") + action + QStringLiteral(" count: ") +
                                       QString::number(count);
}
