/*
 * Builds a whole catalogue in memory from a size and a seed: the category lists first, then
 * channels, movies and series. The three content loops draw from one random sequence in that
 * order, so an added, dropped or moved draw changes the titles, ratings and times that come after
 * it. Ids and category membership come from the loop index instead and don't depend on the seed.
 * Movies and series are expanded into their category rows before they are appended, so those lists
 * can be longer than the requested counts.
 */
#include "CatalogueGenerator.h"

#include <random>

namespace {

const char* const words[] = {"the",  "silent", "river", "night",   "Golden", "empire", "last",   "Storm",
                             "city", "of",     "dream", "Shadow",  "iron",   "king",   "Lost",   "ocean",
                             "zero", "Winter", "fire",  "kingdom", "blue",   "moon",   "Secret", "road"};

class Generator {
public:
    explicit Generator(quint32 seed)
        : m_random(seed)
    {
    }

    // Yields 0 to bound - 1; bound must be above zero, as it is the divisor. The standard fixes
    // the output of mt19937, and a plain remainder keeps the numbers the same across standard
    // libraries, which a distribution class would not promise.
    int below(int bound) { return int(m_random() % quint32(bound)); }

    QString title(int number)
    {
        QString name;
        const int count = 1 + below(4);
        for (int i = 0; i < count; ++i) {
            if (i > 0)
                name += QLatin1Char(' ');
            name += QLatin1String(words[below(int(std::size(words)))]);
        }
        // About one title in five ends in the last digit of its index, so 12347 would add " 7".
        // Names are not unique; only the ids tell titles apart.
        return below(5) == 0 ? name + QLatin1Char(' ') + QString::number(number % 10) : name;
    }

    // Epoch seconds as text, as providers send them.
    QString timestamp() { return QString::number(1500000000 + below(200000000)); }

    // Out of 20 kinds, four give a null string and one gives "N/A"; the rest give 0.0 to 10.0 with
    // one decimal, so a draw of 73 becomes "7.3".
    QString rating()
    {
        const int kind = below(20);
        if (kind < 4)
            return QString();
        if (kind == 4)
            return QStringLiteral("N/A");
        return QString::number(below(101) / 10.0, 'f', 1);
    }

private:
    std::mt19937 m_random;
};

QList<CategoryResponseModel> categories(int count, CategoryType type, const QString& prefix)
{
    QList<CategoryResponseModel> list;
    for (int i = 1; i <= count; ++i) {
        CategoryResponseModel category;
        category.categoryId = QString::number(i);
        category.categoryName = prefix + QLatin1Char(' ') + QString::number(i);
        category.type = type;
        list.append(category);
    }
    return list;
}

} // namespace

GeneratedCatalogue generateCatalogue(const CatalogueSize& size, quint32 seed)
{
    Generator generate(seed);
    GeneratedCatalogue catalogue;
    catalogue.liveCategories = categories(size.liveCategories, CategoryType::live, QStringLiteral("Live"));
    // One more than the size asks for, because id 1 is the big category and the others run from 2
    // to movieCategories + 1.
    catalogue.movieCategories =
        categories(size.movieCategories + 1, CategoryType::movie, QStringLiteral("Movies"));
    catalogue.seriesCategories =
        categories(size.seriesCategories, CategoryType::series, QStringLiteral("Series"));

    catalogue.channels.reserve(size.channels);
    for (int i = 0; i < size.channels; ++i) {
        ChannelResponseModel channel;
        channel.streamId = QString::number(100000 + i);
        channel.name = generate.title(i).toUpper();
        channel.streamIcon = QStringLiteral("http://img.example.net/live/%1.png").arg(i);
        channel.categoryId = QString::number(1 + i % size.liveCategories);
        channel.categoryName = QStringLiteral("Live ") + channel.categoryId;
        channel.tvArchive = generate.below(4) == 0 ? 1 : 0;
        channel.epgChannelId = generate.below(2) == 0 ? 0 : i;
        catalogue.channels.append(channel);
    }

    for (int i = 0; i < size.movies; ++i) {
        MovieResponseModel movie;
        movie.streamId = QString::number(200000 + i);
        movie.name = generate.title(i);
        movie.streamIcon = QStringLiteral("http://img.example.net/movie/%1.jpg").arg(i);
        movie.rating = generate.rating();
        movie.added = generate.timestamp();
        const QString other = QString::number(2 + i % size.movieCategories);
        // With the default sizes, titles 0 to 24999 get two categories and 25000 to 49999 only
        // "1". Title 45 gets "1" and "7", since 2 + 45 % 40 is 7.
        if (i < size.bigCategoryTitles)
            movie.categoryIds = i < size.bigCategoryTitles / 2 ? QStringList{QStringLiteral("1"), other}
                                                               : QStringList{QStringLiteral("1")};
        else
            movie.categoryIds = {other};
        movie.categoryId = movie.categoryIds.first();
        for (const MovieResponseModel& row : movie.expandCategoryMemberships())
            catalogue.movies.append(row);
    }

    for (int i = 0; i < size.series; ++i) {
        SeriesResponseModel series;
        series.seriesId = QString::number(300000 + i);
        series.name = generate.title(i);
        series.cover = QStringLiteral("http://img.example.net/series/%1.jpg").arg(i);
        series.rating = generate.rating();
        series.lastModified = generate.timestamp();
        // A quarter of the series sit in two categories.
        series.categoryIds = {QString::number(1 + i % size.seriesCategories)};
        // With 30 categories, series 4 sits in "5" and "12". A count of 1 or 7 would give the same
        // id twice.
        if (i % 4 == 0)
            series.categoryIds.append(QString::number(1 + (i + 7) % size.seriesCategories));
        series.categoryId = series.categoryIds.first();
        for (const SeriesResponseModel& row : series.expandCategoryMemberships())
            catalogue.series.append(row);
    }
    return catalogue;
}
