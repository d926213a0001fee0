import QtQuick
import Corvane.Core
import Corvane.Features.Browse

// The series browser: the shared browser view in its series configuration.
TitleBrowserView {
    kind: "series"
    titleKey: "series"
    searchKey: "search_series"
    emptyKey: "no_series_found"
    emptyHintKey: "try_another_series_category_search_or_sort"
    fallbackIcon: "television"
    categoryKeys: ["all_series", "new_series", "favourite", "watched"]
    headingKeys: ["all_series", "new_series", "favourite_series", "watched_series"]
    countText: function (count) { return Strings.current.seriesCount(count) }
}
