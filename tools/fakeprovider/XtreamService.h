#pragma once

#include "Catalogue.h"
#include "FakeProviderOptions.h"
#include "LoopbackHttpServer.h"

#include <functional>

namespace fakeprovider {

// What the answering host says about itself in "server_info".
struct PlayerHostInfo {
    quint16 port = 0;
    quint16 httpsPort = 0;
    bool https = false;
};

// The player API at <prefix>/player_api.php: without an action the sign-in answer ("user_info" and
// "server_info"), with one the catalogue lists, guides and details. Unknown credentials get
// {"user_info": {"auth": 0}} whatever the action, as panels answer.
class XtreamService {
public:
    XtreamService(const Catalogue& catalogue, const std::vector<FakeAccount>& accounts,
                  std::function<qint64()> clock);

    HttpResponse playerApi(const HttpRequest& request, const PlayerHostInfo& host) const;

    void setShortEpgShape(ShortEpgShape shape) { m_shortEpgShape = shape; }
    void setSimpleDataTableShape(SimpleDataTableShape shape) { m_simpleDataTableShape = std::move(shape); }
    // Every movie's get_vod_info container_extension from now on; empty keeps the catalogue's.
    void setMovieContainer(std::string container) { m_movieContainer = std::move(container); }
    // Put before every name, title, genre, plot and cast text of the lists and title details; empty: none.
    void setNameMarkup(std::string markup) { m_nameMarkup = std::move(markup); }

private:
    Json signInAnswer(const FakeAccount& account, const PlayerHostInfo& host) const;
    HttpResponse action(const std::string& action, const QUrlQuery& query) const;
    HttpResponse catalogueAnswer(const std::string& action, const QUrlQuery& query) const;
    HttpResponse shortEpg(const std::string& streamId, const QUrlQuery& query) const;

    const Catalogue& m_catalogue;
    const std::vector<FakeAccount>& m_accounts;
    std::function<qint64()> m_clock;
    ShortEpgShape m_shortEpgShape = ShortEpgShape::Object;
    SimpleDataTableShape m_simpleDataTableShape;
    std::string m_movieContainer;
    std::string m_nameMarkup;
};

} // namespace fakeprovider
