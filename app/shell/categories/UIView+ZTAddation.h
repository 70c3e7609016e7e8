#pragma once

#include "platform/ui/View.h"

// Frame accessors: each setter writes back the whole frame (or centre) with
// one value changed.
namespace ZTAddation {

double left(const ui::View& view);    // origin x
double top(const ui::View& view);     // origin y
double right(const ui::View& view);   // origin x + width
double bottom(const ui::View& view);  // origin y + height
double centerX(const ui::View& view);
double centerY(const ui::View& view);
double width(const ui::View& view);
double height(const ui::View& view);

void setLeft(ui::View& view, double x);
void setTop(ui::View& view, double y);
void setRight(ui::View& view, double right);   // origin x = right - width
void setBottom(ui::View& view, double bottom); // origin y = bottom - height
void setCenterX(ui::View& view, double x);
void setCenterY(ui::View& view, double y);
void setWidth(ui::View& view, double width);   // origin kept
void setHeight(ui::View& view, double height); // origin kept

} // namespace ZTAddation
