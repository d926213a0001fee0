#pragma once

#include "XtreamLogin.h"
#include "core/network/http/HttpReply.h"

#include <QString>

#include <qcoro/qcorotask.h>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

class CancelToken;
class HttpClient;

// The one client of the provider's player API (`player_api.php`). It builds every query, and takes the
// credentials of the current account from its login source, so no caller ever sees a password. Requests
// fail with HttpError as the HTTP client does; answers are handed back unread.
class XtreamApiClient {
public:
    // The current account's login; none when no account is signed in.
    using LoginSource = std::function<QCoro::Task<std::optional<XtreamLogin>>()>;

    // What one catalogue list may cost: its body's size and the time until its last byte.
    struct ListLimits {
        qint64 maxBytes = 0;
        std::chrono::milliseconds deadline{0};
    };

    struct SignInLimits {
        std::chrono::milliseconds timeout{12000}; // one host, redirects and body included
        int maxRedirects = 5;
    };

    // Catalogue lists stop connecting after this long.
    static constexpr std::chrono::seconds kCatalogueConnectTimeout{12};
    static constexpr std::chrono::seconds kCatalogueTimeout{30};
    static constexpr std::chrono::seconds kAccountInfoTimeout{14};
    static constexpr std::chrono::seconds kShortEpgTimeout{12};
    static constexpr std::chrono::seconds kMovieDetailsTimeout{14};
    static constexpr std::chrono::seconds kSimpleDataTableTimeout{12};
    static constexpr std::chrono::seconds kSeriesDetailsTimeout{18};
    // A title's description is small; a larger body is refused.
    static constexpr qint64 kTitleInfoMaxBytes = 8 * 1024 * 1024;
    // A few programmes of one channel; a replay table holds its whole archive (days of programmes).
    static constexpr qint64 kShortEpgMaxBytes = 4 * 1024 * 1024;
    static constexpr qint64 kSimpleDataTableMaxBytes = 16 * 1024 * 1024;

    XtreamApiClient(std::shared_ptr<HttpClient> http, LoginSource currentLogin);
    ~XtreamApiClient();

    // The current account's login, read once for a series of requests (a catalogue download).
    QCoro::Task<std::optional<XtreamLogin>> currentLogin() const;

    // Sign-in with what the user typed (values trimmed) at `address`'s player API; none when the address
    // is unusable. Only a 2xx answer is one; a body beyond AccountAnswer::kMaxBytes is refused.
    QCoro::Task<std::optional<HttpReply>> signIn(QString address, QString userName, QString password,
                                                 SignInLimits limits) const;
    // The current account's `user_info` answer; none (and no request) when the account, its API
    // address or its password is missing. A body beyond AccountAnswer::kMaxBytes is refused.
    QCoro::Task<std::optional<HttpReply>> accountInfo(std::shared_ptr<CancelToken> cancel) const;
    // One catalogue list (`get_live_categories`, `get_vod_streams`, ...) for the given login, values
    // trimmed, the API address used as given.
    QCoro::Task<QByteArray> catalogueList(XtreamLogin login, QString action, ListLimits limits,
                                          std::shared_ptr<CancelToken> cancel) const;

    // A live channel's short programme guide (`get_short_epg`, at most `limit` programmes); none (and no
    // request) when the account, its API address, its user name or its password is missing. Only a 2xx
    // answer is one.
    QCoro::Task<std::optional<HttpReply>> shortEpg(QString streamId, int limit,
                                                   std::shared_ptr<CancelToken> cancel) const;

    // The current account's `get_vod_info` answer for one movie (`vod_id`); none (and no request) when the
    // account, its API address, user name or password is missing. Only a 2xx answer is one.
    QCoro::Task<std::optional<HttpReply>> movieInfo(QString streamId,
                                                    std::shared_ptr<CancelToken> cancel) const;

    // A channel's archived programmes (`get_simple_data_table`) at `host`'s player API, the whole exchange
    // within 12 s; none (and no request) when the host or the current login is incomplete. Every status is
    // an answer: the caller tells a good one from the others.
    QCoro::Task<std::optional<HttpReply>> simpleDataTable(QString host, QString streamId,
                                                          std::shared_ptr<CancelToken> cancel) const;
    // The current account's `get_series_info` answer for one series (`series_id`); none (and no request)
    // when the account, its API address, user name or password is missing. Only a 2xx answer is one.
    QCoro::Task<std::optional<HttpReply>> seriesInfo(QString seriesId,
                                                     std::shared_ptr<CancelToken> cancel) const;

    // Further actions each become one method over the same query building.

private:
    // One title's details (`movieInfo`, `seriesInfo`): the action, its id parameter and the time-out.
    QCoro::Task<std::optional<HttpReply>> titleInfo(QString action, QString idName, QString id,
                                                    std::chrono::seconds timeout,
                                                    std::shared_ptr<CancelToken> cancel) const;

    std::shared_ptr<HttpClient> m_http;
    LoginSource m_currentLogin;
};
