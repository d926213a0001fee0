/*
 * Decodes image files no larger than their view needs. decodedImageSize does the arithmetic and
 * decodeImageFile applies it to the reader before the pixels are read.
 */
#include "ImageDecoding.h"

#include <QImageReader>

#include <algorithm>
#include <cmath>

QSize decodedImageSize(QSize original, QSize requested, ImageScaling scaling)
{
    // Also catches the invalid size of an unreadable header, and keeps the divisions below from
    // dividing by zero.
    if (original.isEmpty())
        return original;
    const bool width = requested.width() > 0;
    const bool height = requested.height() > 0;
    if (!width && !height)
        return original;

    const qreal widthFactor = qreal(requested.width()) / original.width();
    const qreal heightFactor = qreal(requested.height()) / original.height();
    qreal factor = 1.0;
    // For 1000x500 in a 200x200 box the factors are 0.2 and 0.4: Fit takes 0.2 and gives 200x100,
    // Cover takes 0.4 and gives 400x200.
    if (width && height)
        factor = scaling == ImageScaling::Cover ? std::max(widthFactor, heightFactor)
                                                : std::min(widthFactor, heightFactor);
    else
        factor = width ? widthFactor : heightFactor;
    if (factor >= 1.0)
        return original;
    // A very thin image could round to zero, so each side keeps at least one pixel.
    return QSize(std::max(1, int(std::lround(original.width() * factor))),
                 std::max(1, int(std::lround(original.height() * factor))));
}

QImage decodeImageFile(const QString& path, QSize requested, ImageScaling scaling)
{
    QImageReader reader(path);
    const QSize original = reader.size();
    const QSize target = decodedImageSize(original, requested, scaling);
    // When the size is unknown, no scaling is set and the image is read as it is.
    if (target.isValid() && target != original)
        reader.setScaledSize(target); // JPEG decodes straight at the smaller size
    return reader.read();
}
