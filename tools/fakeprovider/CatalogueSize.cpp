/*
 * Maps each catalogue size to its item counts and to its text form, in both directions. Reading
 * text ignores case and surrounding spaces, so every name catalogueSizeName() gives for a listed
 * size is accepted by catalogueSizeFromText().
 */
#include "CatalogueSize.h"

namespace fakeprovider {

CatalogueCounts countsFor(CatalogueSize size)
{
    switch (size) {
    case CatalogueSize::Fixture:
        // All counts stay 0: the numbers apply only to generated catalogues.
        return {};
    case CatalogueSize::S:
        return {25, 1'000, 40, 2'000, 2'000, 20, 300};
    case CatalogueSize::M:
        return {60, 10'000, 120, 40'000, 40'000, 60, 5'000};
    case CatalogueSize::L:
        // 125'000 rows for 100'000 movies, so 25'000 rows are repeat listings; in the other
        // generated sizes both numbers match.
        return {120, 25'000, 250, 100'000, 125'000, 120, 15'000};
    case CatalogueSize::XL:
        return {200, 50'000, 400, 200'000, 200'000, 200, 30'000};
    }
    return {};
}

std::optional<CatalogueSize> catalogueSizeFromText(const QString& text)
{
    const QString name = text.trimmed().toLower();
    if (name == u"fixture")
        return CatalogueSize::Fixture;
    if (name == u"s")
        return CatalogueSize::S;
    if (name == u"m")
        return CatalogueSize::M;
    if (name == u"l")
        return CatalogueSize::L;
    if (name == u"xl")
        return CatalogueSize::XL;
    return std::nullopt;
}

QString catalogueSizeName(CatalogueSize size)
{
    switch (size) {
    case CatalogueSize::Fixture:
        return QStringLiteral("fixture");
    case CatalogueSize::S:
        return QStringLiteral("S");
    case CatalogueSize::M:
        return QStringLiteral("M");
    case CatalogueSize::L:
        return QStringLiteral("L");
    case CatalogueSize::XL:
        return QStringLiteral("XL");
    }
    return {};
}

} // namespace fakeprovider
