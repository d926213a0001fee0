#include "SqlitePreferencesStore.h"

// Placeholder until the durable store lands: values live in memory only.
SqlitePreferencesStore::SqlitePreferencesStore(QString filePath, QObject* parent)
    : PreferencesStore(parent)
    , m_filePath(std::move(filePath))
{
}

SqlitePreferencesStore::~SqlitePreferencesStore() = default;

std::optional<PreferenceValue> SqlitePreferencesStore::value(const QString& key) const
{
    const auto it = m_values.constFind(key);
    if (it == m_values.cend())
        return std::nullopt;
    return *it;
}

QStringList SqlitePreferencesStore::keys() const
{
    return m_values.keys();
}

QCoro::Task<void> SqlitePreferencesStore::set(const QString& key, PreferenceValue value)
{
    m_values.insert(key, std::move(value));
    emit valueChanged(key);
    co_return;
}

QCoro::Task<void> SqlitePreferencesStore::remove(const QString& key)
{
    m_values.remove(key);
    emit valueChanged(key);
    co_return;
}
