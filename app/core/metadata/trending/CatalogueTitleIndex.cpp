/*
 * Indexes catalogue rows by normalised name and finds them by exact name or by containment in
 * either direction. Adding a row either extends the entry of a known name or appends a new entry,
 * whose name also goes to the end of one joined text. Exact lookups use the hash, a search for
 * longer names scans the joined text, and a search for shorter names looks up pieces of the given
 * name in the hash. The returned pointers lead into the entries, so they hold only until the next
 * row is added.
 */
#include "CatalogueTitleIndex.h"

#include "core/metadata/MetadataTitleMatcher.h"

#include <QStringMatcher>

#include <algorithm>

namespace {

// Keeps a match from running across two neighbours: without it, "star" followed by "dust" would
// contain "tard".
constexpr QChar kNameEnd = QChar(0);

// Characters, not UTF-16 units: a letter beyond the basic plane counts once.
qsizetype characterCount(QStringView text)
{
    qsizetype count = 0;
    for (const QChar c : text)
        count += c.isLowSurrogate() ? 0 : 1;
    return count;
}

} // namespace

void CatalogueTitleIndex::reserve(qsizetype rows)
{
    m_entries.reserve(std::size_t(rows));
    m_positions.reserve(rows);
    m_joined.reserve(rows * 24); // a usual title and its end mark
}

// Touches no member of the index, so several rows can be prepared at once and then added one after
// another.
CatalogueTitleIndex::Row CatalogueTitleIndex::rowOf(const QString& rowName, QString id)
{
    const ParsedMetadataTitle parsed = MetadataTitleMatcher::parse(rowName);
    return {MetadataTitleMatcher::normalize(parsed.query), parsed.year, std::move(id)};
}

void CatalogueTitleIndex::add(const QString& rowName, QString id)
{
    add(rowOf(rowName, std::move(id)));
}

void CatalogueTitleIndex::add(Row row)
{
    if (row.name.isEmpty())
        return;
    CatalogueCandidate candidate{std::move(row.id), row.year};
    const auto found = m_positions.constFind(row.name);
    // A repeated name only gains a candidate; the joined text holds each name once.
    if (found != m_positions.constEnd()) {
        m_entries[*found].candidates.push_back(std::move(candidate));
        return;
    }
    Entry entry;
    // Offsets follow the joined text: "dune" as the first name starts at 0 with length 4, its end
    // mark sits at 4, and the next name starts at 5.
    entry.start = m_joined.size();
    entry.length = row.name.size();
    entry.characters = characterCount(row.name);
    entry.candidates.push_back(std::move(candidate));
    m_joined += row.name;
    m_joined += kNameEnd;
    m_longest = std::max(m_longest, entry.length);
    // The position is the entry count before the append, so this must come before push_back. The
    // name is moved only here, after its last use.
    m_positions.insert(std::move(row.name), qsizetype(m_entries.size()));
    m_entries.push_back(std::move(entry));
}

std::vector<const CatalogueCandidate*> CatalogueTitleIndex::named(const std::vector<QString>& names) const
{
    std::vector<const CatalogueCandidate*> found;
    for (const QString& name : names) {
        const auto position = m_positions.constFind(name);
        if (position == m_positions.constEnd())
            continue;
        for (const CatalogueCandidate& candidate : m_entries[*position].candidates)
            found.push_back(&candidate);
    }
    return found;
}

std::vector<const CatalogueCandidate*> CatalogueTitleIndex::related(const std::vector<QString>& names) const
{
    std::vector<qsizetype> positions;
    for (const QString& name : names) {
        if (characterCount(name) < kContainmentLength)
            continue;
        addContaining(name, positions);
        addContained(name, positions);
    }
    // One entry can be found twice, for example when it equals the name and so both contains it
    // and is contained in it. Sorting brings the repeats together for unique and restores index
    // order.
    std::sort(positions.begin(), positions.end());
    positions.erase(std::unique(positions.begin(), positions.end()), positions.end());

    std::vector<const CatalogueCandidate*> found;
    for (const qsizetype position : positions) {
        for (const CatalogueCandidate& candidate : m_entries[position].candidates)
            found.push_back(&candidate);
    }
    return found;
}

qsizetype CatalogueTitleIndex::entryAt(qsizetype offset) const
{
    // Finds the first entry starting past the offset and steps back one. With starts 0 and 5,
    // offset 3 gives entry 0 and offset 5 gives entry 1. This relies on starts that ascend, as add
    // appends them.
    const auto after = std::upper_bound(m_entries.begin(), m_entries.end(), offset,
                                        [](qsizetype at, const Entry& entry) { return at < entry.start; });
    return qsizetype(after - m_entries.begin()) - 1;
}

// The names holding `name` somewhere: one pass over the joined names.
void CatalogueTitleIndex::addContaining(const QString& name, std::vector<qsizetype>& positions) const
{
    const QStringMatcher matcher(name);
    qsizetype from = 0;
    for (qsizetype at = matcher.indexIn(m_joined, from); at >= 0; at = matcher.indexIn(m_joined, from)) {
        const qsizetype position = entryAt(at);
        const Entry& entry = m_entries[position];
        if (entry.characters >= kContainmentLength)
            positions.push_back(position);
        // Continues behind this name's end mark, so a name that holds the text several times is
        // reported once per search.
        from = entry.start + entry.length + 1;
    }
}

// The names `name` holds: each of its stretches long enough to be one, looked up.
void CatalogueTitleIndex::addContained(const QString& name, std::vector<qsizetype>& positions) const
{
    for (qsizetype start = 0; start < name.size(); ++start) {
        // No stored name is longer than m_longest, so longer pieces need no lookup. With a longest
        // name of 6, "the matrix" is tried in pieces of 4 to 6 units, and the piece at 4 of length
        // 6 finds "matrix".
        const qsizetype longest = std::min(m_longest, name.size() - start);
        for (qsizetype length = kContainmentLength; length <= longest; ++length) {
            const auto position = m_positions.constFind(name.mid(start, length));
            // Lengths here are UTF-16 units, so a piece of 4 units may have fewer characters; the
            // stored character count rules such names out.
            if (position != m_positions.constEnd() && m_entries[*position].characters >= kContainmentLength)
                positions.push_back(*position);
        }
    }
}
