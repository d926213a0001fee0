#include "MetadataImageCache.h"
#include "core/logging/StartupMarks.h"

#include "core/async/BackgroundWorker.h"
#include "core/async/RequestGuard.h"
#include "core/logging/Logging.h"
#include "core/network/http/HttpClient.h"
#include "core/network/http/HttpUrls.h"
#include "core/platform/PlatformFolders.h"
#include "core/platform/PrivateFiles.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QSaveFile>

struct MetadataImageCache::PendingFile {
    explicit PendingFile(QObject* context)
        : waiters(context)
    {
    }
    CoroutineWaitQueue waiters;
    QString path;
};

namespace {

bool ensureFolder(const QString& folder)
{
    // Cached images reveal what the user watches: only the user may read them.
    return PrivateFiles::ensureFolder(folder);
}

// Plain file work (up to maxImageBytes written and synced), run off the UI thread.
QString storeFile(const QString& folder, const QString& key, const QByteArray& body)
{
    if (body.isEmpty() || !ensureFolder(folder))
        return QString();
    const QString path = QDir(folder).filePath(key);
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || !file.setPermissions(PrivateFiles::kFileMode) ||
        file.write(body) != body.size() || !file.commit()) {
        qCWarning(lcMetadata) << "cannot write a cached image:" << file.errorString();
        return QString();
    }
    return path;
}

} // namespace

MetadataImageCacheOptions MetadataImageCacheOptions::defaults()
{
    MetadataImageCacheOptions options;
    const QString name = QString::fromLatin1(MetadataImageCache::storeName);
    options.folder = QDir(PlatformFolders::temporary()).filePath(name);
    options.indexFile = QDir(PlatformFolders::applicationSupport()).filePath(name + QStringLiteral(".json"));
    return options;
}

MetadataImageCache::MetadataImageCache(MetadataImageCacheOptions options, QObject* parent)
    : QObject(parent)
    , m_options(std::move(options))
    , m_http(m_options.httpClient ? m_options.httpClient : new HttpClient({}, this))
    , m_slots(m_options.maxDownloads, this)
    , m_removed(this)
{
    QFile file(m_options.indexFile);
    if (file.open(QIODevice::ReadOnly))
        m_index = ImageCacheIndex::fromJson(file.readAll());
    markStartup("image-index-read");

    // A cache that only ever gets hits would otherwise never be trimmed. From the event loop, so what
    // its creator asks for at once is served first.
    QMetaObject::invokeMethod(
        this, [this] { cleanUpAtStart(); }, Qt::QueuedConnection);
}

MetadataImageCache::~MetadataImageCache()
{
    if (m_indexWrite)
        writeIndex();
}

MetadataImageCache& MetadataImageCache::shared()
{
    static QPointer<MetadataImageCache> instance;
    if (!instance)
        instance =
            new MetadataImageCache(MetadataImageCacheOptions::defaults(), QCoreApplication::instance());
    return *instance;
}

QCoro::Task<QString> MetadataImageCache::fileFor(QUrl url)
{
    // Provider images only: a file: or qrc: address must never copy a local file into the cache.
    if (!HttpUrls::isWebAddress(url))
        co_return QString();
    const QString key = ImageCacheIndex::keyFor(url);
    const QString path = pathFor(key);
    const RequestGuard guard(this);
    while (m_removing.contains(key)) {
        co_await m_removed.wait();
        if (!guard)
            co_return QString();
    }
    // A stale file is fetched again rather than served and made fresh.
    if (QFileInfo::exists(path) && !m_index.isStale(key, m_options.clock(), m_options.stalePeriod)) {
        touch(key);
        co_return path;
    }

    if (const auto pending = m_pending.value(key)) {
        co_await pending->waiters.wait();
        co_return guard ? pending->path : QString();
    }

    const auto pending = std::make_shared<PendingFile>(this);
    m_pending.insert(key, pending);
    const QString stored = co_await download(url, key);
    if (!guard)
        co_return QString();
    m_pending.remove(key);
    pending->path = stored;
    pending->waiters.wakeAll();
    if (!stored.isEmpty()) {
        touch(key);
        cleanUp();
    }
    co_return stored;
}

