#include "CatalogueCompanions.h"

#include "RowFields.h"

MoviesCompanion MoviesCompanion::insert(QString name, QString streamId, QString streamIcon, QString rating,
                                        QString categoryId, QString added)
{
    MoviesCompanion companion;
    companion.name = std::move(name);
    companion.streamId = std::move(streamId);
    companion.streamIcon = std::move(streamIcon);
    companion.rating = std::move(rating);
    companion.categoryId = std::move(categoryId);
    companion.added = std::move(added);
    return companion;
}

QString MoviesCompanion::toString() const
{
    return RowFields::companionText(*this, "MoviesCompanion");
}

SeriesCompanion SeriesCompanion::insert(QString seriesId, QString name, QString cover, QString rating,
                                        QString lastModified, QString categoryId)
{
    SeriesCompanion companion;
    companion.seriesId = std::move(seriesId);
    companion.name = std::move(name);
    companion.cover = std::move(cover);
    companion.rating = std::move(rating);
    companion.lastModified = std::move(lastModified);
    companion.categoryId = std::move(categoryId);
    return companion;
}

QString SeriesCompanion::toString() const
{
    return RowFields::companionText(*this, "SeriesCompanion");
}

ChannelsCompanion ChannelsCompanion::insert(QString streamId, QString name, QString streamIcon,
                                            QString categoryId, QString categoryName, QString directSource,
                                            qint64 tvArchive, qint64 epgChannelId)
{
    ChannelsCompanion companion;
    companion.streamId = std::move(streamId);
    companion.name = std::move(name);
    companion.streamIcon = std::move(streamIcon);
    companion.categoryId = std::move(categoryId);
    companion.categoryName = std::move(categoryName);
    companion.directSource = std::move(directSource);
    companion.tvArchive = tvArchive;
    companion.epgChannelId = epgChannelId;
    return companion;
}

QString ChannelsCompanion::toString() const
{
    return RowFields::companionText(*this, "ChannelsCompanion");
}

QString ChannelCategoriesCompanion::toString() const
{
    return RowFields::companionText(*this, "ChannelCategoriesCompanion");
}
