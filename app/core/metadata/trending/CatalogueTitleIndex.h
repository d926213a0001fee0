#pragma once

#include <QHash>
#include <QString>

#include <optional>
#include <vector>

// One catalogue row as the matching weighs it: its id as text and the year taken off its name.
struct CatalogueCandidate {
    QString id;
    std::optional<int> year;
};

// The catalogue rows of one kind by cleaned, normalised name. Each row's name is parsed once, when it is
// added, so titles are looked up rather than compared with every row. Names keep the order in which they
// first appear, and each name its rows in the order they were added.
class CatalogueTitleIndex {
public:
    // Names shorter than this, in characters, only ever match exactly.
    static constexpr qsizetype kContainmentLength = 4;

    // Room for `rows` rows, so a large catalogue is indexed without growing the tables step by step.
    void reserve(qsizetype rows);
    // A row whose name cleans to nothing is never a candidate.
    void add(const QString& rowName, QString id);

    // One row with its name cleaned: the costly part of adding it, which callers may run in parallel.
    struct Row {
        QString name; // normalised
        std::optional<int> year;
        QString id;
    };
    static Row rowOf(const QString& rowName, QString id);
    void add(Row row);

    // The rows named exactly one of `names` (normalised), name by name.
    std::vector<const CatalogueCandidate*> named(const std::vector<QString>& names) const;
    // The rows whose name contains one of `names` (normalised) or is contained in it, in index order;
    // names on either side shorter than kContainmentLength take no part.
    std::vector<const CatalogueCandidate*> related(const std::vector<QString>& names) const;

private:
    struct Entry {
        qsizetype start = 0; // in m_joined
        qsizetype length = 0;
        qsizetype characters = 0;
        std::vector<CatalogueCandidate> candidates;
    };

    qsizetype entryAt(qsizetype offset) const;
    void addContaining(const QString& name, std::vector<qsizetype>& positions) const;
    void addContained(const QString& name, std::vector<qsizetype>& positions) const;

    std::vector<Entry> m_entries;
    QHash<QString, qsizetype> m_positions;
    // Every name in index order, each followed by U+0000, which no normalised name holds: one search over
    // it finds every name that contains a text.
    QString m_joined;
    qsizetype m_longest = 0;
};
