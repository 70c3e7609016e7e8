#pragma once

#include "platform/ui/Control.h"

#include <optional>

namespace ui {

// Page dots. A tap left or right of the current dot moves one page that way
// and sends value-changed.
class PageControl : public Control {
public:
    using Control::Control;
    static std::shared_ptr<PageControl> make(const Rect& frame = {});
    const char* className() const override { return "PageControl"; }

    int numberOfPages() const { return pages_; }
    void setNumberOfPages(int n);
    int currentPage() const { return current_; }
    void setCurrentPage(int page);
    bool hidesForSinglePage() const { return hidesForSinglePage_; }
    void setHidesForSinglePage(bool v) { hidesForSinglePage_ = v; }
    std::optional<Color> pageIndicatorTintColor() const { return dotTint_; }
    void setPageIndicatorTintColor(std::optional<Color> c) { dotTint_ = c; }
    std::optional<Color> currentPageIndicatorTintColor() const { return currentTint_; }
    void setCurrentPageIndicatorTintColor(std::optional<Color> c) { currentTint_ = c; }

    // Dots of 7 points, 9 apart; 37 high.
    static Size sizeForNumberOfPages(int pages);
    Size sizeThatFits(Size) const override { return sizeForNumberOfPages(pages_); }
    // Where dot `index` is drawn, in bounds coordinates.
    Rect dotRect(int index) const;
    bool shouldShowDots() const { return pages_ > 1 || (pages_ == 1 && !hidesForSinglePage_); }

    void touchesEnded(const TouchSet& touches, const Event& event) override;
    bool blocksGestureRecognizer(const GestureRecognizer& r) const override { return isSingleTap(r); }

    static constexpr double kDotSize = 7;
    static constexpr double kDotSpacing = 9;

private:
    int pages_ = 0;
    int current_ = 0;
    bool hidesForSinglePage_ = false;
    std::optional<Color> dotTint_;
    std::optional<Color> currentTint_;
};

} // namespace ui
