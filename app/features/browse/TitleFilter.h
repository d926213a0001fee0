#pragma once

#include "BrowseTitle.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

// The browsers' name filter: a title matches when its lower-cased name contains the search text,
// trimmed and lower-cased. Names are lower-cased once per loaded list, not once per keystroke.
class TitleFilter {
public:
    void setTitles(const QList<BrowseTitle>& titles);

    // The places of the matching titles, in the order of `places` (places in the list given); none when
    // the text is blank (every title shows).
    std::optional<QList<qsizetype>> matches(const QString& searchText,
                                            const std::vector<qsizetype>& places) const;

private:
    QStringList m_lowerNames;
};
