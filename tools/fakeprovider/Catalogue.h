#pragma once

#include "JsonText.h"

#include <QByteArray>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace fakeprovider {

// The six list actions of the player API.
enum class XtreamList { LiveCategories, LiveStreams, VodCategories, VodStreams, SeriesCategories, Series };
std::optional<XtreamList> xtreamListFromAction(std::string_view action);

enum class StreamKind { Live, Movie, Episode };

// How a channel's guide entries are written; providers differ in all of these.
enum class GuideTitleEncoding { Base64, Plain };
enum class GuideTimeStyle {
    TextSeconds,   // "start_timestamp": "1700000000"
    NumberSeconds, // "start_timestamp": 1700000000
    DateTimeOnly,  // only "start" / "end" as local date-times
    Milliseconds,  // 13-digit time stamps
};

// A channel's programme plan; the guide is laid out from it around the current time.
struct GuidePlan {
    std::string streamId;
    std::string epgChannelId;
    std::vector<std::string> titles; // cycled through, slot by slot
    int slotMinutes = 60;
    GuideTitleEncoding titleEncoding = GuideTitleEncoding::Base64;
    GuideTimeStyle timeStyle = GuideTimeStyle::TextSeconds;
    bool archive = false;
    int archiveDays = 0;
};

enum class MetadataKind { Movie, Tv };

// Cheap facts of one metadata title, for scans over every title (discover, person credits).
struct MetadataFacts {
    std::int64_t id = 0;
    int year = 0;
    std::vector<int> genreIds;
    double popularity = 0;
};

// Shapes a fixture can ask of one metadata title, to reach the app's rarer rules.
enum MetadataFlag : unsigned {
    TwoDirectors = 1u << 0,
    NoRuntime = 1u << 1, // series: "episode_run_time" empty as well
    ArabicLogo = 1u << 2,
    NoImages = 1u << 3,
    NoPoster = 1u << 4,
};

// One title of the metadata service.
struct MetadataTitle {
    MetadataKind kind = MetadataKind::Movie;
    MetadataFacts facts;
    std::string title;
    std::string originalTitle;
    std::string originalLanguage = "en";
    std::string arabicTitle; // served for language "ar" when set
    double voteAverage = 0;
    int runtimeMinutes = 0;
    int seasons = 0;           // series
    std::vector<int> episodes; // series: episodes per season
    unsigned flags = 0;
};

// Where served artwork lives, fixed when a provider starts; catalogue bodies carry these addresses.
struct ArtworkOrigins {
    std::string provider; // "http://127.0.0.1:<port>/images"
    std::string metadata; // "http://127.0.0.1:<port>/t/p"
};

// Everything a provider's catalogue answers. Implementations derive every item on demand; the
// serialised list bodies are cached process-wide by `listBody`.
class Catalogue {
public:
    virtual ~Catalogue() = default;

    // The serialised JSON array of a list action, shared between callers and providers alike.
    QByteArray listBody(XtreamList list) const;

    virtual std::optional<Json> vodInfo(std::string_view vodId) const = 0;
    virtual std::optional<Json> seriesInfo(std::string_view seriesId) const = 0;
    virtual std::optional<GuidePlan> guidePlan(std::string_view streamId) const = 0;
    virtual bool hasStream(StreamKind kind, std::string_view id) const = 0;

    // The metadata service's titles: one per catalogue title plus some the catalogue lacks.
    virtual int metadataCount(MetadataKind kind) const = 0;
    virtual MetadataFacts metadataFacts(MetadataKind kind, int index) const = 0;
    virtual MetadataTitle metadataTitle(MetadataKind kind, int index) const = 0;
    virtual std::optional<int> metadataIndex(MetadataKind kind, std::int64_t id) const = 0;
    virtual std::vector<int> trendingIndexes(MetadataKind kind) const = 0;
    // The seed and the size of the people pool behind derived details (cast, directors), so the
    // provider's texts and the metadata service agree on them.
    virtual std::uint64_t seed() const = 0;
    virtual int personCount() const = 0;

protected:
    // Identifies the content for the body cache: kind, seed and artwork origins.
    virtual std::string cacheKey() const = 0;
    virtual void writeList(XtreamList list, std::string& out) const = 0;
};

} // namespace fakeprovider
