#pragma once

#include <QQuickAsyncImageProvider>

class MetadataImageCache;

// Serves image://cached/... : the file comes from the image cache on the cache's thread (downloaded
// once however many views ask), and is decoded at the size the view shows it on a pool thread. A
// failed download or an unreadable file finishes as an error, so the view shows its fallback.
// Requests arrive on Qt Quick's image reader thread; the cache must outlive the engine.
class CachedImageProvider : public QQuickAsyncImageProvider {
public:
    explicit CachedImageProvider(MetadataImageCache& cache);

    QQuickImageResponse* requestImageResponse(const QString& id, const QSize& requestedSize) override;

private:
    MetadataImageCache* m_cache;
};
