/*
 * Builds the insert form and the text form of each companion from its table's column list.
 * insert() expands that list twice, once into parameters and once into assignments, so a column
 * added to the list reaches both in the same order.
 */
#include "CatalogueCompanions.h"

#include "RowFields.h"

// No comma stands before InsertEnd: the expanded columns bring a trailing one, and this parameter
// gives it something to precede.
MoviesCompanion MoviesCompanion::insert(CATALOGUE_MOVIES_COLUMNS(CATALOGUE_INSERT_PARAMETER) InsertEnd)
{
    MoviesCompanion companion;
    CATALOGUE_MOVIES_COLUMNS(CATALOGUE_INSERT_ASSIGNMENT)
    return companion;
}

QString MoviesCompanion::toString() const
{
    // The struct's name is passed as plain text, so a renamed struct needs it changed here too.
    return RowFields::companionText(*this, "MoviesCompanion");
}

SeriesCompanion SeriesCompanion::insert(CATALOGUE_SERIES_COLUMNS(CATALOGUE_INSERT_PARAMETER) InsertEnd)
{
    SeriesCompanion companion;
    CATALOGUE_SERIES_COLUMNS(CATALOGUE_INSERT_ASSIGNMENT)
    return companion;
}

QString SeriesCompanion::toString() const
{
    return RowFields::companionText(*this, "SeriesCompanion");
}

ChannelsCompanion ChannelsCompanion::insert(CATALOGUE_CHANNELS_COLUMNS(CATALOGUE_INSERT_PARAMETER) InsertEnd)
{
    ChannelsCompanion companion;
    CATALOGUE_CHANNELS_COLUMNS(CATALOGUE_INSERT_ASSIGNMENT)
    return companion;
}

QString ChannelsCompanion::toString() const
{
    return RowFields::companionText(*this, "ChannelsCompanion");
}

ChannelCategoriesCompanion
ChannelCategoriesCompanion::insert(CATALOGUE_CHANNEL_CATEGORIES_COLUMNS(CATALOGUE_INSERT_PARAMETER) InsertEnd)
{
    ChannelCategoriesCompanion companion;
    CATALOGUE_CHANNEL_CATEGORIES_COLUMNS(CATALOGUE_INSERT_ASSIGNMENT)
    return companion;
}

QString ChannelCategoriesCompanion::toString() const
{
    return RowFields::companionText(*this, "ChannelCategoriesCompanion");
}
