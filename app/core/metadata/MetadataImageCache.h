#pragma once

#include "CoroutineWaitQueue.h"
#include "DownloadSlots.h"
#include "ImageCacheIndex.h"
#include "core/async/Clock.h"

#include <QDateTime>
#include <QHash>
#include <QObject>
#include <QSet>
#include <QUrl>
#include <qcoro/qcorotask.h>

#include <chrono>
#include <functional>
#include <memory>

class HttpClient;

struct MetadataImageCacheOptions {
    QString folder;    // the cached image files
    QString indexFile; // the JSON index
    std::function<QDateTime()> clock = [] { return QDateTime::currentDateTimeUtc(); };
    std::chrono::seconds stalePeriod = std::chrono::days(30);
    int maxFiles = 1000;
    int maxDownloads = 10;
    std::chrono::milliseconds indexWriteDelay = std::chrono::seconds(3);
    std::shared_ptr<Clock> timers = Clock::system(); // runs the index write's delay
    qint64 maxImageBytes = 32 * 1024 * 1024;
    HttpClient* httpClient = nullptr; // not owned; when null the cache makes its own

    // Store corvane_artwork_v1: files in the temporary folder, the index in application support.
    static MetadataImageCacheOptions defaults();
};

// The one on-disk cache behind every network image. Files are named only by a hash of their URL, each
// URL is downloaded once however many views ask at the same time, and clean-up drops stale files and
// then the least recently used beyond the limit.
class MetadataImageCache : public QObject {
    Q_OBJECT

public:
    static constexpr const char* storeName = "corvane_artwork_v1";

    explicit MetadataImageCache(MetadataImageCacheOptions options = MetadataImageCacheOptions::defaults(),
                                QObject* parent = nullptr);
    // Writes a pending index change at once.
    ~MetadataImageCache() override;

    // Created on first use with the defaults; it lives as long as the application object.
    static MetadataImageCache& shared();

    // The local path of the cached image, downloaded first when needed (and again when its file is
    // stale). Only http and https addresses are fetched: anything else gives an empty string without a
    // read. Never throws: a download or disk failure gives an empty string, and the view shows its own
    // fallback.
    QCoro::Task<QString> fileFor(QUrl url);

    // Removes stale files, then the least recently used beyond the limit. Runs after every download.
    void cleanUp();
    // The same off the UI thread, plus cache files the index does not know (left by a lost or unsaved
    // index); files named otherwise are never touched. Each instance runs it once when it starts; a
    // request for a file it is removing waits for it.
    QCoro::Task<void> cleanUpAtStart();

    QString folder() const { return m_options.folder; }
    int downloadsRunning() const { return m_slots.used(); }

private:
    struct PendingFile;

    QCoro::Task<QString> download(QUrl url, QString key);
    QString pathFor(const QString& key) const;
    void touch(const QString& key);
    // Drops the expired entries from the index and names them; their files are the caller's to remove.
    QStringList takeExpired();
    QCoro::Task<void> removeInBackground(QStringList keys);
    void scheduleIndexWrite();
    void writeIndex();

    MetadataImageCacheOptions m_options;
    HttpClient* m_http;
    ImageCacheIndex m_index;
    DownloadSlots m_slots;
    QHash<QString, std::shared_ptr<PendingFile>> m_pending;
    std::unique_ptr<ClockTimer> m_indexWrite; // while a write is due
    QSet<QString> m_removing; // keys whose files are being removed off the UI thread
    CoroutineWaitQueue m_removed;
};
