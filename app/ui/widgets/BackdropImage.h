#pragma once

#include <QColor>
#include <QGradientStops>
#include <QImage>
#include <QSize>

// What a backdrop looks like at one size: an opaque base colour, a vertical gradient over it and an
// optional round glow in the middle fading to none at 0.92 of the smaller side.
struct BackdropLook {
    QSizeF size;
    qreal devicePixelRatio = 1;
    QColor baseColor;
    QGradientStops stops;
    QColor glowColor;

    QSize pixelSize() const;
    bool isEmpty() const { return pixelSize().isEmpty(); }
    bool operator==(const BackdropLook&) const = default;
};

// The look painted into an opaque picture of its pixel size, in bands of rows on the thread pool's free
// threads and this one. Safe on any thread.
QImage paintBackdrop(const BackdropLook& look);

// The last few backdrops painted, so a screen pushed again at the same size shows at once.
// Thread-safe; screens of one provider share their look.
namespace BackdropImages {
QImage find(const BackdropLook& look);
void keep(const BackdropLook& look, const QImage& image);
} // namespace BackdropImages
