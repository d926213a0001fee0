#include "GuideBuilder.h"

#include <algorithm>

namespace fakeprovider::guide {

namespace {

constexpr int kMaxTableEntries = 2'000;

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
    const qint64 length = static_cast<qint64>(plan.slotMinutes) * 60;
    const qint64 start = slot * length;
    const qint64 stop = start + length;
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
        const bool archived = plan.archive && stop <= now && now - start <= plan.archiveDays * 86'400LL;
        item["now_playing"] = onAir ? 1 : 0;
        item["has_archive"] = archived ? 1 : 0;
    }
    return item;
}

qint64 slotAt(const GuidePlan& plan, qint64 now)
{
    return now / (static_cast<qint64>(std::max(plan.slotMinutes, 1)) * 60);
}

} // namespace

Json shortEpg(const GuidePlan& plan, qint64 now, int limit)
{
    const qint64 first = slotAt(plan, now);
    Json listings = Json::array();
    for (int i = 0; !plan.titles.empty() && i < std::clamp(limit, 1, 50); ++i)
        listings.push_back(entry(plan, first + i, now, false));
    return {{"epg_listings", std::move(listings)}};
}

Json simpleDataTable(const GuidePlan& plan, qint64 now)
{
    const qint64 from = slotAt(plan, now - std::max(plan.archiveDays, 1) * 86'400LL);
    const qint64 to = slotAt(plan, now + 86'400);
    Json listings = Json::array();
    for (qint64 slot = from; !plan.titles.empty() && slot <= to && listings.size() < kMaxTableEntries; ++slot)
        listings.push_back(entry(plan, slot, now, true));
    return {{"epg_listings", std::move(listings)}};
}

} // namespace fakeprovider::guide
