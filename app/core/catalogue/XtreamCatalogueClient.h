#pragma once

#include "CatalogueAnswer.h"
#include "CatalogueListLimits.h"
#include "DownloadResources.h"
#include "core/async/BackgroundWorker.h"
#include "core/xtream/XtreamLogin.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QString>

#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

class XtreamApiClient;

// The catalogue lists of the player API for the current account, asked through the Xtream client and
// cancelled with the download screen. Each answer is decoded and turned into rows off the UI thread.
class XtreamCatalogueClient {
public:
    template<class Row> struct Fetched {
        QList<Row> rows;
        qint64 requestNs = 0;
        qint64 parseNs = 0;
    };

    // A client for the current account's login, read once; none when no account is signed in.
    static QCoro::Task<std::optional<XtreamCatalogueClient>>
    forCurrentAccount(std::shared_ptr<const XtreamApiClient> api,
                      std::shared_ptr<DownloadResources> resources, CatalogueListLimits limits = {});

    // The rows the collector forms from the answer to one action (`_getXtreamList`). Fails with
    // CatalogueCancelledError once the exit button was pressed, with HttpError when the request fails
    // (an answer over its size or past its deadline included), and with ProviderFormatError when the answer
    // is not a JSON array.
    template<class Collector>
    QCoro::Task<Fetched<typename Collector::Row>> getXtreamList(QString action, Collector collector) const;

    struct FetchedAnswer {
        std::shared_ptr<const LocatedAnswer> answer;
        qint64 requestNs = 0;
        qint64 parseNs = 0;
    };
    // The answer to one action with its elements located (off the UI thread), for storing it in parts.
    // Fails as getXtreamList does.
    QCoro::Task<FetchedAnswer> getXtreamAnswer(QString action) const;

private:
    XtreamCatalogueClient(std::shared_ptr<const XtreamApiClient> api,
                          std::shared_ptr<DownloadResources> resources, XtreamLogin login,
                          CatalogueListLimits limits);
    QCoro::Task<QByteArray> fetch(QString action) const;
    static void logCount(const QString& action, qsizetype count);

    std::shared_ptr<const XtreamApiClient> m_api;
    std::shared_ptr<DownloadResources> m_resources;
    XtreamLogin m_login;
    CatalogueListLimits m_limits;
};

template<class Collector>
QCoro::Task<XtreamCatalogueClient::Fetched<typename Collector::Row>>
XtreamCatalogueClient::getXtreamList(QString action, Collector collector) const
{
    using Row = typename Collector::Row;
    Fetched<Row> fetched;
    QElapsedTimer clock;
    clock.start();
    QByteArray body = co_await fetch(action);
    fetched.requestNs = clock.nsecsElapsed();

    clock.restart();
    auto form = [body = std::move(body), action, collector = std::move(collector)]() mutable {
        return formCatalogueList(std::move(body), action, std::move(collector));
    };
    CatalogueList<Row> list = co_await runInBackground(std::move(form));
    fetched.parseNs = clock.nsecsElapsed();
    logCount(action, list.count);
    fetched.rows = std::move(list.rows);
    co_return fetched;
}
