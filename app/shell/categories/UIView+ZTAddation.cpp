/*
 * Reads and moves single edges, sizes and centres of a view. Each setter copies the current frame
 * or centre, changes one value and writes the whole back, so the result depends on what earlier
 * setters left. When both a size and a right or bottom edge are wanted, set the size first.
 */
#include "app/shell/categories/UIView+ZTAddation.h"

namespace ZTAddation {

double left(const ui::View& view) { return view.frame().origin.x; }
double top(const ui::View& view) { return view.frame().origin.y; }
double right(const ui::View& view) { return view.frame().origin.x + view.frame().size.width; }
double bottom(const ui::View& view) { return view.frame().origin.y + view.frame().size.height; }
double centerX(const ui::View& view) { return view.center().x; }
double centerY(const ui::View& view) { return view.center().y; }
double width(const ui::View& view) { return view.frame().size.width; }
double height(const ui::View& view) { return view.frame().size.height; }

void setLeft(ui::View& view, double x)
{
    ui::Rect f = view.frame();
    f.origin.x = x;
    view.setFrame(f);
}

void setTop(ui::View& view, double y)
{
    ui::Rect f = view.frame();
    f.origin.y = y;
    view.setFrame(f);
}

void setRight(ui::View& view, double right)
{
    ui::Rect f = view.frame();
    // The width stays and the view moves: with width 50, a right edge of 100 gives x = 50.
    f.origin.x = right - f.size.width;
    view.setFrame(f);
}

void setBottom(ui::View& view, double bottom)
{
    ui::Rect f = view.frame();
    f.origin.y = bottom - f.size.height;
    view.setFrame(f);
}

void setCenterX(ui::View& view, double x)
{
    ui::Point c = view.center();
    c.x = x;
    view.setCenter(c);
}

void setCenterY(ui::View& view, double y)
{
    ui::Point c = view.center();
    c.y = y;
    view.setCenter(c);
}

void setWidth(ui::View& view, double width)
{
    ui::Rect f = view.frame();
    // The left edge stays, so the right edge moves; a right edge set earlier no longer holds.
    f.size.width = width;
    view.setFrame(f);
}

void setHeight(ui::View& view, double height)
{
    ui::Rect f = view.frame();
    f.size.height = height;
    view.setFrame(f);
}

} // namespace ZTAddation
