/*
 * Turns a kind, a title and properties into the address to push. A factory set for the kind
 * decides alone; without one the built-in screen is used, or the placeholder if that screen is not
 * in the app.
 */
#include "TitlePageRegistry.h"

#include "Pages.h"

#include <array>

namespace {

QUrl addressOf(TitlePageRegistry::Kind kind)
{
    switch (kind) {
    case TitlePageRegistry::Kind::MovieDetails:
        return Pages::movieDetails();
    case TitlePageRegistry::Kind::SeriesDetails:
        return Pages::seriesDetails();
    case TitlePageRegistry::Kind::Collection:
        break;
    }
    return Pages::collection();
}

std::array<TitlePageRegistry::Factory, 3>& factories()
{
    // Indexed by the value of Kind, so the size must follow the enum. An entry stays empty until
    // setFactory() fills it.
    static std::array<TitlePageRegistry::Factory, 3> registered;
    return registered;
}

} // namespace

PageAddress TitlePageRegistry::page(Kind kind, const QString& title, const QVariantMap& properties)
{
    QVariantMap withTitle = properties;
    // Replaces a `title` already among the properties.
    withTitle.insert(QStringLiteral("title"), title);
    if (const Factory& factory = factories().at(static_cast<std::size_t>(kind)))
        return factory(title, withTitle);
    return {Pages::builtOrPlaceholder(addressOf(kind)), withTitle};
}

void TitlePageRegistry::setFactory(Kind kind, Factory factory)
{
    factories().at(static_cast<std::size_t>(kind)) = std::move(factory);
}
