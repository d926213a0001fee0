#pragma once

#include <QString>

// Labels of the settings screen that are not interface texts.
namespace SettingsTexts {
// ".TS", ".M3U8 (HLS)", ".RTMP", else a dot and the type in upper case.
QString liveStreamTypeLabel(const QString& type);
// The English name of an interface language; English for any code it does not know.
QString languageName(const QString& code);
// The notice after a change of language; English in every language.
QString languageChangedNotice(const QString& code);
} // namespace SettingsTexts
