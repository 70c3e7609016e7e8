#pragma once

// Snapshots as PNG, written for speed: they are written at every step of a
// script and read rarely.

#include <QtGui/QImage>

#include <string>

namespace render::detail {

// The PNG bytes of `image`, whose pixels read back exactly as they are
// (premultiplied ones as Qt reads them back); empty when it cannot be encoded.
std::string encodePNG(const QImage& image);

} // namespace render::detail
