#pragma once

#include "core/database/CatalogueRows.h"
#include "core/models/EpgProgram.h"

#include <QHash>
#include <QList>
#include <QMetaType>
#include <QString>
#include <QVariant>
#include <QVariantMap>

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <utility>
#include <vector>

// What a screen hands to a full-screen player page. The page takes it as its `request` property
// (playerPageProperties below); it carries the host but never the password: the players build their
// stream addresses through StreamLinks.

// Loads a channel's short programme guide; an empty list when it has none.
using GuideLoader = std::function<QCoro::Task<QList<EpgProgram>>(const QString& streamId)>;

struct LivePlayerRequest {
    Channel channel;
    QString host;
    QList<Channel> channels; // the list Next and Previous move through; may be empty
    int initialIndex = 0;    // used when `channel` is not found in `channels` by stream id
    QString categoryTitle;
    QString streamType;                      // the live stream type to play
    QHash<QString, QList<EpgProgram>> guide; // by stream id; the player copies it
    GuideLoader guideLoader;                 // may be empty
};

struct MoviePlayerRequest {
    Movy movie;
    QString host;
    QString containerExtension;
    bool resume = false;
};

struct SeriesPlayerEpisode {
    QString id;
    QString title;
    QString seasonKey;
    QString containerExtension;

    bool operator==(const SeriesPlayerEpisode&) const = default;
};

// Seasons in the caller's order.
using SeriesEpisodesBySeason = std::vector<std::pair<QString, QList<SeriesPlayerEpisode>>>;

struct SeriesPlayerRequest {
    Sery series;
    SeriesEpisodesBySeason episodesBySeason;
    QString initialSeasonKey;
    QString initialEpisodeId;
    QString host;
    bool startFromProgress = false;
};

using LivePlayerRequestPtr = std::shared_ptr<const LivePlayerRequest>;
using MoviePlayerRequestPtr = std::shared_ptr<const MoviePlayerRequest>;
using SeriesPlayerRequestPtr = std::shared_ptr<const SeriesPlayerRequest>;

Q_DECLARE_METATYPE(LivePlayerRequestPtr)
Q_DECLARE_METATYPE(MoviePlayerRequestPtr)
Q_DECLARE_METATYPE(SeriesPlayerRequestPtr)

// The page properties of a player page: {"request": <the shared request>}.
template<typename Request> QVariantMap playerPageProperties(std::shared_ptr<const Request> request)
{
    return {{QStringLiteral("request"), QVariant::fromValue(std::move(request))}};
}

// The request a player page was given; null when the property holds none of that type.
template<typename Request> std::shared_ptr<const Request> playerRequestFrom(const QVariant& property)
{
    return property.value<std::shared_ptr<const Request>>();
}
