#include "BackdropImage.h"

#include <QLinearGradient>
#include <QMutex>
#include <QPainter>
#include <QRadialGradient>

#include <cmath>
#include <utility>
#include <vector>

QSize BackdropLook::pixelSize() const
{
    return QSize(int(std::ceil(size.width() * devicePixelRatio)),
                 int(std::ceil(size.height() * devicePixelRatio)));
}

QImage paintBackdrop(const BackdropLook& look)
{
    const QSize pixels = look.pixelSize();
    if (pixels.isEmpty())
        return {};
    // The window's own pixel format: the picture is copied, never converted, when a frame draws it.
    QImage image(pixels, QImage::Format_RGB32);
    // A see-through base colour has no window under it to show.
    image.fill(QColor(look.baseColor.red(), look.baseColor.green(), look.baseColor.blue()));
    QPainter painter(&image);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing |
                           QPainter::SmoothPixmapTransform);
    painter.scale(pixels.width() / look.size.width(), pixels.height() / look.size.height());
    const QRectF area(QPointF(0, 0), look.size);
    if (!look.stops.isEmpty()) {
        QLinearGradient vertical(area.topLeft(), area.bottomLeft());
        vertical.setStops(look.stops);
        painter.fillRect(area, vertical);
    }
    if (look.glowColor.alpha() > 0) {
        QRadialGradient glow(area.center(), 0.92 * std::min(area.width(), area.height()));
        glow.setColorAt(0, look.glowColor);
        QColor edge = look.glowColor;
        edge.setAlpha(0);
        glow.setColorAt(1, edge);
        painter.fillRect(area, glow);
    }
    return image;
}

namespace {

// One full-window picture: the screens of a provider share their look. Each shown backdrop's texture
// holds its own copy, so every further picture kept here is a window's worth of memory while idling.
constexpr std::size_t keptCount = 1;

QMutex keptLock;
std::vector<std::pair<BackdropLook, QImage>> keptImages;

} // namespace

QImage BackdropImages::find(const BackdropLook& look)
{
    QMutexLocker locker(&keptLock);
    for (const auto& [kept, image] : keptImages) {
        if (kept == look)
            return image;
    }
    return {};
}

void BackdropImages::keep(const BackdropLook& look, const QImage& image)
{
    QMutexLocker locker(&keptLock);
    for (auto it = keptImages.begin(); it != keptImages.end(); ++it) {
        if (it->first == look) {
            keptImages.erase(it);
            break;
        }
    }
    keptImages.insert(keptImages.begin(), {look, image});
    if (keptImages.size() > keptCount)
        keptImages.resize(keptCount);
}
