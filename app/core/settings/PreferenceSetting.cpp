/*
 * Passes numbers and texts through kept on both read and write, so a stored value that breaks its
 * rule is corrected on the way out while the store keeps what it had. A default standing in for an
 * absent value goes through kept as well.
 */
#include "PreferenceSetting.h"

#include "PreferenceReads.h"
#include "core/platform/PreferencesStore.h"

#include <algorithm>
#include <cmath>

namespace {

// The maximum is applied last, so it wins if the two bounds cross. With bounds 0 and 10, 12 gives
// 10 and -3 gives 0.
template<class T> T clamped(T value, const std::optional<T>& minimum, const std::optional<T>& maximum)
{
    if (minimum)
        value = std::max(value, *minimum);
    if (maximum)
        value = std::min(value, *maximum);
    return value;
}

} // namespace

double RealSetting::kept(double value) const
{
    // Tested first because NaN fails every ordering comparison, so clamping would let it through.
    if (std::isnan(value))
        return minimum.value_or(defaultValue);
    // Choices match by exact equality; a value close to one still becomes the default.
    if (!choices.empty() && std::find(choices.begin(), choices.end(), value) == choices.end())
        return defaultValue;
    return clamped(value, minimum, maximum);
}

double RealSetting::read(const PreferencesStore& store) const
{
    return kept(PreferenceReads::number(store, key).value_or(defaultValue));
}

QCoro::Task<void> RealSetting::write(PreferencesStore& store, double value) const
{
    co_await store.setDouble(key, kept(value));
}

qint64 IntegerSetting::kept(qint64 value) const
{
    return clamped(value, minimum, maximum);
}

qint64 IntegerSetting::read(const PreferencesStore& store) const
{
    return kept(PreferenceReads::wholeNumber(store, key).value_or(defaultValue));
}

QCoro::Task<void> IntegerSetting::write(PreferencesStore& store, qint64 value) const
{
    co_await store.setInt(key, kept(value));
}

QString TextSetting::kept(const QString& value) const
{
    if (!choices.empty() && std::find(choices.begin(), choices.end(), value) == choices.end())
        return defaultValue;
    // Runs after the choice check, so with choices the rule only sees listed texts.
    if (rule)
        return rule(value).value_or(QString(defaultValue));
    return value;
}

QString TextSetting::read(const PreferencesStore& store) const
{
    return kept(store.getString(key).value_or(QString(defaultValue)));
}

QCoro::Task<void> TextSetting::write(PreferencesStore& store, QString value) const
{
    co_await store.setString(key, kept(value));
}

QStringList TextSetting::choiceList() const
{
    QStringList list;
    for (const QLatin1String choice : choices)
        list.append(choice);
    return list;
}

bool BoolSetting::read(const PreferencesStore& store) const
{
    return store.getBool(key).value_or(defaultValue);
}

QCoro::Task<void> BoolSetting::write(PreferencesStore& store, bool value) const
{
    co_await store.setBool(key, value);
}
