/*
 * Answers artwork requests with small generated pictures. Both public methods reduce the path to a
 * size token and a file name, and image() derives the dimensions from the token and first letter
 * and the colour from a hash of the name. A JPEG is sought in memory, then on disk, then made with
 * ffmpeg; if all that fails, a PNG is drawn. Lookups reorder the memory list without a lock here,
 * so calls must not overlap.
 */
#include "ImageService.h"

#include "ClipLibrary.h"
#include "PngWriter.h"
#include "SeededRandom.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <array>

namespace fakeprovider {

namespace {

constexpr int kMaxWidth = 1280;
constexpr int kMaxHeight = 1920;
constexpr std::size_t kMaxCachedJpegs = 48;
// Files found in this folder are reused unchecked, so a change to how JPEGs are made needs a new
// folder name, or old pictures keep being served.
constexpr auto kImageFolder = "images-v1";

constexpr std::array<quint32, 6> kPalette = {0x1F3A5F, 0x7A1F3D, 0x2E6B3F, 0x8A5A14, 0x4B2E83, 0x155E75};

double heightRatio(char shape)
{
    switch (shape) {
    case 'p':
    case 'f':
        return 1.5;
    case 'b':
    case 's':
        return 0.5625;
    case 'l':
        return 1.0 / 3.0;
    default:
        return 1.0;
    }
}

// Width and height for a size token and a shape; nothing for a token the service does not know.
std::optional<std::pair<int, int>> dimensions(const QByteArray& size, char shape)
{
    static const QRegularExpression token(
        QStringLiteral("^(?:w(\\d+)|h(\\d+)|w(\\d+)_and_h(\\d+)_bestv2|original)$"));
    const auto match = token.match(QString::fromLatin1(size));
    if (!match.hasMatch())
        return std::nullopt;
    const double ratio = heightRatio(shape);
    int width = 500;
    // Zero means the height still has to come from the ratio. For a poster, w500 gives 500x750;
    // for a profile, h632 gives 421x632; "original" keeps the default width of 500.
    int height = 0;
    if (!match.captured(1).isEmpty())
        width = match.captured(1).toInt();
    else if (!match.captured(2).isEmpty()) {
        height = match.captured(2).toInt();
        width = static_cast<int>(height / ratio);
    } else if (!match.captured(3).isEmpty()) {
        width = match.captured(3).toInt();
        height = match.captured(4).toInt();
    }
    if (height == 0)
        height = static_cast<int>(width * ratio);
    // Each side is clamped on its own, so an oversized request can lose its ratio: a w4000
    // backdrop, 4000x2250, becomes 1280x1920.
    return std::pair{std::clamp(width, 8, kMaxWidth), std::clamp(height, 8, kMaxHeight)};
}

} // namespace

ImageService::ImageService(QString cacheFolder)
    : m_folder(std::move(cacheFolder) + QLatin1Char('/') + QLatin1String(kImageFolder))
{
}

HttpResponse ImageService::metadataImage(const HttpRequest& request)
{
    // /t/p/<size>/<file>
    const QList<QByteArray> parts = request.path.mid(5).split('/');
    // Exactly a size and a file are accepted; "w500/a/b.jpg" splits into three parts and gets a
    // 404.
    if (parts.size() != 2)
        return HttpResponse::text("not found", 404);
    return image(parts[0], parts[1]);
}

HttpResponse ImageService::providerImage(const HttpRequest& request, const QByteArray& prefix)
{
    const QByteArray file = request.path.mid(prefix.size() + 8); // after "<prefix>/images/"
    if (file.contains('/'))
        return HttpResponse::text("not found", 404);
    return image("w300", file);
}

HttpResponse ImageService::image(const QByteArray& size, const QByteArray& file)
{
    static const QRegularExpression name(QStringLiteral("^[A-Za-z0-9_-]+\\.(jpg|png)$"));
    const auto match = name.match(QString::fromLatin1(file));
    // front() must not be called on an empty array, so 'x' stands in; the name check below then
    // rejects the request.
    const auto shape = dimensions(size, file.isEmpty() ? 'x' : file.front());
    if (!match.hasMatch() || !shape)
        return HttpResponse::text("not found", 404);
    const std::uint64_t hash = textHash(file.toStdString());
    const int palette = static_cast<int>(hash % kPalette.size());
    HttpResponse response;
    response.headers.append(
        {QByteArrayLiteral("Cache-Control"), QByteArrayLiteral("public, max-age=31536000")});
    if (match.captured(1) == u"jpg") {
        if (QByteArray bytes = jpeg(shape->first, shape->second, palette); !bytes.isEmpty()) {
            response.headers.append({QByteArrayLiteral("Content-Type"), QByteArrayLiteral("image/jpeg")});
            response.body = bytes;
            return response;
        }
        // Without ffmpeg a PNG stands in; image decoders go by the bytes, not the name.
    }
    response.headers.append({QByteArrayLiteral("Content-Type"), QByteArrayLiteral("image/png")});
    // The second colour sits three places further round the six, so it always differs from the
    // first: palette 4 pairs with 1.
    response.body = writePng(shape->first, shape->second, kPalette[static_cast<std::size_t>(palette)],
                             kPalette[static_cast<std::size_t>((palette + 3) % kPalette.size())]);
    return response;
}

QByteArray ImageService::jpeg(int width, int height, int palette)
{
    // The name holds everything that decides the bytes, so different artwork files with the same
    // colour and size share one JPEG, such as "2_500x750.jpg".
    const QString name = QStringLiteral("%1_%2x%3.jpg").arg(palette).arg(width).arg(height);
    for (auto it = m_jpegs.begin(); it != m_jpegs.end(); ++it) {
        if (it->first == name) {
            // splice moves the node without copying it and leaves the iterator valid for the
            // return below.
            m_jpegs.splice(m_jpegs.begin(), m_jpegs, it);
            return it->second;
        }
    }
    const QString path = m_folder + QLatin1Char('/') + name;
    if (!QFileInfo::exists(path)) {
        QDir().mkpath(m_folder);
        // ffmpeg writes to a name unique to this process and the result is renamed when finished,
        // so another process sharing the folder does not read a half-written file. The name ends
        // in .jpg because ffmpeg picks the output format from the extension.
        const QString scratch = path + QStringLiteral(".%1.tmp.jpg").arg(QCoreApplication::applicationPid());
        QString error;
        const QString colour =
            QStringLiteral("0x%1").arg(kPalette[static_cast<std::size_t>(palette)], 6, 16, QLatin1Char('0'));
        const bool made = runFfmpeg({QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
                                     QStringLiteral("color=c=%1:s=%2x%3").arg(colour).arg(width).arg(height),
                                     QStringLiteral("-frames:v"), QStringLiteral("1"), QStringLiteral("-q:v"),
                                     QStringLiteral("6"), scratch},
                                    &error, 20'000);
        if (made)
            QFile::rename(scratch, path);
        // Clears a partial file after a failure, or the spare one when the rename fails because
        // the target already exists; QFile::rename does not overwrite.
        QFile::remove(scratch);
    }
    QFile file(path);
    // An empty result makes image() fall back to PNG. It is not cached, so the next request tries
    // again.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    m_jpegs.emplace_front(name, file.readAll());
    // Drops the least recently used entry from memory only; its file stays on disk.
    if (m_jpegs.size() > kMaxCachedJpegs)
        m_jpegs.pop_back();
    return m_jpegs.front().second;
}

} // namespace fakeprovider