QCoro::Task<QString> MetadataImageCache::download(QUrl url, QString key)
{
    const RequestGuard guard(this);
    co_await m_slots.acquire();
    if (!guard)
        co_return QString();

    QString stored;
    try {
        HttpRequestOptions request;
        request.url = url.toString(QUrl::FullyEncoded);
        request.maxBodyBytes = m_options.maxImageBytes;
        const HttpReply reply = co_await m_http->send(std::move(request));
        if (!guard)
            co_return QString();
        // The file is written off the UI thread; the key stays pending meanwhile, so no one else stores it.
        QCoro::Task<QString> storing = runInBackground(
            [folder = m_options.folder, key, body = reply.body] { return storeFile(folder, key, body); });
        stored = co_await std::move(storing);
        if (!guard)
            co_return QString();
    } catch (const HttpError& error) {
        if (!guard)
            co_return QString();
        // The error's text never holds the URL; the key identifies the image without its secrets.
        qCWarning(lcMetadata) << "image download failed:" << error.message() << key.left(12);
    } catch (const std::exception& error) {
        if (!guard)
            co_return QString();
        qCWarning(lcMetadata) << "image download failed:" << error.what() << key.left(12);
    }
    m_slots.release();
    co_return stored;
}

QString MetadataImageCache::pathFor(const QString& key) const
{
    return QDir(m_options.folder).filePath(key);
}

void MetadataImageCache::touch(const QString& key)
{
    m_index.touch(key, m_options.clock());
    scheduleIndexWrite();
}

void MetadataImageCache::cleanUp()
{
    for (const QString& key : takeExpired())
        QFile::remove(pathFor(key));
}

QStringList MetadataImageCache::takeExpired()
{
    const QStringList expired = m_index.expired(m_options.clock(), m_options.stalePeriod, m_options.maxFiles);
    for (const QString& key : expired)
        m_index.remove(key);
    if (!expired.isEmpty())
        scheduleIndexWrite();
    return expired;
}

QCoro::Task<void> MetadataImageCache::cleanUpAtStart()
{
    markStartup("image-cache-clean-up");
    const RequestGuard guard(this);
    co_await removeInBackground(takeExpired());
    if (!guard)
        co_return;

    // Every file this instance writes is indexed at once, so unknown ones predate it: one pass suffices.
    // The folder is listed off the UI thread; what is unknown is decided here, where the index lives.
    QCoro::Task<QStringList> listing =
        runInBackground([folder = m_options.folder] { return QDir(folder).entryList(QDir::Files); });
    const QStringList names = co_await std::move(listing);
    if (!guard)
        co_return;
    QStringList unknown;
    for (const QString& name : names) {
        if (ImageCacheIndex::isKey(name) && !m_index.contains(name) && !m_pending.contains(name))
            unknown.append(name);
    }
    co_await removeInBackground(unknown);
}

QCoro::Task<void> MetadataImageCache::removeInBackground(QStringList keys)
{
    if (keys.isEmpty())
        co_return;
    const RequestGuard guard(this);
    for (const QString& key : keys)
        m_removing.insert(key);
    QCoro::Task<void> removing = runInBackground([folder = m_options.folder, keys] {
        const QDir dir(folder);
        for (const QString& key : keys)
            QFile::remove(dir.filePath(key));
    });
    co_await std::move(removing);
    if (!guard)
        co_return;
    for (const QString& key : keys)
        m_removing.remove(key);
    m_removed.wakeAll();
}

void MetadataImageCache::scheduleIndexWrite()
{
    // Replacing the handle cancels a running delay.
    m_indexWrite = m_options.timers->startTimer(m_options.indexWriteDelay, [this] { writeIndex(); });
}

void MetadataImageCache::writeIndex()
{
    m_indexWrite.reset();
    PrivateFiles::ensureFolder(QFileInfo(m_options.indexFile).absolutePath());
    QSaveFile file(m_options.indexFile);
    const QByteArray json = m_index.toJson();
    if (!file.open(QIODevice::WriteOnly) || !file.setPermissions(PrivateFiles::kFileMode) ||
        file.write(json) != json.size() || !file.commit())
        qCWarning(lcMetadata) << "cannot write the image cache index:" << file.errorString();
}
