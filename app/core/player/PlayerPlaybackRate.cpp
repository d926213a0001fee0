#include "PlayerPlaybackRate.h"

#include <QLocale>

#include <cmath>

const QList<double>& playerPlaybackRates()
{
    static const QList<double> rates{0.5, 1.0, 1.25, 1.5, 2.0};
    return rates;
}

bool isPlayerPlaybackRate(double rate)
{
    return playerPlaybackRates().contains(rate);
}

QString formatPlayerPlaybackRate(double rate)
{
    if (std::isfinite(rate) && rate == std::trunc(rate) && std::abs(rate) < 1e15)
        return QString::number(static_cast<qint64>(rate));
    return QString::number(rate, 'g', QLocale::FloatingPointShortest);
}
