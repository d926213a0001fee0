#pragma once

#include "Catalogue.h"

#include <mutex>
#include <set>

namespace fakeprovider {

// The hand-made catalogue of fixtures/catalogue.json: small, and carrying every quirk providers send that
// the app reads leniently. Lists are served exactly as written; details not written out are built the
// same way as for generated catalogues.
class FixtureCatalogue final : public Catalogue {
public:
    explicit FixtureCatalogue(ArtworkOrigins artwork, std::string xtreamHost);

    // The parsed fixture with the origins filled in, for tests that look for a quirk.
    const Json& document() const { return m_document; }

    std::optional<Json> vodInfo(std::string_view vodId) const override;
    std::optional<Json> seriesInfo(std::string_view seriesId) const override;
    std::optional<GuidePlan> guidePlan(std::string_view streamId) const override;
    bool hasStream(StreamKind kind, std::string_view id) const override;

    int metadataCount(MetadataKind kind) const override;
    MetadataFacts metadataFacts(MetadataKind kind, int index) const override;
    MetadataTitle metadataTitle(MetadataKind kind, int index) const override;
    std::optional<int> metadataIndex(MetadataKind kind, std::int64_t id) const override;
    std::vector<int> trendingIndexes(MetadataKind kind) const override;
    std::uint64_t seed() const override { return kSeed; }
    int personCount() const override { return kPeople; }

    static constexpr std::uint64_t kSeed = 1;
    static constexpr int kPeople = 24;

protected:
    std::string cacheKey() const override;
    void writeList(XtreamList list, std::string& out) const override;

private:
    static const char* sourceText(); // generated from fixtures/catalogue.json

    const Json* findItem(const char* list, const char* idKey, std::string_view id) const;
    const Json& metadataList(MetadataKind kind) const;
    std::set<std::string> collectEpisodeIds() const;

    ArtworkOrigins m_artwork;
    std::string m_xtreamHost;
    Json m_document;
    mutable std::once_flag m_episodesOnce;
    mutable std::set<std::string> m_episodeIds;
};

} // namespace fakeprovider
