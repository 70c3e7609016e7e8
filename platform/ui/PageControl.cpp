/*
 * Keeps a page index within the page count and turns a finished tap into a step of one page. The
 * setters clamp and redraw without sending an action, while touchesEnded sends value-changed when
 * the index really moved. dotRect gives the midpoint a tap is compared with.
 */
#include "platform/ui/PageControl.h"

#include "platform/ui/Event.h"

#include <algorithm>

namespace ui {

std::shared_ptr<PageControl> PageControl::make(const Rect& frame) { return std::make_shared<PageControl>(frame); }

void PageControl::setNumberOfPages(int n)
{
    pages_ = std::max(0, n);
    // With no pages the upper bound stays 0, so clamp gets a valid range and the index rests at 0.
    current_ = std::clamp(current_, 0, std::max(0, pages_ - 1));
    setNeedsDisplay();
}

void PageControl::setCurrentPage(int page)
{
    current_ = std::clamp(page, 0, std::max(0, pages_ - 1));
    setNeedsDisplay();
}

Size PageControl::sizeForNumberOfPages(int pages)
{
    if (pages <= 0)
        return {0, 37};
    // Gaps lie between dots only: 3 pages give 3 * 7 + 2 * 9 = 39.
    return {pages * kDotSize + (pages - 1) * kDotSpacing, 37};
}

Rect PageControl::dotRect(int index) const
{
    Size all = sizeForNumberOfPages(pages_);
    double x0 = bounds().x() + (bounds().width() - all.width) / 2;
    return {x0 + index * (kDotSize + kDotSpacing), bounds().y() + (bounds().height() - kDotSize) / 2, kDotSize,
            kDotSize};
}

void PageControl::touchesEnded(const TouchSet& touches, const Event& event)
{
    int before = current_;
    if (!touches.empty() && pages_ > 0) {
        Point p = touches.front()->locationInView(this);
        if (bounds().contains(p)) {
            double mid = dotRect(current_).midX();
            if (p.x < mid && current_ > 0)
                --current_;
            else if (p.x > mid && current_ < pages_ - 1)
                ++current_;
        }
    }
    Control::touchesEnded(touches, event);
    if (current_ != before) {
        setNeedsDisplay();
        sendActions(ControlEvent::ValueChanged);
    }
}

} // namespace ui
