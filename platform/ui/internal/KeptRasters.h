#pragma once

// Bundle pictures drawn from SVG, kept rasterised in the app home's caches:
// a tall one (the sign-in screen's background and logo) costs a launch more
// to draw again than to read back from a file.

#include <QtCore/QByteArray>
#include <QtGui/QImage>

namespace ui::detail {

// Whether a raster this tall is worth keeping.
bool worthKeeping(const QImage& raster);

// The raster kept for `svg` drawn on a screen of `scale`, shown from its
// file, with its pixels per point; null when none is kept or its file is not
// one this wrote whole.
QImage keptRaster(const QByteArray& svg, double scale, double& pictureScale);

// Keeps `raster` (premultiplied ARGB32, `pictureScale` pixels per point) for
// `svg` drawn on a screen of `scale`; a failure to write only means it is
// drawn again next time.
void keepRaster(const QByteArray& svg, double scale, const QImage& raster, double pictureScale);

} // namespace ui::detail
