#include "InterfaceLocale.h"

#include "StringTable.h"

QLocale InterfaceLocale::forLanguage(const QString& code)
{
    const QLocale named(code);
    // A code that names a country or script keeps it; QLocale fills in a likely country otherwise.
    if (code.contains(QLatin1Char('_')) || code.contains(QLatin1Char('-')) || named.language() == QLocale::C)
        return named;
    const QLocale withoutCountry(named.language(), QLocale::World);
    return withoutCountry.language() == named.language() && withoutCountry.territory() == QLocale::World
               ? withoutCountry
               : named;
}

bool InterfaceLocale::translatesToolkitControls(const QString& code)
{
    return code != QLatin1String("en") && appStringsTable().languageCodes().contains(code);
}
