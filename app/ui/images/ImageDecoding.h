#pragma once

#include <QImage>
#include <QSize>
#include <QString>

// How a decoded image relates to the box it is shown in; the aspect ratio is always kept.
enum class ImageScaling {
    Fit,   // the whole image inside the box
    Cover, // the box filled, the overflow cropped by the view
};

// The pixel size to decode an image of `original` pixels at for a view that shows it in `requested`
// (a zero or negative side leaves that side free). Images are only ever scaled down: enlarging costs
// memory and adds no detail.
QSize decodedImageSize(QSize original, QSize requested, ImageScaling scaling);

// Reads an image file at decodedImageSize; a null image when the file is not a readable image.
QImage decodeImageFile(const QString& path, QSize requested, ImageScaling scaling);
