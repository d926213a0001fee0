#pragma once

#include "Catalogue.h"
#include "LoopbackHttpServer.h"

#include <QString>

#include <functional>
#include <memory>

namespace fakeprovider {

// A metadata service shaped like TMDB API version 3, under /3/: search, movie and tv details (with
// credits and images when appended), seasons, people with combined credits, discover and weekly trending.
// Every request must carry the right `api_key`. Its titles are the catalogue's, so provider titles find
// their match, plus a few titles the catalogue does not carry.
class MetadataService {
public:
    MetadataService(const Catalogue& catalogue, std::function<QString()> apiKey);
    ~MetadataService();

    HttpResponse api(const HttpRequest& request);

private:
    struct Index;
    const Index& index(MetadataKind kind);

    Json search(MetadataKind kind, const QUrlQuery& query);
    std::optional<Json> details(MetadataKind kind, std::int64_t id, const QUrlQuery& query);
    std::optional<Json> season(std::int64_t tvId, int number, const QUrlQuery& query);
    std::optional<Json> person(std::int64_t id, const QUrlQuery& query);
    Json discover(MetadataKind kind, const QUrlQuery& query);
    Json trending(const QByteArray& media, const QUrlQuery& query);

    const Catalogue& m_catalogue;
    std::function<QString()> m_apiKey;
    std::unique_ptr<Index> m_indexes[2];
};

} // namespace fakeprovider
