import QtQuick
import Corvane.Core
import Corvane.Features.Browse

// The movies browser: the shared browser view in its movies configuration.
TitleBrowserView {
    kind: "movies"
    titleKey: "movies"
    searchKey: "search_movie"
    emptyKey: "no_movies_found"
    emptyHintKey: "try_another_movie_category_search_or_sort"
    fallbackIcon: "filmstrip"
    categoryKeys: ["all_movies", "new_movies", "favourite", "watched"]
    headingKeys: ["all_movies", "new_movies", "favourite_movies", "watched_movies"]
    countText: function (count) { return Strings.current.moviesCount(count) }
}
