#pragma once

#include "core/platform/PreferencesStore.h"

#include <QMetaType>
#include <QVariant>

#include <functional>

// Reads one typed setting through its C++ accessor, so one data table can hold settings of every type.
using SettingReader = std::function<QVariant(const PreferencesStore&)>;
Q_DECLARE_METATYPE(SettingReader)

template<class Setting> SettingReader readerOf(const Setting& setting)
{
    return [&setting](const PreferencesStore& store) { return QVariant::fromValue(setting.read(store)); };
}
