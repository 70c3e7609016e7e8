#pragma once

// Work done between frames rather than in them: kept copies, memory made
// ready before it is needed. Pieces wait in order and run a slice of time
// at a time, each slice after a frame is shown (or once the loop has rested
// a while: none asks for a frame, as none changes what shows) and ended,
// between steps, once about kLaterSliceSeconds have passed (less after a
// dear frame): a piece does a step a call, so that no slice runs long
// however large the piece.

#include <QtCore/QSize>

#include <functional>

namespace render::detail {

inline constexpr double kLaterSliceSeconds = 0.004;
// A frame and the slice after it share this much: after a dear frame the
// slice is shorter (one step at least), so the next frame is not late.
inline constexpr double kLaterFrameShare = 0.012;

// One step of a piece; true once the piece is done.
using LaterStep = std::function<bool()>;

// What a piece is for. A copy of what the frames show now spares every
// frame from the next on, so it goes before what is readied ahead of need
// (memory, glyphs), which takes many slices and spares frames yet to come.
enum class LaterFor { Shown, Ahead };

// Runs `step` after the frame until it says it is done, once for `owner`
// and `size` while one waits.
void doLater(const void* owner, QSize size, LaterStep step, LaterFor why = LaterFor::Shown);

// How long the last frame took to paint, which shortens the slice after it.
void frameTook(double seconds);

// The slice's length; 0 runs one step a slice (tests count them).
void setLaterSliceSeconds(double seconds);

// Drops every piece waiting (the program quits).
void dropLaterWork();

} // namespace render::detail
