/*
 * Supplies the guide part of each replay row and swaps in new guide data, refreshing only the rows
 * it concerns.
 */
#include "ReplayChannelModel.h"

#include <QVariantMap>

QVariant ReplayChannelModel::guideData(const Channel& channel, int role) const
{
    switch (role) {
    case LoadingRole:
        return m_loading.contains(channel.streamId);
    case ProgrammesRole: {
        QVariantList programmes;
        // A channel without a guide gives an empty list, and a list shorter than the limit is
        // taken whole.
        for (const ReplayProgram& programme : m_shown.value(channel.streamId).mid(0, kShownProgrammes))
            programmes.append(QVariantMap{{QStringLiteral("title"), programme.title},
                                          {QStringLiteral("timeRange"), programme.timeRange()}});
        return programmes;
    }
    default:
        return {};
    }
}

void ReplayChannelModel::setGuide(QHash<QString, QList<ReplayProgram>> shown, QSet<QString> loading)
{
    // Only the rows of the channels whose guide or mark came or went change.
    QSet<QString> touched = m_loading;
    touched.unite(loading);
    for (auto it = m_shown.cbegin(); it != m_shown.cend(); ++it)
        touched.insert(it.key());
    for (auto it = shown.cbegin(); it != shown.cend(); ++it)
        touched.insert(it.key());
    // The old and new ids must be gathered before these moves, which discard the previous guide
    // and empty the arguments. Rows are touched last, so a view that reads back at once sees the
    // new data.
    m_shown = std::move(shown);
    m_loading = std::move(loading);
    for (const QString& streamId : std::as_const(touched))
        touchRowsOf(streamId, {LoadingRole, ProgrammesRole});
}
