/*
 * Builds the JSON guide replies for one channel by turning a moment into slot numbers and each
 * slot into a programme. A slot's id, times and title follow from its number and the plan, so
 * nothing is kept between calls. shortEpg walks forward from the slot on air. simpleDataTable
 * folds the requested shape into a copy of the plan, walks a window around now, then patches in
 * what a plan cannot express.
 */
#include "GuideBuilder.h"

#include <QDateTime>

#include <algorithm>

namespace fakeprovider::guide {

namespace {

// The walk starts at the oldest slot, so when this cap is reached the latest programmes are the
// ones left out.
constexpr int kMaxTableEntries = 2'000;

// NumberSeconds gives a JSON number, the other styles give text: 1700000000 in Milliseconds
// becomes "1700000000000".
Json timeValue(const GuidePlan& plan, qint64 seconds)
{
    switch (plan.timeStyle) {
    case GuideTimeStyle::NumberSeconds:
        return seconds;
    case GuideTimeStyle::Milliseconds:
        return std::to_string(seconds * 1000);
    case GuideTimeStyle::TextSeconds:
    case GuideTimeStyle::DateTimeOnly:
        break;
    }
    return std::to_string(seconds);
}

std::string encoded(const GuidePlan& plan, const std::string& text)
{
    return plan.titleEncoding == GuideTitleEncoding::Base64 ? toBase64(text) : text;
}

Json entry(const GuidePlan& plan, qint64 slot, qint64 now, bool table)
{
    // With 30-minute slots, slot 3 runs from 5400 to 7200, exactly where slot 4 starts, so
    // programmes neither overlap nor leave gaps.
    const qint64 length = static_cast<qint64>(plan.slotMinutes) * 60;
    const qint64 start = slot * length;
    const qint64 stop = start + length;
    // The empty check also avoids a modulo by zero. With three titles, slot 7 takes index 1.
    const std::string& title = plan.titles.empty()
                                   ? std::string()
                                   : plan.titles[static_cast<std::size_t>(slot) % plan.titles.size()];
    Json item = {{"id", std::to_string(slot)},
                 {"epg_id", std::to_string(slot % 1000)},
                 {"title", encoded(plan, title)},
                 {"lang", "en"},
                 {"start", localDateTime(start)},
                 {"end", localDateTime(stop)},
                 {"description", encoded(plan, title.empty() ? std::string() : "About " + title)},
                 {"channel_id", plan.epgChannelId}};
    if (plan.timeStyle != GuideTimeStyle::DateTimeOnly) {
        item["start_timestamp"] = timeValue(plan, start);
        item["stop_timestamp"] = timeValue(plan, stop);
    }
    item["stream_id"] = plan.streamId;
    if (table) {
        const bool onAir = start <= now && now < stop;
        // Age is counted from the start, so with one archive day a programme that began 86,400
        // seconds ago still counts and one a second older does not.
        const bool archived = plan.archive && stop <= now && now - start <= plan.archiveDays * 86'400LL;
        item["now_playing"] = onAir ? 1 : 0;
        item["has_archive"] = archived ? 1 : 0;
    }
    return item;
}

// "2024-03-05T10:00:00Z".
std::string utcDateTime(qint64 epochSeconds)
{
    return QDateTime::fromSecsSinceEpoch(epochSeconds, Qt::UTC).toString(Qt::ISODate).toStdString();
}

qint64 slotAt(const GuidePlan& plan, qint64 now)
{
    // The floor of one minute prevents a division by zero.
    return now / (static_cast<qint64>(std::max(plan.slotMinutes, 1)) * 60);
}

} // namespace

Json shortEpg(const GuidePlan& plan, qint64 now, int limit)
{
    const qint64 first = slotAt(plan, now);
    Json listings = Json::array();
    // A limit of 0 gives one programme and 500 gives 50; a plan without titles gives an empty
    // list.
    for (int i = 0; !plan.titles.empty() && i < std::clamp(limit, 1, 50); ++i)
        listings.push_back(entry(plan, first + i, now, false));
    return {{"epg_listings", std::move(listings)}};
}

Json simpleDataTable(const GuidePlan& plan, qint64 now, const SimpleDataTableShape& shape)
{
    using Shape = SimpleDataTableShape;
    GuidePlan shaped = plan;
    if (!shape.names.empty())
        shaped.titles = shape.names;
    // Both Base64 variants select standard Base64 here; the URL-safe one is converted per entry in
    // the loop.
    if (shape.titles == Shape::Titles::Plain)
        shaped.titleEncoding = GuideTitleEncoding::Plain;
    else if (shape.titles != Shape::Titles::AsPlanned)
        shaped.titleEncoding = GuideTitleEncoding::Base64;
    switch (shape.times) {
    case Shape::Times::AsPlanned:
    case Shape::Times::UtcDateTime:
        break;
    case Shape::Times::Seconds:
        shaped.timeStyle = GuideTimeStyle::TextSeconds;
        break;
    case Shape::Times::Milliseconds:
        shaped.timeStyle = GuideTimeStyle::Milliseconds;
        break;
    case Shape::Times::LocalDateTime:
        shaped.timeStyle = GuideTimeStyle::DateTimeOnly;
        break;
    }
    const qint64 length = static_cast<qint64>(std::max(shaped.slotMinutes, 1)) * 60;
    // With zero archive days the past day is still listed, but entry reads the plan's own value
    // and marks none of it as archived.
    const qint64 from = slotAt(shaped, now - std::max(shaped.archiveDays, 1) * 86'400LL);
    const qint64 to = slotAt(shaped, now + 86'400);
    Json listings = Json::array();
    for (qint64 slot = from; !shaped.titles.empty() && slot <= to && listings.size() < kMaxTableEntries;
         ++slot) {
        Json item = entry(shaped, slot, now, true);
        // Only the title changes alphabet; the description keeps standard Base64, and padding
        // stays.
        if (shape.titles == Shape::Titles::Base64UrlSafe) {
            std::string title = item["title"].get<std::string>();
            std::replace(title.begin(), title.end(), '+', '-');
            std::replace(title.begin(), title.end(), '/', '_');
            item["title"] = title;
        }
        if (shape.times == Shape::Times::UtcDateTime) {
            item.erase("start_timestamp");
            item.erase("stop_timestamp");
            item["start"] = utcDateTime(slot * length);
            item["end"] = utcDateTime((slot + 1) * length);
        }
        listings.push_back(std::move(item));
        // Runs once, after the first real entry, because the strays push the size past 1. They
        // count towards the cap too.
        if (shape.strayElements && listings.size() == 1) {
            listings.push_back(7);
            listings.push_back("not a programme");
            listings.push_back(nullptr);
            listings.push_back(Json{{"title", ""}, {"start", "1700000000"}});
        }
    }
    switch (shape.listKey) {
    case Shape::ListKey::EpgListings:
        break;
    case Shape::ListKey::Listings:
        return {{"listings", std::move(listings)}};
    case Shape::ListKey::Epg:
        return {{"epg", std::move(listings)}};
    case Shape::ListKey::BareList:
        return listings;
    }
    return {{"epg_listings", std::move(listings)}};
}

} // namespace fakeprovider::guide
