/*
 * Turns a destination name, a catalogue row or a search into a page address plus the properties to
 * open that page with. Titled pages go through one helper, which adds the title and lets `Pages`
 * settle the address. Nothing is opened here and no state is kept, so the caller does the
 * navigation.
 */
#include "HomeDestinations.h"

#include "core/localization/AppStrings.h"
#include "core/models/TitlePages.h"
#include "core/navigation/Pages.h"

namespace {

HomePage page(const QUrl& url, const QString& title, QVariantMap more = {})
{
    // `insert` replaces an existing value, so a `title` already in `more` gives way to the
    // argument. `more` is a copy, so the caller's map stays as it was.
    more.insert(QStringLiteral("title"), title);
    return {Pages::builtOrPlaceholder(url), more};
}

} // namespace

std::optional<HomePage> HomeDestinations::named(const QString& destination)
{
    const AppStrings texts = AppStrings::of();
    if (destination == QLatin1String("live"))
        return page(Pages::liveBrowser(), texts.live());
    if (destination == QLatin1String("movies"))
        return page(Pages::moviesBrowser(), texts.movies());
    if (destination == QLatin1String("series"))
        return page(Pages::seriesBrowser(), texts.series());
    if (destination == QLatin1String("search"))
        return search(QString(), QStringLiteral("all"));
    if (destination == QLatin1String("replay"))
        return page(Pages::replayBrowser(), texts.replay());
    // Built without the helper: this page gets no `title`, and its address is used as `Pages`
    // returns it.
    if (destination == QLatin1String("account"))
        return HomePage{Pages::account(), {}};
    if (destination == QLatin1String("settings"))
        return page(Pages::settings(), texts.settings());
    return std::nullopt;
}

HomePage HomeDestinations::movieDetails(const Movy& movie)
{
    return page(Pages::movieDetails(), movie.name, TitlePages::movieDetailsProperties(movie));
}

HomePage HomeDestinations::seriesDetails(const Sery& series)
{
    return page(Pages::seriesDetails(), series.name, TitlePages::seriesDetailsProperties(series));
}

HomePage HomeDestinations::search(const QString& text, const QString& filter)
{
    // The search page's own property names: any other name is dropped by QML with a warning.
    return page(Pages::search(), AppStrings::of().search(),
                {{QStringLiteral("initialText"), text}, {QStringLiteral("initialFilter"), filter}});
}
