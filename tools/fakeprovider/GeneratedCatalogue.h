#pragma once

#include "Catalogue.h"
#include "CatalogueSize.h"
#include "NameGenerator.h"
#include "XtreamShapes.h"

namespace fakeprovider {

// A catalogue of a given size, every item derived from the seed and its index alone: the same size and
// seed always give the same bytes, and one item (a movie's details, a channel's guide) costs the same
// whatever the size.
class GeneratedCatalogue final : public Catalogue {
public:
    GeneratedCatalogue(CatalogueSize size, std::uint64_t seed, ArtworkOrigins artwork);

    const CatalogueCounts& counts() const { return m_counts; }

    std::optional<Json> vodInfo(std::string_view vodId) const override;
    std::optional<Json> seriesInfo(std::string_view seriesId) const override;
    std::optional<GuidePlan> guidePlan(std::string_view streamId) const override;
    bool hasStream(StreamKind kind, std::string_view id) const override;

    int metadataCount(MetadataKind kind) const override;
    MetadataFacts metadataFacts(MetadataKind kind, int index) const override;
    MetadataTitle metadataTitle(MetadataKind kind, int index) const override;
    std::optional<int> metadataIndex(MetadataKind kind, std::int64_t id) const override;
    std::vector<int> trendingIndexes(MetadataKind kind) const override;
    std::uint64_t seed() const override { return m_seed; }
    int personCount() const override { return 300; }

    // Id ranges, so tests can name items without reading the lists.
    static constexpr std::int64_t kFirstMovieId = 1'000'000;
    static constexpr std::int64_t kFirstEpisodeId = 10'000'000;
    static constexpr std::int64_t kFirstMetadataId = 1'000;
    static constexpr int kExtraMetadataTitles =
        40; // known to the metadata service, absent from the catalogue

protected:
    std::string cacheKey() const override;
    void writeList(XtreamList list, std::string& out) const override;

private:
    // What one catalogue title is before it is written out.
    struct TitleDraw {
        GeneratedTitle title;
        int year = 0;
        bool matchable = true; // false: the provider lists it under a name the metadata service does not know
        std::string providerName;
        std::vector<int> genreIds;
        double popularity = 0;
        double vote = 0;
    };

    TitleDraw drawTitle(MetadataKind kind, int index) const;
    ChannelRecord channel(int index) const;
    MovieRecord movieRow(int row) const;
    MovieRecord movie(int index, int categoryShift) const;
    SeriesRecord series(int index) const;
    ProviderDetails details(MetadataKind kind, int index, const TitleDraw& draw) const;
    std::optional<int> indexOfId(std::string_view text, std::int64_t first, int count) const;

    CatalogueSize m_size;
    std::uint64_t m_seed;
    ArtworkOrigins m_artwork;
    CatalogueCounts m_counts;
};

} // namespace fakeprovider
