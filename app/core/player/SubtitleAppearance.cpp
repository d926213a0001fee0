/*
 * Copies subtitle settings with some fields replaced and turns them into the values a video view
 * draws with. Weight, line height and padding keep the view's defaults, and the delay is not
 * carried over, as the view type has no field for it.
 */
#include "SubtitleAppearance.h"

SubtitleAppearanceSettings SubtitleAppearanceSettings::copyWith(const Changes& changes) const
{
    SubtitleAppearanceSettings copy = *this;
    copy.fontSize = changes.fontSize.value_or(fontSize);
    copy.colorValue = changes.colorValue.value_or(colorValue);
    copy.backgroundOpacity = changes.backgroundOpacity.value_or(backgroundOpacity);
    copy.delayMilliseconds = changes.delayMilliseconds.value_or(delayMilliseconds);
    return copy;
}

SubtitleViewConfiguration toViewConfiguration(const SubtitleAppearanceSettings& settings)
{
    SubtitleViewConfiguration view;
    // fromRgba keeps the alpha byte, which the QColor(QRgb) constructor would ignore.
    view.textColor = QColor::fromRgba(settings.colorValue);
    view.backgroundColor = QColor::fromRgbF(0, 0, 0, static_cast<float>(settings.backgroundOpacity));
    view.fontSize = settings.fontSize;
    return view;
}
