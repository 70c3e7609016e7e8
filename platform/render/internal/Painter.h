#pragma once

// The QPainter side of rendering, for platform/render only.

#include "platform/ui/Geometry.h"
#include "platform/ui/Image.h"

#include <QtGui/QImage>

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

class QPainter;

namespace ui {
class View;
class Window;
} // namespace ui

namespace render::detail {

// Paints `view` and its subtree with the painter in the superview's bounds
// coordinates (the view's centre, transform and alpha applied).
void paintSubtree(QPainter& painter, ui::View& view);
// Paints the view's own content and subtree in its bounds coordinates,
// ignoring where it sits and its transform (its alpha still applies).
void paintInPlace(QPainter& painter, ui::View& view);

// What the screen shows, back to front: the key window and the windows above it.
std::vector<std::shared_ptr<ui::Window>> shownWindows();

// The whole screen: windows, the keyboard and the status bar, in screen points.
void paintScreen(QPainter& painter);

// A transparent bitmap of `size` points at `scale` pixels per point, on the
// 72-dpi device that text is measured on.
QImage makeCanvas(ui::Size size, double scale, bool opaque = false);

// The bitmap a whole-screen frame is painted on: opaque RGB32, the format
// the window and the snapshots use, on the 72-dpi device. It comes from kept
// memory (see ui::detail::takePixels), so a frame neither faults in fresh pages nor
// clears what paintScreen covers anyway; what it holds before paintScreen is
// undefined.
QImage makeScreenCanvas(ui::Size size, double scale);

// Draws an image into a rectangle honouring its caps (stretched or tiled).
void drawImage(QPainter& painter, const ui::Image& image, const ui::Rect& rect);

// Draws `picture` into `target` when, under the painter's plain scale, its
// pixels are the device pixels the target covers: copied onto whole device
// pixels, which Qt blends in one pass instead of resampling. False (nothing
// drawn) otherwise.
bool drawAtDevicePixels(QPainter& painter, const QImage& picture, const QRectF& target);
// Draws `picture` pixel for pixel with its top left at the device pixel nearest `device`.
void drawOnDevicePixels(QPainter& painter, const QImage& picture, QPointF device);
// The same for the `part` of `picture`, which keeps its place.
void drawPartOnDevicePixels(QPainter& painter, const QImage& picture, QPointF device, const QRect& part);
// Fills a rounded rectangle: under a plain scale, a kept picture of it on
// whole device pixels is copied (Qt fills a rounded outline span by span,
// handing its spans to its thread pool, where a frame waits for them on a
// busy machine).
void fillRounded(QPainter& painter, const QRectF& rect, double radius, const QColor& color);
// Narrows the clip to `rect`. Under a plain scale its edges go to the nearest
// device pixels, so the clip stays a rectangle of whole pixels, which Qt
// draws through on its fast paths; a clip with partly covered edges makes it
// blend span by span (and hand tall blends to its thread pool).
void clipToRect(QPainter& painter, const QRectF& rect);

// Chrome drawn by the system above the application's windows.
void paintStatusBar(QPainter& painter, const ui::Rect& screen);
void paintKeyboard(QPainter& painter, const ui::Rect& frame);
// The banner of an address handed to another application, over the status
// bar while ui::Application::openedBanner() has one (the simulator only).
void paintOpenedBanner(QPainter& painter, const ui::Rect& screen);

// The simulated keyboard's keys, for painting and for taps on it.
struct KeyboardKey {
    enum class Kind { Character, Shift, Backspace, Space, Return, Numbers };
    Kind kind;
    std::string text; // the character typed (lower case) or the label
    ui::Rect frame;   // relative to the keyboard's top left
};
// Which plane of keys shows; the simulator switches it as keys are tapped.
struct KeyboardMode {
    bool shift = false;
    bool numbers = false;
};
KeyboardMode& keyboardMode();
// The keys shown now: the number pad for number and phone inputs, otherwise
// the plane of the mode, with the return key named by the input's return key type.
std::vector<KeyboardKey> currentKeyboardKeys(ui::Size keyboardSize);

} // namespace render::detail
