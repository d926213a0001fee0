#pragma once

#include <QByteArray>

namespace fakeprovider {

// A small real PNG (8-bit RGB) without a GUI library: a diagonal two-colour pattern so decoders and
// image caches see genuine pixels. Colours are 0xRRGGBB.
QByteArray writePng(int width, int height, quint32 colour, quint32 accent);

} // namespace fakeprovider
