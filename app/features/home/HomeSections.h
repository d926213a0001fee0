#pragma once

#include "core/database/CatalogueRows.h"

#include <QList>
#include <QStringList>

// The eight catalogue lists the home screen shows, as one load gives them.
struct HomeLists {
    static constexpr int kContinueWatchingLimit = 20;

    QList<Movy> newMovies;
    QList<Sery> newSeries;
    QList<Channel> homeChannels;
    QList<Movy> watchedMovies; // continue watching: the first 20 of the watched movies
    QList<Sery> watchedSeries; // and of the watched series
    QList<Movy> favouriteMovies;
    QList<Sery> favouriteSeries;
    QList<Channel> favouriteChannels;
};

// What decides which sections the home list shows.
struct HomeSectionState {
    const HomeLists& lists;
    bool loading = false;
    bool error = false;
    int trendingMovies = 0;
    int trendingSeries = 0;
};

// The sections of the home list from top to bottom, by name: "header", "quickActions", "loading",
// "error", "live", "favourites", "continueWatching", "newSeries", "newMovies", "trendingMovies",
// "trendingSeries", "emptyLibrary", "trendingPlaceholder".
QStringList visibleSections(const HomeSectionState& state);

// The first `kContinueWatchingLimit` of a watched list.
template<class Row> QList<Row> continueWatching(const QList<Row>& watched)
{
    return watched.mid(0, HomeLists::kContinueWatchingLimit);
}

// The live player's list for a channel card: the home channels when one of them is the chosen channel,
// else the chosen channel followed by the home channels; the index is the chosen one's first position.
// Channels are the same when their stream ids are.
struct ChannelHandOff {
    QList<Channel> channels;
    int index = 0;
};
ChannelHandOff channelHandOff(const QList<Channel>& homeChannels, const Channel& chosen);
