#pragma once

#include "Catalogue.h"

#include <cstdint>
#include <string>
#include <vector>

namespace fakeprovider::metadata {

// Shared vocabulary of the metadata service: genres, image paths and people. The Xtream side uses it
// too, so a provider's "genre" and "cast" texts agree with what the metadata service says.

std::string genreName(MetadataKind kind, int genreId);
const std::vector<int>& genreIds(MetadataKind kind);

// Image paths as the service writes them ("/pm603.jpg"); the first letter tells the image's shape.
std::string posterPath(MetadataKind kind, std::int64_t id);
std::string backdropPath(MetadataKind kind, std::int64_t id, int number = 0);
std::string logoPath(MetadataKind kind, std::int64_t id, const std::string& language);
std::string stillPath(std::int64_t tvId, int season, int episode);
std::string profilePath(std::int64_t personId);

// People are drawn from a pool sized to the catalogue, so each of them has several credits.
constexpr int kMaxPeople = 300;
constexpr std::int64_t kFirstPersonId = 5'000;
std::int64_t personId(int index);
std::string personName(std::uint64_t seed, int index);
// Eight distinct people of the pool for a title's cast, and its directors (two with TwoDirectors).
std::vector<int> castOf(std::uint64_t seed, int pool, MetadataKind kind, std::int64_t titleId);
std::vector<int> directorsOf(std::uint64_t seed, int pool, MetadataKind kind, std::int64_t titleId,
                             unsigned flags);

std::string mediaWord(MetadataKind kind); // "movie" or "tv"

} // namespace fakeprovider::metadata
