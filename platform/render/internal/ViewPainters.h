#pragma once

// The content of the platform's own view classes (what sits between a view's
// background and its subviews), chosen by class.

#include <cstddef>

class QPainter;

namespace ui {
class View;
}

namespace render::detail {

void paintViewContent(QPainter& painter, ui::View& view);
// What goes over a view's subviews (a scroll view's indicators).
void paintViewOverlay(QPainter& painter, ui::View& view);

// Labels' laid-out text and its pictures at the device's pixels are kept
// between frames while the label lives, up to this many bytes in all (some
// screens' worth of text at scale 3), the least recently drawn going first.
inline constexpr std::size_t kMaxKeptLabelTextBytes = std::size_t{24} << 20;
struct KeptLabelTexts {
    std::size_t entries = 0; // a label's text and its shadow's count apart
    std::size_t bytes = 0;
};
KeptLabelTexts keptLabelTexts();

} // namespace render::detail
