/*
 * Holds an editable copy of the subtitle appearance settings and converts it to and from the map
 * that QML passes around. Each field setter goes through replace(), which swaps the whole copy and
 * emits changed() only when something differs, while reset() swaps it and emits unconditionally.
 * The value texts are worked out from the copy on each read, so one signal is enough to refresh
 * them all.
 */
#include "SubtitleSheetDraft.h"

#include "PlayerControlTexts.h"

#include <cmath>

QVariantMap subtitleSettingsToMap(const SubtitleAppearanceSettings& settings)
{
    return {{QStringLiteral("fontSize"), settings.fontSize},
            {QStringLiteral("colorValue"), settings.colorValue},
            {QStringLiteral("backgroundOpacity"), settings.backgroundOpacity},
            {QStringLiteral("delayMilliseconds"), settings.delayMilliseconds}};
}

SubtitleAppearanceSettings subtitleSettingsFromMap(const QVariantMap& map)
{
    // A key absent from the map takes its value from a default-constructed object, so an empty or
    // partial map still gives complete settings. A key that is present but cannot be converted
    // yields zero, not the default.
    const SubtitleAppearanceSettings defaults;
    return SubtitleAppearanceSettings{
        .fontSize = map.value(QStringLiteral("fontSize"), defaults.fontSize).toDouble(),
        .colorValue = map.value(QStringLiteral("colorValue"), defaults.colorValue).toUInt(),
        .backgroundOpacity =
            map.value(QStringLiteral("backgroundOpacity"), defaults.backgroundOpacity).toDouble(),
        .delayMilliseconds =
            map.value(QStringLiteral("delayMilliseconds"), defaults.delayMilliseconds).toInt()};
}

const QList<quint32>& SubtitleSheetDraft::swatchColours()
{
    static const QList<quint32> colours{0xFFFFFFFF, 0xFFFFEB3B, 0xFF00E5FF, 0xFF69F0AE};
    return colours;
}

void SubtitleSheetDraft::reset(const QVariantMap& settings)
{
    reset(subtitleSettingsFromMap(settings));
}

void SubtitleSheetDraft::reset(const SubtitleAppearanceSettings& settings)
{
    m_copy = settings;
    emit changed();
}

QVariantMap SubtitleSheetDraft::confirmed() const
{
    return subtitleSettingsToMap(m_copy);
}

void SubtitleSheetDraft::replace(const SubtitleAppearanceSettings::Changes& changes)
{
    const SubtitleAppearanceSettings next = m_copy.copyWith(changes);
    // Writing back the value already held emits nothing, so a control bound both ways does not
    // start another round of updates.
    if (next == m_copy)
        return;
    m_copy = next;
    emit changed();
}

void SubtitleSheetDraft::setFontSize(double size)
{
    replace({.fontSize = size});
}

void SubtitleSheetDraft::setColorValue(quint32 colour)
{
    replace({.colorValue = colour});
}

void SubtitleSheetDraft::setBackgroundOpacity(double opacity)
{
    replace({.backgroundOpacity = opacity});
}

void SubtitleSheetDraft::setDelaySeconds(double seconds)
{
    // Rounding absorbs floating-point error: 1.005 s times 1000 comes out just under 1005, which
    // truncation would store as 1004.
    replace({.delayMilliseconds = int(std::lround(seconds * 1000))});
}

QString SubtitleSheetDraft::fontSizeText() const
{
    return QString::number(std::lround(m_copy.fontSize));
}

QString SubtitleSheetDraft::backgroundText() const
{
    return QString::number(std::lround(m_copy.backgroundOpacity * 100)) + QLatin1Char('%');
}

QString SubtitleSheetDraft::delayText() const
{
    return formatSubtitleDelay(m_copy.delayMilliseconds);
}

QVariantList SubtitleSheetDraft::swatches() const
{
    QVariantList list;
    for (const quint32 colour : swatchColours())
        list.append(colour);
    return list;
}
