#pragma once

#include "LoopbackHttpServer.h"

#include <QString>

#include <list>
#include <utility>

namespace fakeprovider {

// Small real images for every artwork address the fake hands out: "/t/p/<size>/<file>" on the metadata
// origin (size tokens w185, w500, h632, w600_and_h900_bestv2, original, ...) and "/images/<file>" on the
// player hosts. PNG is drawn in-process; JPEG comes from ffmpeg in a few colours and is cached. The shape
// follows the file's first letter: p poster, b backdrop, s still, l logo, f profile, else square.
class ImageService {
public:
    explicit ImageService(QString cacheFolder);

    HttpResponse metadataImage(const HttpRequest& request); // /t/p/<size>/<file>
    HttpResponse providerImage(const HttpRequest& request,
                               const QByteArray& prefix); // <prefix>/images/<file>

private:
    HttpResponse image(const QByteArray& size, const QByteArray& file);
    QByteArray jpeg(int width, int height, int palette);

    QString m_folder;
    std::list<std::pair<QString, QByteArray>> m_jpegs; // most recent first, bounded
};

} // namespace fakeprovider
