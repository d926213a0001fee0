/*
 * Fetches one catalogue list per call and measures how long the request and the parsing take.
 * forCurrentAccount() builds the client with a login that all its later requests reuse.
 * getXtreamAnswer() then awaits fetch() for the raw bytes and hands them to a background job that
 * locates the elements. Errors from either step pass through to the caller as exceptions.
 */
#include "XtreamCatalogueClient.h"

#include "CatalogueDownloadErrors.h"
#include "core/logging/Logging.h"
#include "core/xtream/XtreamApiClient.h"

QCoro::Task<std::optional<XtreamCatalogueClient>>
XtreamCatalogueClient::forCurrentAccount(std::shared_ptr<const XtreamApiClient> api,
                                         std::shared_ptr<DownloadResources> resources,
                                         CatalogueListLimits limits)
{
    std::optional<XtreamLogin> login = co_await api->currentLogin();
    if (!login)
        co_return std::nullopt;
    co_return XtreamCatalogueClient(std::move(api), std::move(resources), std::move(*login), limits);
}

XtreamCatalogueClient::XtreamCatalogueClient(std::shared_ptr<const XtreamApiClient> api,
                                             std::shared_ptr<DownloadResources> resources, XtreamLogin login,
                                             CatalogueListLimits limits)
    : m_api(std::move(api))
    , m_resources(std::move(resources))
    , m_login(std::move(login))
    , m_limits(limits)
{
}

QCoro::Task<QByteArray> XtreamCatalogueClient::fetch(QString action) const
{
    // The flag is looked at before the request goes out; one set while the answer comes in is
    // noticed at the next fetch. The token passed below is what can end a request under way.
    if (m_resources->isCancelled())
        throw CatalogueCancelledError();
    qCInfo(lcNetwork).noquote() << QStringLiteral("📥 Loading action: ") + action;
    // Held here: the screen may close while the answer comes in.
    const std::shared_ptr<const XtreamApiClient> api = m_api;
    const XtreamApiClient::ListLimits limits{m_limits.maxBytes, m_limits.deadline};
    co_return co_await api->catalogueList(m_login, std::move(action), limits, m_resources->requests());
}

QCoro::Task<XtreamCatalogueClient::FetchedAnswer> XtreamCatalogueClient::getXtreamAnswer(QString action) const
{
    FetchedAnswer fetched;
    QElapsedTimer clock;
    clock.start();
    QByteArray body = co_await fetch(action);
    fetched.requestNs = clock.nsecsElapsed();

    clock.restart();
    // Mutable, because the job moves the body on instead of copying it; a const capture would
    // silently be copied.
    auto locate = [body = std::move(body), action]() mutable {
        return std::make_shared<const LocatedAnswer>(locateCatalogueAnswer(std::move(body), action));
    };
    // parseNs covers the whole wait for the job, including any time before it starts.
    fetched.answer = co_await runInBackground(std::move(locate));
    fetched.parseNs = clock.nsecsElapsed();
    logCount(action, fetched.answer->spans.size());
    co_return fetched;
}

void XtreamCatalogueClient::logCount(const QString& action, qsizetype count)
{
    qCInfo(lcNetwork).noquote() << QStringLiteral("✅ ") + action + QStringLiteral(" count: ") +
                                       QString::number(count);
}
