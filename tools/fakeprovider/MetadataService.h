#pragma once

#include "Catalogue.h"
#include "LoopbackHttpServer.h"

#include <QString>

#include <functional>
#include <memory>

namespace fakeprovider {

// A metadata service shaped like TMDB API version 3, under /3/: search, movie and tv details (with
// credits and images when appended), seasons, people with combined credits, discover and weekly trending.
// Every request must carry the right `api_key` (else 401). Its titles are the catalogue's, so provider
// titles find their match, plus a few titles the catalogue does not carry. Rarer shapes the client must
// survive: the weekly trending lists carry an item without an id and one with a blank title; person
// kProlificPersonId has more than 700 credits (some neither movie nor tv); the fixture has a season of
// more than 100 episodes; discover's "total_pages" can be made absent, 1 or 1000.
//
// Faults are route faults of the metadata server (faults::status(429, 5), statusWithRetryAfter(429,
// "soon"), status(401/403/500), hang(), closeConnection()) on a path prefix such as "/3/search/",
// "/3/movie/", "/3/tv/8001/season/" or "/3/trending/"; hold("/3/") and release("/3/") with inFlight()
// count the requests a client has in flight.
class MetadataService {
public:
    static constexpr std::int64_t kProlificPersonId = 4'999;
    static constexpr int kProlificCredits = 800; // of which 80 are neither movie nor tv

    // How discover answers "total_pages".
    enum class TotalPages { Counted, Absent, One, Thousand };

    MetadataService(const Catalogue& catalogue, std::function<QString()> apiKey);
    ~MetadataService();

    HttpResponse api(const HttpRequest& request);

    void setDiscoverTotalPages(TotalPages pages) { m_totalPages = pages; }

private:
    struct Index;
    const Index& index(MetadataKind kind);

    Json search(MetadataKind kind, const QUrlQuery& query);
    std::optional<Json> details(MetadataKind kind, std::int64_t id, const QUrlQuery& query);
    std::optional<Json> season(std::int64_t tvId, int number, const QUrlQuery& query);
    std::optional<Json> person(std::int64_t id, const QUrlQuery& query);
    Json discover(MetadataKind kind, const QUrlQuery& query);
    Json trending(const QByteArray& media, const QUrlQuery& query);
    Json prolificPerson(const QUrlQuery& query);

    const Catalogue& m_catalogue;
    std::function<QString()> m_apiKey;
    std::unique_ptr<Index> m_indexes[2];
    TotalPages m_totalPages = TotalPages::Counted;
};

} // namespace fakeprovider
