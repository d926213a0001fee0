/*
 * Finds the newest movie by parsing the provider's film list and comparing the `added` texts, and
 * gives its title; an empty list, or an answer that is no array, gives an empty string.
 */
#include "RoadFixtures.h"

#include "FakeProvider.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <string>

QString newestMovieTitle(fakeprovider::FakeProvider& provider)
{
    const QByteArray answer = provider.catalogue().listBody(fakeprovider::XtreamList::VodStreams);
    const nlohmann::json movies =
        nlohmann::json::parse(answer.constData(), answer.constData() + answer.size());
    if (!movies.is_array() || movies.empty())
        return {};
    // The catalogue keeps `added` as text and orders it byte-wise.
    const auto added = [](const nlohmann::json& movie) -> std::string {
        // A missing or null `added` becomes empty text and sorts lowest; a number such as 1700
        // becomes "1700".
        const nlohmann::json value = movie.value("added", nlohmann::json());
        return value.is_string() ? value.get<std::string>() : value.is_null() ? std::string() : value.dump();
    };
    // Among equal values the first in the list wins.
    const auto newest = std::max_element(
        movies.begin(), movies.end(), [&added](const auto& a, const auto& b) { return added(a) < added(b); });
    return QString::fromStdString((*newest)["name"].get<std::string>());
}
