#pragma once

#include "platform/ui/ScrollView.h"

#include <array>
#include <map>
#include <memory>
#include <string>

// Gives the carousel its pages.
class CircleDataSource {
public:
    virtual ~CircleDataSource() = default;
    virtual int numberForViews() = 0;
    virtual std::shared_ptr<ui::View> viewAtCurrentIndex(int index) = 0;
};

// Hears of taps and of the page shown; a method left as is does not answer.
class CircleDelegate {
public:
    virtual ~CircleDelegate() = default;
    virtual void selectViewMethod(int /*index*/) {}
    virtual void scrollToIndex(int /*index*/) {}
};

// The endless banner carousel: a paging scroll view three pages wide that
// always rests on its middle page and lays the previous, current and next
// pages out again whenever a neighbour has been scrolled to. It is its own
// scroll delegate and moves only when dragged (the auto-scroll flag is only
// recorded). Neither the data source nor the delegate is kept alive.
class RWCircleScrollView : public ui::ScrollView, public ui::ScrollViewDelegate {
public:
    static std::shared_ptr<RWCircleScrollView> initWithFrame(const ui::Rect& frame);
    // Public for make_shared; use initWithFrame.
    using ui::ScrollView::ScrollView;
    const char* className() const override { return "RWCircleScrollView"; }

    // Keeps the data source and reloads.
    void setCircledatasource(std::weak_ptr<CircleDataSource> dataSource);
    void setCircledelegate(std::weak_ptr<CircleDelegate> delegate) { circledelegate_ = std::move(delegate); }
    std::shared_ptr<CircleDataSource> circledatasource() const { return circledatasource_.lock(); }
    std::shared_ptr<CircleDelegate> circledelegate() const { return circledelegate_.lock(); }

    // Reads the page count again and lays the pages out. With no pages what is
    // shown stays and nothing is reported; with fewer pages than the current
    // index the carousel starts again at page 0 and reports it.
    void reLoadData();
    void loadData();
    int curPage() const { return curPage_; }
    int totalPage() const { return totalPage_; }
    const std::array<std::shared_ptr<ui::View>, 3>& curViews() const { return curViews_; }
    // Views made for page indices (key: the index in decimal), kept across
    // reloads; used only with more than two pages.
    const std::map<std::string, std::shared_ptr<ui::View>>& cacheDic() const { return cacheDic_; }

    bool isAutoScroll() const { return isAutoScroll_; }
    void setIsAutoScroll(bool value) { isAutoScroll_ = value; }
    void endAutoScroll() { isAutoScroll_ = false; }

    // -1 gives the last page, totalPage the first; anything else stays.
    int validPageValue(int index) const;
    std::shared_ptr<ui::View> getShowViewByPage(int index);

    void scrollViewDidScroll(ui::ScrollView& scrollView) override;
    void scrollViewDidEndDecelerating(ui::ScrollView& scrollView) override;
    void touchesEnded(const ui::TouchSet& touches, const ui::Event& event) override;

private:
    std::weak_ptr<CircleDataSource> circledatasource_;
    std::weak_ptr<CircleDelegate> circledelegate_;
    int curPage_ = 0;
    int totalPage_ = 0;
    std::array<std::shared_ptr<ui::View>, 3> curViews_;
    std::map<std::string, std::shared_ptr<ui::View>> cacheDic_;
    bool isAutoScroll_ = false;
};
