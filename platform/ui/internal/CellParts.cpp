/*
 * Keeps a cell's backdrop views behind its content and sized to its bounds. The background enters
 * the cell as soon as it is set, the selection background only through show().
 */
#include "platform/ui/internal/CellParts.h"

namespace ui::detail {

void CellBackdrop::setBackground(View& cell, std::shared_ptr<View> view)
{
    if (background_)
        background_->removeFromSuperview();
    background_ = std::move(view);
    if (background_) {
        background_->setUserInteractionEnabled(false);
        cell.insertSubview(background_, 0);
    }
    cell.setNeedsLayout();
}

void CellBackdrop::setSelectedBackground(std::shared_ptr<View> view)
{
    if (selectedBackground_)
        selectedBackground_->removeFromSuperview();
    selectedBackground_ = std::move(view);
}

void CellBackdrop::show(View& cell, const std::shared_ptr<View>& view, bool shown) const
{
    if (!view)
        return;
    if (shown) {
        view->setUserInteractionEnabled(false);
        // A view already in this cell is not inserted again, so its place among the subviews
        // stays.
        if (view->superviewPointer() != &cell) {
            if (background_ && background_->superviewPointer() == &cell)
                cell.insertSubviewAbove(view, background_.get());
            else
                cell.insertSubview(view, 0);
        }
        // Set on every showing, since layout() skips a selection background that is outside the
        // cell.
        view->setFrame(cell.bounds());
    } else if (view->superviewPointer() == &cell) {
        // Reached only for this cell's own subview; one that now sits elsewhere is left there.
        view->removeFromSuperview();
    }
}

void CellBackdrop::layout(View& cell) const
{
    const Rect b = cell.bounds();
    if (background_)
        background_->setFrame(b);
    if (selectedBackground_ && selectedBackground_->superviewPointer() == &cell)
        selectedBackground_->setFrame(b);
}

} // namespace ui::detail
