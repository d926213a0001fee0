/*
 * Derives the genres, image paths and people the metadata answers are made of, with nothing stored
 * per title. Genres come from two fixed tables, one per media kind, and image paths are spelled
 * out from ids. People are indexes into a pool: castOf and directorsOf draw them for a title, and
 * personId and personName turn an index into the id and name to show. Each draw starts a new
 * generator from the catalogue seed and the title or person, so answers agree whatever order they
 * are asked in. Callers must pass the same seed and pool size throughout, or a title's cast
 * changes between answers.
 */
#include "MetadataShapes.h"

#include "NameGenerator.h"
#include "SeededRandom.h"

#include <algorithm>
#include <map>

namespace fakeprovider::metadata {

namespace {

const std::map<int, std::string>& movieGenres()
{
    static const std::map<int, std::string> genres = {
        {28, "Action"},      {12, "Adventure"},  {16, "Animation"},
        {35, "Comedy"},      {80, "Crime"},      {99, "Documentary"},
        {18, "Drama"},       {10751, "Family"},  {14, "Fantasy"},
        {36, "History"},     {27, "Horror"},     {10402, "Music"},
        {9648, "Mystery"},   {10749, "Romance"}, {878, "Science Fiction"},
        {10770, "TV Movie"}, {53, "Thriller"},   {10752, "War"},
        {37, "Western"}};
    return genres;
}

const std::map<int, std::string>& tvGenres()
{
    static const std::map<int, std::string> genres = {{10759, "Action & Adventure"},
                                                      {16, "Animation"},
                                                      {35, "Comedy"},
                                                      {80, "Crime"},
                                                      {99, "Documentary"},
                                                      {18, "Drama"},
                                                      {10751, "Family"},
                                                      {10762, "Kids"},
                                                      {9648, "Mystery"},
                                                      {10763, "News"},
                                                      {10764, "Reality"},
                                                      {10765, "Sci-Fi & Fantasy"},
                                                      {10766, "Soap"},
                                                      {10767, "Talk"},
                                                      {10768, "War & Politics"},
                                                      {37, "Western"}};
    return genres;
}

const std::map<int, std::string>& genresOf(MetadataKind kind)
{
    return kind == MetadataKind::Movie ? movieGenres() : tvGenres();
}

char kindLetter(MetadataKind kind)
{
    return kind == MetadataKind::Movie ? 'm' : 't';
}

// Draws until it has count different indexes, dropping repeats, and keeps them in draw order. The
// pool must hold at least count people, because the loop ends only when enough distinct ones have
// turned up.
std::vector<int> distinctPeople(SeededRandom& random, int pool, std::size_t count)
{
    std::vector<int> people;
    while (people.size() < count) {
        const int person = random.below(pool);
        if (std::find(people.begin(), people.end(), person) == people.end())
            people.push_back(person);
    }
    return people;
}

// Gives a movie and a series with the same id different streams, so they don't share a cast: movie
// 603 becomes 1206 and series 603 becomes 1207.
std::uint64_t titleStream(MetadataKind kind, std::int64_t titleId)
{
    return static_cast<std::uint64_t>(titleId) * 2 + (kind == MetadataKind::Tv ? 1 : 0);
}

} // namespace

std::string genreName(MetadataKind kind, int genreId)
{
    const auto& genres = genresOf(kind);
    // Looks up with find so that an id unknown for this kind gives an empty string. The kinds
    // differ: 10759 is known for series but not for movies.
    const auto it = genres.find(genreId);
    return it == genres.end() ? std::string() : it->second;
}

// The lists are built once and returned by reference, so the reference stays valid between calls.
// Map order makes them ascending: movies start 12, 14, 16. Code that picks a genre by position
// depends on that order, and a new genre shifts the positions after it.
const std::vector<int>& genreIds(MetadataKind kind)
{
    static const auto collect = [](const std::map<int, std::string>& genres) {
        std::vector<int> ids;
        for (const auto& [id, name] : genres)
            ids.push_back(id);
        return ids;
    };
    static const std::vector<int> movie = collect(movieGenres());
    static const std::vector<int> tv = collect(tvGenres());
    return kind == MetadataKind::Movie ? movie : tv;
}

std::string posterPath(MetadataKind kind, std::int64_t id)
{
    return std::string("/p") + kindLetter(kind) + std::to_string(id) + ".jpg";
}

// Number 0 is the title's main backdrop and gets no suffix: "/bm603.jpg", while number 2 gives
// "/bm603_2.jpg".
std::string backdropPath(MetadataKind kind, std::int64_t id, int number)
{
    std::string path = std::string("/b") + kindLetter(kind) + std::to_string(id);
    if (number > 0)
        path += '_' + std::to_string(number);
    return path + ".jpg";
}

// A logo without a language is written with "xx", so the name keeps its three parts:
// "/lt8001_xx.png" beside "/lt8001_en.png".
std::string logoPath(MetadataKind kind, std::int64_t id, const std::string& language)
{
    return std::string("/l") + kindLetter(kind) + std::to_string(id) + '_' +
           (language.empty() ? "xx" : language) + ".png";
}

std::string stillPath(std::int64_t tvId, int season, int episode)
{
    return "/s" + std::to_string(tvId) + '_' + std::to_string(season) + '_' + std::to_string(episode) +
           ".jpg";
}

std::string profilePath(std::int64_t personId)
{
    return "/f" + std::to_string(personId) + ".jpg";
}

std::int64_t personId(int index)
{
    return kFirstPersonId + index;
}

std::string personName(std::uint64_t seed, int index)
{
    // The index selects the stream, so a person's name doesn't depend on which other names were
    // asked for before.
    SeededRandom random = seeded(seed, SeedStream::Person, static_cast<std::uint64_t>(index));
    return names::person(random);
}

std::vector<int> castOf(std::uint64_t seed, int pool, MetadataKind kind, std::int64_t titleId)
{
    SeededRandom random = seeded(seed, SeedStream::Metadata, titleStream(kind, titleId));
    return distinctPeople(random, pool, 8);
}

std::vector<int> directorsOf(std::uint64_t seed, int pool, MetadataKind kind, std::int64_t titleId,
                             unsigned flags)
{
    // The changed seed keeps this draw apart from castOf, which uses the same stream and title
    // number. Without it the first director would be the first cast member of every title.
    SeededRandom random = seeded(seed ^ 0xD1EC, SeedStream::Metadata, titleStream(kind, titleId));
    return distinctPeople(random, pool, (flags & TwoDirectors) ? 2 : 1);
}

std::string mediaWord(MetadataKind kind)
{
    return kind == MetadataKind::Movie ? "movie" : "tv";
}

} // namespace fakeprovider::metadata
