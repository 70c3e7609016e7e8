#pragma once

// Bundle pictures drawn from SVG, kept rasterised in the app home's caches:
// a tall one (the sign-in screen's background and logo) costs a launch more
// to draw again than to read back from a file.

#include <QtCore/QByteArray>
#include <QtGui/QImage>

#include <cstddef>

namespace ui::detail {

// Copies `bytes` bytes from a file's mapping at `from` to `to`; false, not
// a stop of the program, when the file ends before (someone cut it short).
bool copyFromMapping(void* to, const void* from, std::size_t bytes);

// Whether a raster this tall is worth keeping.
bool worthKeeping(const QImage& raster);

// The raster kept for `svg` drawn on a screen of `scale`, read from its
// file, with its pixels per point; null when none is kept or its file is not
// one this wrote whole.
QImage keptRaster(const QByteArray& svg, double scale, double& pictureScale);

// Keeps `raster` (premultiplied ARGB32, `pictureScale` pixels per point) for
// `svg` drawn on a screen of `scale`; a failure to write only means it is
// drawn again next time.
void keepRaster(const QByteArray& svg, double scale, const QImage& raster, double pictureScale);

} // namespace ui::detail
