#pragma once

#include "SeriesSeasons.h"

#include <QAbstractListModel>
#include <QList>
#include <QtQml/qqmlregistration.h>

// The season chips of the series details page, in the sorted season order.
class SeriesSeasonListModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by SeriesDetailsController")

public:
    enum Role { NameRole = Qt::UserRole + 1, NumberRole };

    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    void setSeasons(QList<SeriesSeason> seasons);
    const QList<SeriesSeason>& seasons() const { return m_seasons; }

private:
    QList<SeriesSeason> m_seasons;
};

// The episodes of the selected season, in the provider's order. Another season starts the list again;
// the same season improved by its metadata changes only the rows that differ, so the list keeps its place.
class SeriesEpisodeListModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by SeriesDetailsController")

public:
    enum Role {
        IdRole = Qt::UserRole + 1,
        TitleRole,
        EpisodeNumberRole,
        DurationRole,
        ImageRole,
        MetadataImageRole,
        OverviewRole,
        AirDateRole
    };

    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    void setEpisodes(QList<SeriesEpisode> episodes);
    void updateEpisodes(QList<SeriesEpisode> episodes);
    const QList<SeriesEpisode>& episodes() const { return m_episodes; }

private:
    QList<SeriesEpisode> m_episodes;
};
