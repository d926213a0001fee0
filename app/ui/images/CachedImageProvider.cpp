#include "CachedImageProvider.h"

#include "CachedImageAddress.h"
#include "ImageDecoding.h"
#include "core/metadata/MetadataImageCache.h"

#include <QMetaObject>
#include <QMutex>
#include <QMutexLocker>
#include <QQuickTextureFactory>
#include <QThreadPool>

#include <atomic>
#include <memory>

namespace {

// The texts never hold the address: Qt Quick prints them as the view's warning.
const QString kNotAvailable = QStringLiteral("The image is not available");
const QString kNotReadable = QStringLiteral("The image file cannot be read");
const QString kCancelled = QStringLiteral("The image is no longer needed");

class CachedImageResponse;

// Outlives the response: the work that fills it may end after Qt Quick dropped it.
struct ResponseLink {
    QMutex mutex;
    CachedImageResponse* response = nullptr;
    std::atomic<bool> cancelled = false;

    void finish(const QImage& image, const QString& error);
};

class CachedImageResponse : public QQuickImageResponse {
public:
    CachedImageResponse()
        : m_link(std::make_shared<ResponseLink>())
    {
        m_link->response = this;
    }
    ~CachedImageResponse() override
    {
        const QMutexLocker lock(&m_link->mutex);
        m_link->response = nullptr;
    }

    std::shared_ptr<ResponseLink> link() const { return m_link; }

    QQuickTextureFactory* textureFactory() const override
    {
        return m_image.isNull() ? nullptr : QQuickTextureFactory::textureFactoryForImage(m_image);
    }
    QString errorString() const override { return m_error; }
    void cancel() override { m_link->cancelled = true; }

private:
    friend struct ResponseLink;
    std::shared_ptr<ResponseLink> m_link;
    QImage m_image;
    QString m_error;
};

void ResponseLink::finish(const QImage& image, const QString& error)
{
    // Held while signalling, so the response cannot be destroyed in between.
    const QMutexLocker lock(&mutex);
    if (!response)
        return;
    response->m_image = image;
    response->m_error = image.isNull() && error.isEmpty() ? kNotReadable : error;
    emit response->finished();
    response = nullptr; // finished once
}

// Runs on the cache's thread; the decode goes to a pool thread and finishes the response from there.
QCoro::Task<void> loadCachedImage(MetadataImageCache* cache, CachedImageAddress::Request request,
                                  QSize requestedSize, std::shared_ptr<ResponseLink> link)
{
    if (link->cancelled) {
        link->finish({}, kCancelled);
        co_return;
    }
    const QString path = co_await cache->fileFor(request.url);
    if (path.isEmpty() || link->cancelled) {
        link->finish({}, path.isEmpty() ? kNotAvailable : kCancelled);
        co_return;
    }
    QThreadPool::globalInstance()->start([link, path, requestedSize, scaling = request.scaling] {
        if (link->cancelled)
            link->finish({}, kCancelled);
        else
            link->finish(decodeImageFile(path, requestedSize, scaling), QString());
    });
}

} // namespace

CachedImageProvider::CachedImageProvider(MetadataImageCache& cache)
    : m_cache(&cache)
{
}

QQuickImageResponse* CachedImageProvider::requestImageResponse(const QString& id, const QSize& requestedSize)
{
    auto* response = new CachedImageResponse;
    const auto request = CachedImageAddress::parse(id);
    // The response is always finished later from the cache's thread, after Qt Quick has connected to it.
    QMetaObject::invokeMethod(
        m_cache,
        [cache = m_cache, request, requestedSize, link = response->link()] {
            if (request)
                loadCachedImage(cache, *request, requestedSize, link);
            else
                link->finish({}, kNotAvailable);
        },
        Qt::QueuedConnection);
    return response;
}
