/*
 * Works out which sections the home screen shows, and which channel list and start position go
 * with a chosen channel. Both functions only read their arguments and return new values.
 */
#include "HomeSections.h"

#include <algorithm>

QStringList visibleSections(const HomeSectionState& state)
{
    const HomeLists& lists = state.lists;
    QStringList sections{QStringLiteral("header"), QStringLiteral("quickActions")};
    const auto addIf = [&sections](bool shown, const char* name) {
        if (shown)
            sections.append(QLatin1String(name));
    };
    // Each call appends at the end, so the order of these calls is the order of the sections in
    // the result.
    addIf(state.loading, "loading");
    addIf(state.error, "error");
    addIf(!lists.homeChannels.isEmpty(), "live");
    addIf(!lists.favouriteChannels.isEmpty() || !lists.favouriteMovies.isEmpty() ||
              !lists.favouriteSeries.isEmpty(),
          "favourites");
    addIf(!lists.watchedMovies.isEmpty() || !lists.watchedSeries.isEmpty(), "continueWatching");
    addIf(!lists.newSeries.isEmpty(), "newSeries");
    addIf(!lists.newMovies.isEmpty(), "newMovies");
    addIf(state.trendingMovies > 0, "trendingMovies");
    addIf(state.trendingSeries > 0, "trendingSeries");
    addIf(!state.loading && !state.error && lists.homeChannels.isEmpty() && lists.newMovies.isEmpty() &&
              lists.newSeries.isEmpty(),
          "emptyLibrary");
    addIf(state.trendingSeries == 0 && state.trendingMovies > 0, "trendingPlaceholder");
    return sections;
}

ChannelHandOff channelHandOff(const QList<Channel>& homeChannels, const Channel& chosen)
{
    const auto sameChannel = [&chosen](const Channel& channel) {
        return channel.streamId == chosen.streamId;
    };
    const auto found = std::find_if(homeChannels.cbegin(), homeChannels.cend(), sameChannel);
    // The first row with the same `streamId` gives the position: choosing B from A, B, C returns
    // that list and 1.
    if (found != homeChannels.cend())
        return {homeChannels, int(found - homeChannels.cbegin())};
    // A channel outside the home list goes in front, so index 0 points at it: choosing X with A, B
    // gives X, A, B and 0. With no home channels the list is just X.
    QList<Channel> channels{chosen};
    channels.append(homeChannels);
    return {channels, 0};
}
