#include "SearchNameIndex.h"

#include <QStringMatcher>

#include <algorithm>

namespace {

// A query is trimmed text typed by a user: it never holds a NUL, so no match crosses two names.
constexpr QChar kSeparator = QChar(0);

} // namespace

SearchNameIndex::SearchNameIndex(const QStringList& names)
{
    qsizetype length = 0;
    for (const QString& name : names)
        length += name.size() + 1;
    m_text.reserve(length);
    m_starts.reserve(size_t(names.size()));
    for (const QString& name : names) {
        m_starts.push_back(m_text.size());
        // Lower-cased one by one: a lower-case form may be longer than the name.
        m_text += name.toLower();
        m_text += kSeparator;
    }
}

QString SearchNameIndex::queryOf(const QString& text)
{
    return text.trimmed().toLower();
}

QList<int> SearchNameIndex::match(const QString& query, int limit) const
{
    QList<int> found;
    if (query.isEmpty() || query.contains(kSeparator) || limit <= 0)
        return found;
    const QStringMatcher matcher(query, Qt::CaseSensitive);
    qsizetype from = 0;
    while (found.size() < limit) {
        const qsizetype at = matcher.indexIn(m_text, from);
        if (at < 0)
            break;
        const int name = nameAt(at);
        found.append(name);
        // On to the next name: one name counts once however often it holds the query.
        from = name + 1 < int(m_starts.size()) ? m_starts[size_t(name) + 1] : m_text.size();
    }
    return found;
}

int SearchNameIndex::nameAt(qsizetype position) const
{
    const auto after = std::upper_bound(m_starts.cbegin(), m_starts.cend(), position);
    return int(after - m_starts.cbegin()) - 1;
}
