#pragma once

// Memory for bitmaps, kept once a bitmap lets it go and handed out again:
// frames, pictures painted apart, kept copies and a page's tiles then land
// on pages already in place instead of faulting fresh ones in, which costs
// more than painting them.

#include <QtGui/QImage>

#include <cstddef>

namespace ui::detail {

// How long a bitmap is held: a brief one (gone within the frame that made
// it) may lie on a larger buffer than it needs rather than on fresh memory.
enum class PixelUse { Kept, Brief };

// A bitmap of 32 bits a pixel whose pixels are undefined, on memory that an
// earlier bitmap let go where some fits. Its memory is kept again when its
// last copy goes (on whatever thread), up to kMaxFreePixelBytes.
QImage takePixels(QSize pixels, QImage::Format format, PixelUse use = PixelUse::Kept);
inline constexpr std::size_t kMaxFreePixelBytes = std::size_t{48} << 20; // a dozen frames at scale 2
// Memory kept for bitmaps and not in use now.
std::size_t freePixelBytes();

// Kept memory no bitmap has taken for this long, in time the screens were in
// use, goes back to the system: what one screen once needed (a transition's
// pictures, a photo page) is not held for the rest of the session.
inline constexpr double kUnusedPixelSeconds = 60;
// Moves that time on to `now`, by the clock frames are shown by. Main
// thread, once a frame has taken its bitmap; a long pause between two calls
// counts only a few seconds. What has been unused too long goes back as
// work on the run loop, never inside the frame: after it, or while no frame
// comes, once the rest has counted its time up.
void passPixelTime(double now);

// Makes the memory of `count` bitmaps of `pixels` ready and keeps it free
// for them, a share at a time: at most `step` bytes of it a call, from one
// thread. True once that much is free, or there is no room to keep more.
// Ready memory has been written: where pages are mapped through a
// hypervisor, a page the kernel has made still costs dearly at its first
// write.
bool readyPixels(QSize pixels, std::size_t count, std::size_t step);
// True the first time it is asked for a size: whoever asked then has that
// size's memory made ready.
bool firstToReady(QSize pixels);

// No free memory kept and no size made ready yet, as at launch (tests).
void resetPixelMemoryForTesting();

} // namespace ui::detail
