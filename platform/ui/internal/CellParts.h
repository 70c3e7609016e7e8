#pragma once

// Parts that table and collection cells share: their background views and
// the way their touches reach the list that shows them. For platform/ui itself.

#include "platform/ui/Event.h"
#include "platform/ui/View.h"

#include <memory>

namespace ui::detail {

// The background at the back of a cell and a selection background that is
// shown just above it while the cell is highlighted or selected.
class CellBackdrop {
public:
    const std::shared_ptr<View>& background() const { return background_; }
    const std::shared_ptr<View>& selectedBackground() const { return selectedBackground_; }
    void setBackground(View& cell, std::shared_ptr<View> view);
    // The cell shows the new one again by its own rule (see show).
    void setSelectedBackground(std::shared_ptr<View> view);
    // Puts `view` just above the background while `shown`, takes it out otherwise.
    void show(View& cell, const std::shared_ptr<View>& view, bool shown) const;
    // Both fill the cell.
    void layout(View& cell) const;

private:
    std::shared_ptr<View> background_;
    std::shared_ptr<View> selectedBackground_;
};

// The nearest enclosing view of type Owner.
template <class Owner>
std::shared_ptr<Owner> enclosingView(const View& view)
{
    for (View* v = view.superviewPointer(); v; v = v->superviewPointer())
        if (auto* owner = dynamic_cast<Owner*>(v))
            return owner->template sharedAs<Owner>();
    return nullptr;
}

// A cell's touches go to the list that shows it; a touch that ends outside
// the cell is no tap.
template <class Owner, class Cell>
void routeTouchBegan(Cell& cell)
{
    if (auto owner = enclosingView<Owner>(cell))
        owner->cellTouchBegan(cell);
}

template <class Owner, class Cell>
void routeTouchEnded(Cell& cell, const TouchSet& touches)
{
    auto owner = enclosingView<Owner>(cell);
    if (!owner)
        return;
    if (!touches.empty() && cell.pointInside(touches.front()->locationInView(&cell), nullptr))
        owner->cellTapped(cell);
    else
        owner->cellTouchCancelled(cell);
}

template <class Owner, class Cell>
void routeTouchCancelled(Cell& cell)
{
    if (auto owner = enclosingView<Owner>(cell))
        owner->cellTouchCancelled(cell);
}

} // namespace ui::detail
