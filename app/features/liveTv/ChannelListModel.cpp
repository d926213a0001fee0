/*
 * Attaches programme guides to channel rows by stream id and tells the view which rows to read
 * again when the guides are replaced.
 */
#include "ChannelListModel.h"

#include <QVariantMap>

QVariantList ChannelListModel::programmeMaps(const QList<EpgProgram>& programmes)
{
    QVariantList maps;
    maps.reserve(programmes.size());
    for (const EpgProgram& programme : programmes)
        maps.append(QVariantMap{{QStringLiteral("title"), programme.title()},
                                {QStringLiteral("start"), programme.start()},
                                {QStringLiteral("end"), programme.end()}});
    return maps;
}

QVariant ChannelListModel::guideData(const Channel& channel, int role) const
{
    // A channel without a guide gives an empty list; other roles give an invalid value.
    return role == ProgrammesRole ? programmeMaps(m_guide.value(channel.streamId)) : QVariant();
}

void ChannelListModel::setGuide(QHash<QString, QList<EpgProgram>> guide)
{
    const QList<QString> before = m_guide.keys();
    m_guide = std::move(guide);
    // Touched after the swap, so the view reads the new state: rows that lost their guide become
    // empty, and rows that keep one may have other programmes.
    for (const QString& streamId : before)
        touchRowsOf(streamId, {ProgrammesRole});
    for (auto it = m_guide.cbegin(); it != m_guide.cend(); ++it) {
        if (!before.contains(it.key()))
            touchRowsOf(it.key(), {ProgrammesRole});
    }
}
