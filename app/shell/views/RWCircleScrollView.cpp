/*
 * Scrolls endlessly through the pages with only three of them laid out. reLoadData reads the page
 * count, and loadData places the previous, current and next page side by side and returns the
 * offset to the middle. When scrollViewDidScroll sees that a neighbour has been reached, it steps
 * curPage_ and calls loadData again. curPage_ has to stay below totalPage_, which reLoadData and
 * validPageValue see to.
 */
#include "app/shell/views/RWCircleScrollView.h"

#include "platform/ui/Event.h"

#include <cmath>

std::shared_ptr<RWCircleScrollView> RWCircleScrollView::initWithFrame(const ui::Rect& frame)
{
    auto view = std::make_shared<RWCircleScrollView>(frame);
    view->setPagingEnabled(true);
    view->setShowsHorizontalScrollIndicator(false);
    view->setContentSize({frame.width() * 3, frame.height()});
    view->setContentOffset({frame.width(), 0});
    // Needs a shared pointer to the finished view, which the constructor could not provide.
    view->setDelegate(std::static_pointer_cast<ui::ScrollViewDelegate>(view));
    return view;
}

void RWCircleScrollView::setCircledatasource(std::weak_ptr<CircleDataSource> dataSource)
{
    circledatasource_ = std::move(dataSource);
    reLoadData();
}

void RWCircleScrollView::reLoadData()
{
    auto dataSource = circledatasource_.lock();
    if (!dataSource)
        return;
    totalPage_ = dataSource->numberForViews();
    if (totalPage_ <= 0)
        return;
    // The data source is never asked past its end: a shorter list starts over.
    const bool outOfRange = curPage_ >= totalPage_;
    if (outOfRange)
        curPage_ = 0;
    loadData();
    if (outOfRange)
        if (auto delegate = circledelegate_.lock())
            delegate->scrollToIndex(curPage_);
}

// Wraps a single step only: with 5 pages, -1 becomes 4 and 5 becomes 0. With one page both
// neighbours are page 0.
int RWCircleScrollView::validPageValue(int index) const
{
    if (index == -1)
        return totalPage_ - 1;
    if (index == totalPage_)
        return 0;
    return index;
}

std::shared_ptr<ui::View> RWCircleScrollView::getShowViewByPage(int index)
{
    auto dataSource = circledatasource_.lock();
    const std::string key = std::to_string(index);
    // With two pages the previous and the next are the same index, and with one all three are. A
    // view has one superview, so a cached one could not fill several places; the data source is
    // asked for each place instead.
    if (totalPage_ > 2)
        if (auto it = cacheDic_.find(key); it != cacheDic_.end())
            return it->second;
    std::shared_ptr<ui::View> view = dataSource ? dataSource->viewAtCurrentIndex(index) : nullptr;
    // An empty view replaces a null one, so loadData can use every place without a check.
    if (!view)
        view = ui::View::make();
    if (totalPage_ > 2)
        cacheDic_[key] = view;
    return view;
}

void RWCircleScrollView::loadData()
{
    if (totalPage_ <= 0)
        return;
    // Removal changes the subview list, so the loop runs over a copy. Every subview goes,
    // including any that was not a page.
    const auto old = subviews();
    for (const auto& view : old)
        view->removeFromSuperview();

    curViews_ = {getShowViewByPage(validPageValue(curPage_ - 1)), getShowViewByPage(curPage_),
                 getShowViewByPage(validPageValue(curPage_ + 1))};
    const ui::Size size = frame().size;
    for (std::size_t i = 0; i < curViews_.size(); ++i) {
        auto& view = curViews_[i];
        const ui::Size own = view->frame().size;
        // A view without a width fills the frame; one with a width keeps its size. In a 320 wide
        // frame, full-width pages land at x = 0, 320 and 640.
        ui::Rect rect = own.width == 0 ? ui::Rect{0, 0, size.width, size.height} : ui::Rect{{0, 0}, own};
        rect.origin.x = rect.width() * static_cast<double>(i);
        view->setFrame(rect);
        addSubview(view);
    }
    // At this offset neither test in scrollViewDidScroll holds, so the move itself turns no page.
    setContentOffset({size.width, 0});
}

void RWCircleScrollView::scrollViewDidScroll(ui::ScrollView&)
{
    const double width = frame().width();
    // Laid out with no width, every offset would read as a neighbour's.
    if (totalPage_ > 0 && std::floor(width) >= 1) {
        const int x = static_cast<int>(contentOffset().x);
        // The offset is cut to a whole number, so the width is too. At a width of 320.4 the next
        // page rests at 640.8, read as 640; that reaches 2 * 320 but would fall short of 640.8.
        const bool next = x >= 2 * std::floor(width);
        const bool previous = x < 1;
        if (next) {
            curPage_ = validPageValue(curPage_ + 1);
            loadData();
        }
        if (previous) {
            curPage_ = validPageValue(curPage_ - 1);
            loadData();
        }
        // Back on the middle page: a glide still heading for the neighbour's
        // old place would carry the carousel a page further.
        if ((next || previous) && isDecelerating())
            stopScrolling();
    }
    // Runs for every scroll callback, so the delegate hears the same index many times during one
    // drag.
    if (auto delegate = circledelegate_.lock())
        delegate->scrollToIndex(curPage_);
}

void RWCircleScrollView::scrollViewDidEndDecelerating(ui::ScrollView&)
{
    const double width = frame().width();
    const double x = static_cast<int>(contentOffset().x);
    // Past the halfway point it glides on to the next page, otherwise back to the middle: at a
    // width of 320, x = 500 goes to 640 and x = 400 to 320. Arriving at 640 makes
    // scrollViewDidScroll turn the page.
    setContentOffset({x > 1.5 * width ? 2 * width : width, 0}, true);
}

void RWCircleScrollView::touchesEnded(const ui::TouchSet& touches, const ui::Event& event)
{
    // A single tap ends here when there is a delegate; other touches, or a tap with no delegate,
    // go on to the scroll view.
    if (!touches.empty() && touches.front()->tapCount() == 1)
        if (auto delegate = circledelegate_.lock()) {
            delegate->selectViewMethod(curPage_);
            return;
        }
    ui::ScrollView::touchesEnded(touches, event);
}
