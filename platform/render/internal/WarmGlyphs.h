#pragma once

// The glyphs the first screens are likely to show, loaded between frames
// after launch: a font loads each glyph the first time a text shapes or
// draws it, and a screen of new text in a language of thousands of glyphs
// otherwise pays for its glyphs within its first frame.

namespace render::detail {

// Queues the loading, once, as work between frames at `scale`.
void warmGlyphsLater(double scale);
// The same loading, whole and at once.
void warmGlyphsNowForTesting(double scale);

} // namespace render::detail
