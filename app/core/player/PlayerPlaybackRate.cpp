/*
 * Exposes the settings table's rate choices as a list, checks rates against it and turns a rate
 * into text.
 */
#include "PlayerPlaybackRate.h"

#include "core/settings/PreferenceTable.h"

#include <QLocale>

#include <iterator>

#include <cmath>

const QList<double>& playerPlaybackRates()
{
    static const QList<double> rates(std::cbegin(Settings::playerPlaybackRateChoices),
                                     std::cend(Settings::playerPlaybackRateChoices));
    return rates;
}

bool isPlayerPlaybackRate(double rate)
{
    // Compares doubles exactly, so a rate merely close to a choice does not count.
    return playerPlaybackRates().contains(rate);
}

QString formatPlayerPlaybackRate(double rate)
{
    // The bound keeps the cast to qint64 in range; infinities and NaN take the branch below.
    if (std::isfinite(rate) && rate == std::trunc(rate) && std::abs(rate) < 1e15)
        return QString::number(static_cast<qint64>(rate));
    return QString::number(rate, 'g', QLocale::FloatingPointShortest);
}
