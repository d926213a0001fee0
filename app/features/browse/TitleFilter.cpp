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
    QList<qsizetype> matching;
    for (const qsizetype place : places) {
        if (m_lowerNames.at(place).contains(needle))
            matching.append(place);
    }
    return matching;
}
