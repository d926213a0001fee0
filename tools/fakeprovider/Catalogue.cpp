#include "Catalogue.h"

#include <QMutex>

#include <list>
#include <utility>

namespace fakeprovider {

namespace {

// Big catalogues are expensive to serialise (XL movies are tens of megabytes), so bodies are kept per
// content and list, a few at a time, and shared by every provider that serves the same content.
class BodyCache {
public:
    static BodyCache& instance()
    {
        static BodyCache cache;
        return cache;
    }

    template<class Make> QByteArray get(const std::string& key, Make&& make)
    {
        QMutexLocker lock(&m_mutex);
        for (auto it = m_entries.begin(); it != m_entries.end(); ++it) {
            if (it->first == key) {
                m_entries.splice(m_entries.begin(), m_entries, it);
                return it->second;
            }
        }
        QByteArray body = make();
        m_entries.emplace_front(key, body);
        if (m_entries.size() > kMaxEntries)
            m_entries.pop_back();
        return body;
    }

private:
    static constexpr std::size_t kMaxEntries = 12;
    QMutex m_mutex;
    std::list<std::pair<std::string, QByteArray>> m_entries;
};

} // namespace

std::optional<XtreamList> xtreamListFromAction(std::string_view action)
{
    if (action == "get_live_categories")
        return XtreamList::LiveCategories;
    if (action == "get_live_streams")
        return XtreamList::LiveStreams;
    if (action == "get_vod_categories")
        return XtreamList::VodCategories;
    if (action == "get_vod_streams")
        return XtreamList::VodStreams;
    if (action == "get_series_categories")
        return XtreamList::SeriesCategories;
    if (action == "get_series")
        return XtreamList::Series;
    return std::nullopt;
}

QByteArray Catalogue::listBody(XtreamList list) const
{
    const std::string key = cacheKey() + '#' + std::to_string(static_cast<int>(list));
    return BodyCache::instance().get(key, [&] {
        std::string out;
        writeList(list, out);
        return QByteArray::fromStdString(out);
    });
}

} // namespace fakeprovider
