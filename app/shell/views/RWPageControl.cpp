/*
 * Keeps the page count and current page as plain values and rebuilds all the dots from them. Each
 * setter stores its value first and then calls redraw, which reads only stored state.
 */
#include "app/shell/views/RWPageControl.h"

#include "platform/ui/ImageView.h"

std::shared_ptr<RWPageControl> RWPageControl::make(const ui::Rect& frame)
{
    return std::make_shared<RWPageControl>(frame);
}

void RWPageControl::setPageNumber(int pageNumber)
{
    pageNumber_ = pageNumber;
    redraw();
}

void RWPageControl::setCurrentPage(int currentPage)
{
    currentPage_ = currentPage;
    redraw();
}

void RWPageControl::setFrame(const ui::Rect& frame)
{
    ui::View::setFrame(frame);
    redraw();
}

void RWPageControl::redraw()
{
    const auto old = subviews();
    for (const auto& dot : old)
        dot->removeFromSuperview();
    // Three dots in a 100 wide view start at (100 - 30) / 2 = 35, then 45 and 55. A row wider than
    // the view gets a negative start and spills over equally on both sides.
    const double left = (bounds().width() - kDotSize * pageNumber_) / 2;
    const double top = (bounds().height() - kDotSize) / 2;
    for (int i = 0; i < pageNumber_; ++i) {
        // A current page outside 0 to n - 1 selects no dot.
        auto dot = ui::ImageView::make(i == currentPage_ ? selectImage_ : unselectImage_);
        dot->setFrame({left + kDotSize * i, top, kDotSize, kDotSize});
        dot->setTag(i);
        addSubview(dot);
    }
}
