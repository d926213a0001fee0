/*
 * Adapts the player's plain C++ text helpers to argument and return types that QML can pass.
 */
#include "PlayerFormats.h"

#include "PlayerReconnectController.h"
#include "core/player/PlayerPlaybackRate.h"

QString PlayerFormats::reconnectBadgeText(const QString& label, int attempt, int maxAttempts,
                                          int delayMs) const
{
    return ::reconnectBadgeText(label,
                                ReconnectSchedule{attempt, maxAttempts, std::chrono::milliseconds(delayMs)});
}

QVariantList PlayerFormats::playbackRates() const
{
    QVariantList rates;
    for (const double rate : playerPlaybackRates())
        rates.append(rate);
    return rates;
}

QString PlayerFormats::playbackRateText(double rate) const
{
    return formatPlayerPlaybackRate(rate) + QStringLiteral("×");
}

QColor PlayerFormats::argbColor(double argb) const
{
    // QML numbers arrive as doubles; opaque 0xFF000000 is 4278190080, too big for a signed int,
    // hence quint32. fromRgba keeps the alpha byte.
    return QColor::fromRgba(QRgb(quint32(argb)));
}
