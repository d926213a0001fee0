#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QHash>
#include <QStringList>
#include <QUrl>

#include <chrono>

// When each cached image was last used, keyed by the hash that also names its file.
class ImageCacheIndex {
public:
    // The SHA-256 of the encoded URL in hex: the only source of a cached file's name.
    static QString keyFor(const QUrl& url);
    static bool isKey(const QString& text);

    void touch(const QString& key, const QDateTime& when);
    void remove(const QString& key);
    bool contains(const QString& key) const { return m_lastUsed.contains(key); }
    qsizetype size() const { return m_lastUsed.size(); }

    // Known and unused for longer than stalePeriod.
    bool isStale(const QString& key, const QDateTime& now, std::chrono::seconds stalePeriod) const;
    QStringList keys() const { return m_lastUsed.keys(); }

    // Entries unused for longer than stalePeriod, then the least recently used beyond maxFiles.
    QStringList expired(const QDateTime& now, std::chrono::seconds stalePeriod, int maxFiles) const;

    QByteArray toJson() const;
    // A damaged file gives an empty index; entries whose key is not a hash are dropped.
    static ImageCacheIndex fromJson(const QByteArray& json);

private:
    QHash<QString, qint64> m_lastUsed; // ms since the epoch
};
