/*
 * Translates a view's fit, aspect ratio and subtitle style into property names and values in the
 * engine's text form. Both functions only build a list and keep no state; applying it is up to the
 * caller.
 */
#include "MpvViewProperties.h"

#include <cmath>

namespace {

QString yesNo(bool value)
{
    return value ? QStringLiteral("yes") : QStringLiteral("no");
}

// "#AARRGGBB", the engine's colour form with alpha.
QString mpvColor(const QColor& color)
{
    // Padded to eight digits, because leading zeros belong to the alpha: opaque red gives
    // #FFFF0000, fully transparent black #00000000.
    return QStringLiteral("#%1").arg(color.rgba(), 8, 16, QLatin1Char('0')).toUpper();
}

// Writes a decimal point in any locale; 16.0 / 9 gives "1.778".
QString number(double value)
{
    return QString::number(value, 'f', 3);
}

} // namespace

MpvPropertyList mpvLayoutProperties(VideoFit::Fit fit, double aspectRatio)
{
    // Zero, negative, infinite and NaN ratios mean that none is forced.
    const bool forced = std::isfinite(aspectRatio) && aspectRatio > 0;
    // Fill stretches the picture, while Cover keeps its shape and crops what overflows.
    return {
        {QStringLiteral("keepaspect"), yesNo(fit != VideoFit::Fill)},
        {QStringLiteral("panscan"), fit == VideoFit::Cover ? QStringLiteral("1.0") : QStringLiteral("0.0")},
        // -1: the picture's own aspect ratio.
        {QStringLiteral("video-aspect-override"), forced ? number(aspectRatio) : QStringLiteral("-1")},
    };
}

MpvPropertyList mpvSubtitleProperties(const SubtitleViewConfiguration& style, double viewHeight)
{
    // The engine scales its subtitle sizes with the view's height as if it were 720 lines high.
    const double scale = viewHeight > 0 ? 720.0 / viewHeight : 1.0;
    // In a view 1440 high the scale is 0.5, so a font size of 40 is sent as "20.000". Without a
    // height the sizes pass unscaled.
    return {
        {QStringLiteral("sub-visibility"), yesNo(style.visible)},
        {QStringLiteral("sub-font-size"), number(style.fontSize * scale)},
        {QStringLiteral("sub-color"), mpvColor(style.textColor)},
        {QStringLiteral("sub-back-color"), mpvColor(style.backgroundColor)},
        {QStringLiteral("sub-bold"), yesNo(style.fontWeight >= 600)},
        {QStringLiteral("sub-border-size"), QStringLiteral("0")},
        {QStringLiteral("sub-shadow-offset"), QStringLiteral("0")},
        {QStringLiteral("sub-align-x"), QStringLiteral("center")},
        {QStringLiteral("sub-justify"), QStringLiteral("center")},
        {QStringLiteral("sub-margin-x"), QString::number(std::lround(style.paddingLeft * scale))},
        {QStringLiteral("sub-margin-y"), QString::number(std::lround(style.paddingBottom * scale))},
    };
}
