#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <vector>

// The lower-cased names of one loaded list, joined into one text so that a keystroke's match is one
// scan of contiguous memory rather than one search per name. Built once per read of the list.
class SearchNameIndex {
public:
    static constexpr int kLimit = 40;

    SearchNameIndex() = default;
    explicit SearchNameIndex(const QStringList& names);

    // The search text as every filter of the screens compares it: trimmed and lower-cased.
    static QString queryOf(const QString& text);

    // Positions in the list of the first `limit` names that contain `query` (already a queryOf), in list
    // order; none for an empty query.
    QList<int> match(const QString& query, int limit = kLimit) const;

    int size() const { return int(m_starts.size()); }

private:
    int nameAt(qsizetype position) const;

    QString m_text;                  // each lower-cased name followed by a separator no query holds
    std::vector<qsizetype> m_starts; // where each name starts in m_text
};
