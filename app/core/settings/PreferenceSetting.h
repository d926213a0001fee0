#pragma once

#include <QLatin1String>
#include <QString>
#include <QStringList>

#include <qcoro/qcorotask.h>

#include <optional>
#include <span>

class PreferencesStore;

// The typed settings of the preferences store. Each value is declared once in Preferences.json with its key,
// default and rule; the generated PreferenceTable.h holds one of these per setting (namespace Settings).
// `read` never fails: an absent, mistyped or unusable value reads as the default, kept by the rule.
// `write` stores the value kept by the same rule and fails with the store's PreferencesError.

// A real number, read leniently (an integer or numeric text counts). Outside the range it is clamped and
// not a number is kept as the minimum (the default without one); with choices, a value that is none of them
// is kept as the default.
struct RealSetting {
    QLatin1String key;
    double defaultValue;
    std::optional<double> minimum;
    std::optional<double> maximum;
    std::span<const double> choices;

    double kept(double value) const;
    double read(const PreferencesStore& store) const;
    QCoro::Task<void> write(PreferencesStore& store, double value) const;
};

// A whole number, read leniently (a real is rounded, numeric text counts) and clamped to the range.
struct IntegerSetting {
    QLatin1String key;
    qint64 defaultValue;
    std::optional<qint64> minimum;
    std::optional<qint64> maximum;

    qint64 kept(qint64 value) const;
    qint64 read(const PreferencesStore& store) const;
    QCoro::Task<void> write(PreferencesStore& store, qint64 value) const;
};

// A text. With choices, a text that is none of them reads as the default; a rule maps a text to the one it
// stands for, or to none when it stands for nothing (the default is taken then).
struct TextSetting {
    using Rule = std::optional<QString> (*)(const QString&);

    QLatin1String key;
    QLatin1String defaultValue;
    std::span<const QLatin1String> choices;
    Rule rule = nullptr;

    QString kept(const QString& value) const;
    QString read(const PreferencesStore& store) const;
    QCoro::Task<void> write(PreferencesStore& store, QString value) const;
    QStringList choiceList() const;
};

// A flag, read strictly: only a stored boolean counts.
struct BoolSetting {
    QLatin1String key;
    bool defaultValue;

    bool kept(bool value) const { return value; }
    bool read(const PreferencesStore& store) const;
    QCoro::Task<void> write(PreferencesStore& store, bool value) const;
};
