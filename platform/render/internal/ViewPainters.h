#pragma once

// The content of the platform's own view classes (what sits between a view's
// background and its subviews), chosen by class.

#include <cstddef>
#include <cstdint>
#include <string_view>

class QPainter;

namespace ui {
class View;
}

namespace render::detail {

void paintViewContent(QPainter& painter, ui::View& view);
// Whether paintViewContent or paintViewOverlay draw anything for the view's class.
bool paintsContent(const ui::View& view);

// A running hash of what views show: equal values, equal pixels.
class Signature {
public:
    void add(std::uint64_t value) { value_ = (value_ ^ value) * 0x100000001b3u + (value_ >> 29); }
    void add(double value);
    void add(const void* pointer) { add(static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(pointer))); }
    void add(std::string_view text);
    std::uint64_t value() const { return value_; }

private:
    std::uint64_t value_ = 0xcbf29ce484222325u;
};
// Adds what paintViewContent and paintViewOverlay draw for `view` (not a
// view that draws itself); false when that cannot be told from its state.
bool signViewContent(ui::View& view, Signature& signature);
// Puts in place the hook that drops what is kept for views that go.
void watchViewsGoing();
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
