#include "TitleFilter.h"

void TitleFilter::setTitles(const QList<BrowseTitle>& titles)
{
    m_lowerNames.clear();
    m_lowerNames.reserve(titles.size());
    for (const BrowseTitle& title : titles)
        m_lowerNames.append(title.name.toLower());
}

std::optional<QList<qsizetype>> TitleFilter::matches(const QString& searchText,
                                                     const std::vector<qsizetype>& places) const
{
    const QString needle = searchText.trimmed().toLower();
    if (needle.isEmpty())
        return std::nullopt;
    // The names are searched in the order they lie in memory, then the matches taken in the places' order.
    std::vector<bool> matched(std::size_t(m_lowerNames.size()));
    for (qsizetype i = 0; i < m_lowerNames.size(); ++i)
        matched[std::size_t(i)] = m_lowerNames.at(i).contains(needle);
    QList<qsizetype> matching;
    for (const qsizetype place : places) {
        if (matched[std::size_t(place)])
            matching.append(place);
    }
    return matching;
}
