#include "BackdropImage.h"

#include <QLinearGradient>
#include <QMutex>
#include <QPainter>
#include <QRadialGradient>
#include <QThread>
#include <QtConcurrent/QtConcurrentMap>

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

QSize BackdropLook::pixelSize() const
{
    return QSize(int(std::ceil(size.width() * devicePixelRatio)),
                 int(std::ceil(size.height() * devicePixelRatio)));
}

namespace {

// Beyond four, the memory's first touch gains little more on a desktop's processors.
constexpr int maxBands = 4;

// Paints rows [top, top + rows) of the picture at `pixels`, whose other rows other threads may be
// painting at the same time.
void paintBand(uchar* pixels, qsizetype bytesPerLine, const BackdropLook& look, int top, int rows)
{
    const QSize size = look.pixelSize();
    // The band's own image over the picture's memory: painters on different threads share no state.
    QImage band(pixels + top * bytesPerLine, size.width(), rows, bytesPerLine, QImage::Format_RGB32);
    // A see-through base colour has no window under it to show.
    band.fill(QColor(look.baseColor.red(), look.baseColor.green(), look.baseColor.blue()));
    QPainter painter(&band);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing |
                           QPainter::SmoothPixmapTransform);
    painter.translate(0, -top);
    painter.scale(size.width() / look.size.width(), size.height() / look.size.height());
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
}

} // namespace

QImage paintBackdrop(const BackdropLook& look)
{
    const QSize pixels = look.pixelSize();
    if (pixels.isEmpty())
        return {};
    // The window's own pixel format: the picture is copied, never converted, when a frame draws it.
    QImage image(pixels, QImage::Format_RGB32);
    // Most of a window-sized picture's time goes to the first touch of its memory, which several
    // threads do faster than one: bands of rows are painted side by side, this thread taking its share.
    const int bands = std::clamp(QThread::idealThreadCount(), 1, maxBands);
    std::vector<std::pair<int, int>> rows;
    for (int band = 0; band < bands; ++band) {
        const int top = pixels.height() * band / bands;
        const int bottom = pixels.height() * (band + 1) / bands;
        if (bottom > top)
            rows.emplace_back(top, bottom - top);
    }
    uchar* memory = image.bits();
    const qsizetype bytesPerLine = image.bytesPerLine();
    QtConcurrent::blockingMap(rows, [&](const std::pair<int, int>& band) {
        paintBand(memory, bytesPerLine, look, band.first, band.second);
    });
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
