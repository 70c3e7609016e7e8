#pragma once

// An SVG's text as it is read here. Its kind is told by its content (an
// svgz's by what it inflates to) and its size by its root element's
// attributes in its first bytes, as any other kind's by its header; what a
// parse of it holds is planned from what its text holds (its bytes and its
// elements) before any parser sees it, and one past the bounds is refused
// unparsed.

#include "platform/ui/Image.h"

#include <QtCore/QByteArray>
#include <QtCore/QSizeF>

#include <string>

namespace ui::detail {

// The most text an SVG is parsed with, an svgz's inflated: a chart of
// 40,000 paths or an editor's drawing takes a few MB. An svgz stops
// inflating there.
inline constexpr qsizetype kMostSvgTextBytes = qsizetype{16} << 20;
// The most elements: Qt's parse and drawing take about 10 to 50 us each,
// so 100,000 take a few seconds of a decode thread at most.
inline constexpr qsizetype kMostSvgElements = 100'000;
// The most its parse and raster may hold as planned (svgParseBytes): a
// chart of 40,000 paths takes about 200 MB, drawn alone.
inline constexpr double kMostSvgDecodeBytes = 256.0 * 1048576;

// Whether text starts an SVG: Yes, No, or not yet told (it ends first).
enum class SvgStart { No, Yes, Partial };

// What an SVG's first bytes tell: its size is Known once its root element's
// start tag is whole and declares one; Partial while that tag may still come,
// and when it declares none (only the whole document's bounds give it).
struct SvgHead {
    SvgStart start = SvgStart::No;
    HeaderState state = HeaderState::Partial;
    QSizeF points; // its own size, as QSvgRenderer reads it
};

// From a picture's first bytes, plain or gzipped: of an svgz only its start
// inflates, a bounded step.
SvgHead readSvgHead(QByteArrayView bytes);

// An SVG's whole text (an svgz's inflated once, no further than the bounds),
// its elements counted. `named` bytes are an SVG by their file's name:
// taken as one whatever they start with.
struct SvgText {
    SvgHead head;
    QByteArray text; // a plain one's shares the bytes given
    bool inflated = false;
    qsizetype elements = 0, paths = 0;
    std::string pastBounds; // why it is refused unparsed, for the log; empty within them
};
SvgText readSvgText(const QByteArray& bytes, bool named = false);

// What Qt's parse of it holds at its peak, its text with it.
double svgParseBytes(const SvgText& svg);

} // namespace ui::detail
