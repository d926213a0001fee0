#pragma once

#include <QLocale>
#include <QString>

// The locale an interface language runs in, and whether the toolkit's own controls follow it.
namespace InterfaceLocale {

// The language alone: where the locale data knows the language without a country ("ar" is Arabic of
// no particular country, not Egypt's), that locale; else the locale the code names, unchanged.
QLocale forLanguage(const QString& code);

// The toolkit's own control texts are translated only into the interface's languages; for English and
// for any other code they stay English.
bool translatesToolkitControls(const QString& code);

} // namespace InterfaceLocale
