#pragma once

#include "CoroutineWaitQueue.h"

#include <QByteArray>
#include <QHash>
#include <QObject>
#include <QString>
#include <qcoro/qcorotask.h>

#include <nlohmann/json.hpp>

#include <chrono>
#include <functional>
#include <list>
#include <optional>
#include <vector>

class PreferencesStore;

// The ordered cache of every reduced metadata answer: at most 512 entries {"data", "expires"} in use
// order (least recent first), persisted as one JSON text under tmdb_metadata_v2. Each entry keeps its
// own encoded text, so a store re-encodes only what changed; writes follow one another, and a store made
// while a write is under way is carried by the next write, the latest state winning.
class MetadataCache : public QObject {
    Q_OBJECT

public:
    using Json = nlohmann::ordered_json;
    static constexpr int kCapacity = 512;

    struct Entry {
        QString key;
        Json value;         // the stored object: "data" and "expires"
        QByteArray encoded; // "key":{...} as it is written
    };

    MetadataCache(PreferencesStore* store, std::function<qint64()> nowMs, QObject* parent = nullptr);

    // Reads the persisted cache once (decoding off the UI thread); later calls await the same load.
    QCoro::Task<void> load();
    bool isLoaded() const { return m_loadState == LoadState::Loaded; }

    // The entry object, or null; the order stays.
    const Json* entry(const QString& key) const;
    // Moves an entry to the most recent end.
    void touch(const QString& key);
    // Replaces the entry, evicts beyond the capacity and persists; completes once a write carrying this
    // store has completed. Write failures are swallowed.
    QCoro::Task<void> store(QString key, Json data, std::chrono::seconds lifetime);
    // The entries in cache order.
    const std::list<Entry>& entries() const { return m_order; }
    int size() const { return static_cast<int>(m_order.size()); }

    // The entry's "data" when it is a map, else null.
    static const Json* dataMap(const Json* entry);
    // Fresh while "expires" is a number greater than now.
    static bool isFresh(const Json* entry, qint64 nowMs);

    // The persisted text's entries: the first 512 members in order, those that are objects under a key.
    static std::vector<Entry> decode(const QString& text);
    QString encode() const;

private:
    enum class LoadState { NotStarted, Loading, Loaded };

    void insertLast(Entry entry);
    QCoro::Task<void> writeLatest();

    PreferencesStore* m_store;
    std::function<qint64()> m_now;
    std::list<Entry> m_order;
    QHash<QString, std::list<Entry>::iterator> m_index;
    LoadState m_loadState = LoadState::NotStarted;
    CoroutineWaitQueue m_loadWaiters;
    quint64 m_storeNumber = 0;   // stores so far
    quint64 m_writtenNumber = 0; // the last store a completed write carried
    bool m_writing = false;
    CoroutineWaitQueue m_writeWaiters;
};
