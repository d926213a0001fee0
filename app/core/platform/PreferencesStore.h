#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

#include <qcoro/qcorotask.h>

#include <optional>
#include <stdexcept>
#include <variant>

// One stored preference: the type it was written with survives a restart.
using PreferenceValue = std::variant<QString, qint64, double, bool, QStringList>;

class PreferencesError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The key-value preferences store. Reads come from memory; a write completes once the value is durable
// and throws PreferencesError when it could not be stored (memory then keeps the previous value).
class PreferencesStore : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

    virtual std::optional<PreferenceValue> value(const QString& key) const = 0;
    virtual QStringList keys() const = 0;
    virtual QCoro::Task<void> set(const QString& key, PreferenceValue value) = 0;
    virtual QCoro::Task<void> remove(const QString& key) = 0;

    bool contains(const QString& key) const { return value(key).has_value(); }

    // Typed reads: none when the key is absent or holds another type.
    std::optional<QString> getString(const QString& key) const { return typed<QString>(key); }
    std::optional<qint64> getInt(const QString& key) const { return typed<qint64>(key); }
    std::optional<double> getDouble(const QString& key) const { return typed<double>(key); }
    std::optional<bool> getBool(const QString& key) const { return typed<bool>(key); }
    std::optional<QStringList> getStringList(const QString& key) const { return typed<QStringList>(key); }

    QCoro::Task<void> setString(const QString& key, QString v) { return set(key, PreferenceValue(std::move(v))); }
    QCoro::Task<void> setInt(const QString& key, qint64 v) { return set(key, PreferenceValue(v)); }
    QCoro::Task<void> setDouble(const QString& key, double v) { return set(key, PreferenceValue(v)); }
    QCoro::Task<void> setBool(const QString& key, bool v) { return set(key, PreferenceValue(v)); }
    QCoro::Task<void> setStringList(const QString& key, QStringList v)
    {
        return set(key, PreferenceValue(std::move(v)));
    }

signals:
    void valueChanged(const QString& key);

private:
    template<class T> std::optional<T> typed(const QString& key) const
    {
        const auto stored = value(key);
        if (!stored)
            return std::nullopt;
        if (const T* v = std::get_if<T>(&*stored))
            return *v;
        return std::nullopt;
    }
};
