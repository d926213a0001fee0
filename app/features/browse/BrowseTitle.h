#pragma once

#include "core/database/CatalogueRows.h"

#include <QList>
#include <QString>

// One card of a browser's grid: what the card shows of a movie or a series row. The texts share the
// row's storage.
struct BrowseTitle {
    QString id; // stream id of a movie, series id of a series
    QString name;
    QString poster;
    QString rating; // as stored; may be empty
    bool favourite = false;
    bool watched = false;
    qint64 rowId = 0; // the catalogue row the card was read from

    static BrowseTitle of(const Movy& movie);
    static BrowseTitle of(const Sery& series);
};

template<typename Row> QList<BrowseTitle> browseTitlesOf(const QList<Row>& rows)
{
    QList<BrowseTitle> titles;
    titles.reserve(rows.size());
    for (const Row& row : rows)
        titles.append(BrowseTitle::of(row));
    return titles;
}
