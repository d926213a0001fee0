/*
 * Writes a PNG by hand: it builds the raw pixel rows, compresses them with zlib and wraps the
 * result in the chunks IHDR, IDAT and IEND. Each chunk goes through appendChunk, which adds the
 * length and checksum a decoder verifies. The same arguments give the same pixels.
 */
#include "PngWriter.h"

#include <QtEndian>

#include <array>

namespace fakeprovider {

namespace {

// Holds the CRC-32 effect of each byte value, computed on first use, so that crc32 takes one
// lookup per byte instead of eight shifts.
const std::array<quint32, 256>& crcTable()
{
    static const std::array<quint32, 256> table = [] {
        std::array<quint32, 256> values{};
        for (quint32 n = 0; n < 256; ++n) {
            quint32 c = n;
            for (int k = 0; k < 8; ++k)
                c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            values[n] = c;
        }
        return values;
    }();
    return table;
}

quint32 crc32(const QByteArray& bytes)
{
    quint32 c = 0xFFFFFFFFu;
    for (const char byte : bytes)
        c = crcTable()[(c ^ static_cast<quint8>(byte)) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

QByteArray bigEndian(quint32 value)
{
    QByteArray bytes(4, '\0');
    qToBigEndian(value, bytes.data());
    return bytes;
}

// The checksum covers the type and the data but not the length, and the length counts the data
// alone. The type must have four characters.
void appendChunk(QByteArray& png, const char* type, const QByteArray& data)
{
    const QByteArray typed = QByteArray(type, 4) + data;
    png += bigEndian(static_cast<quint32>(data.size()));
    png += typed;
    png += bigEndian(crc32(typed));
}

} // namespace

QByteArray writePng(int width, int height, quint32 colour, quint32 accent)
{
    QByteArray rows;
    // Each row is one filter byte plus three bytes per pixel, so a 2 x 2 image takes 2 * (2 * 3 +
    // 1) = 14 bytes.
    rows.reserve(static_cast<qsizetype>(height) * (width * 3 + 1));
    // Stripes grow with the image but stay at least 4 pixels wide along a row: 300 x 450 gives 750
    // / 12 = 62, while 16 x 16 gives 2 and is raised to 4.
    const int band = std::max(4, (width + height) / 12);
    for (int y = 0; y < height; ++y) {
        rows += '\0'; // filter: none
        for (int x = 0; x < width; ++x) {
            const quint32 pixel = ((x + y) / band) % 2 == 0 ? colour : accent;
            rows += static_cast<char>((pixel >> 16) & 0xFF);
            rows += static_cast<char>((pixel >> 8) & 0xFF);
            rows += static_cast<char>(pixel & 0xFF);
        }
    }
    QByteArray header;
    header += bigEndian(static_cast<quint32>(width));
    header += bigEndian(static_cast<quint32>(height));
    // The explicit length is needed because the zero bytes would otherwise end the string early.
    header += QByteArray("\x08\x02\x00\x00\x00", 5); // 8-bit, RGB, deflate, no filter set, no interlace

    QByteArray png("\x89PNG\r\n\x1a\n", 8);
    appendChunk(png, "IHDR", header);
    appendChunk(png, "IDAT",
                qCompress(rows, 6).mid(4)); // qCompress puts a 4-byte length before the zlib stream
    appendChunk(png, "IEND", {});
    return png;
}

} // namespace fakeprovider
