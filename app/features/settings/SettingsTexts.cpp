/*
 * Supplies fixed texts for the settings screen: labels for stream formats and the English notice
 * shown after a language change. The notice is put together from languageName, so a new interface
 * language needs a row there.
 */
#include "SettingsTexts.h"

#include <QList>

#include <utility>

QString SettingsTexts::liveStreamTypeLabel(const QString& type)
{
    if (type == u"ts")
        return QStringLiteral(".TS");
    if (type == u"m3u8")
        return QStringLiteral(".M3U8 (HLS)");
    if (type == u"rtmp")
        return QStringLiteral(".RTMP");
    // An unlisted type such as "flv" becomes ".FLV".
    return QLatin1Char('.') + type.toUpper();
}

QString SettingsTexts::languageName(const QString& code)
{
    static const QList<std::pair<QLatin1String, QLatin1String>> names{
        {QLatin1String("ar"), QLatin1String("Arabic")},  {QLatin1String("de"), QLatin1String("German")},
        {QLatin1String("es"), QLatin1String("Spanish")}, {QLatin1String("fr"), QLatin1String("French")},
        {QLatin1String("it"), QLatin1String("Italian")}, {QLatin1String("nl"), QLatin1String("Dutch")},
        {QLatin1String("tr"), QLatin1String("Turkish")}};
    // Codes must match exactly, so "FR" is not found. "en" has no row and gets its name from the
    // fallback below.
    for (const auto& [known, name] : names) {
        if (code == known)
            return name;
    }
    return QStringLiteral("English");
}

QString SettingsTexts::languageChangedNotice(const QString& code)
{
    return QStringLiteral("Language changed to ") + languageName(code);
}
