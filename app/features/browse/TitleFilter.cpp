#include "TitleFilter.h"

void TitleFilter::setTitles(const QList<BrowseTitle>& titles)
{
    m_lowerNames.clear();
    m_lowerNames.reserve(titles.size());
    for (const BrowseTitle& title : titles)
        m_lowerNames.append(title.name.toLower());
}

std::optional<QList<qsizetype>> TitleFilter::matches(const QString& searchText) const
{
    const QString needle = searchText.trimmed().toLower();
    if (needle.isEmpty())
        return std::nullopt;
    QList<qsizetype> places;
    for (qsizetype i = 0; i < m_lowerNames.size(); ++i) {
        if (m_lowerNames.at(i).contains(needle))
            places.append(i);
    }
    return places;
}
