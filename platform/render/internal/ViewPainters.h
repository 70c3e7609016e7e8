#pragma once

// The content of the platform's own view classes (what sits between a view's
// background and its subviews), chosen by class.

class QPainter;

namespace ui {
class View;
}

namespace render::detail {

void paintViewContent(QPainter& painter, ui::View& view);
// What goes over a view's subviews (a scroll view's indicators).
void paintViewOverlay(QPainter& painter, ui::View& view);

} // namespace render::detail
