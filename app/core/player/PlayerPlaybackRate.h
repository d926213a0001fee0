#pragma once

#include <QList>
#include <QString>

// The rates the players offer, in the order of the speed sheet; no other rate is stored or loaded.
const QList<double>& playerPlaybackRates();
bool isPlayerPlaybackRate(double rate);

// A rate as text without a trailing ".0": 1.0 gives "1", 1.25 gives "1.25".
QString formatPlayerPlaybackRate(double rate);
