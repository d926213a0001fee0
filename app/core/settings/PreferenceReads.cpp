/*
 * Reads a number from whichever type the store holds: a real, an integer or trimmed text. The
 * whole-number read falls back on this when getInt gives none.
 */
#include "PreferenceReads.h"

#include "core/platform/PreferencesStore.h"

#include <cmath>
#include <limits>

std::optional<double> PreferenceReads::number(const PreferencesStore& store, const QString& key)
{
    const std::optional<PreferenceValue> stored = store.value(key);
    if (!stored)
        return std::nullopt;
    std::optional<double> value;
    if (const double* real = std::get_if<double>(&*stored))
        value = *real;
    else if (const qint64* integer = std::get_if<qint64>(&*stored))
        value = static_cast<double>(*integer);
    else if (const QString* text = std::get_if<QString>(&*stored)) {
        bool ok = false;
        const double parsed = text->trimmed().toDouble(&ok);
        if (ok)
            value = parsed;
    }
    if (!value || !std::isfinite(*value))
        return std::nullopt;
    return value;
}

std::optional<qint64> PreferenceReads::wholeNumber(const PreferencesStore& store, const QString& key)
{
    // Integers are taken directly, since a trip through double can lose digits beyond 2^53.
    if (const std::optional<qint64> integer = store.getInt(key))
        return integer;
    const std::optional<double> value = number(store, key);
    // The limit, about 4.6e18, keeps the rounding below inside the range of qint64.
    if (!value || std::abs(*value) > static_cast<double>(std::numeric_limits<qint64>::max() / 2))
        return std::nullopt;
    // Halves round away from zero: 2.5 gives 3, -2.5 gives -3.
    return static_cast<qint64>(std::llround(*value));
}
