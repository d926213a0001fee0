#include "GenreMapping.h"

#include <QHash>

namespace {

// Movie genres and their TV counterparts; an empty list where TV has none. Ids not listed map to
// themselves.
const QHash<int, QList<int>>& movieToSeries()
{
    static const QHash<int, QList<int>> table = {
        {28, {10759}}, {12, {10759}}, {14, {10765}}, {878, {10765}}, {10752, {10768}}, {36, {}},
        {27, {}},      {10402, {}},   {10749, {}},   {53, {}},       {10770, {}},
    };
    return table;
}

const QHash<int, QList<int>>& seriesToMovie()
{
    static const QHash<int, QList<int>> table = {
        {10759, {28, 12}}, {10762, {10751}}, {10765, {878, 14}}, {10768, {10752}},
        {10763, {}},       {10764, {}},      {10766, {}},        {10767, {}},
    };
    return table;
}

} // namespace

QList<int> genreIdsForMedia(int genreId, MetadataType from, MetadataType wanted)
{
    if (from == wanted)
        return {genreId};
    const auto& table = from == MetadataType::Movie ? movieToSeries() : seriesToMovie();
    return table.value(genreId, QList<int>{genreId});
}
