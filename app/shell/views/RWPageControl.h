#pragma once

#include "platform/ui/Image.h"
#include "platform/ui/View.h"

#include <memory>

// Page dots drawn with two images: 10 x 10 image views tagged 0 to n - 1,
// side by side with no gap, the row centred. The number, the current page
// and the frame redraw the dots; the images show at the next redraw, so
// callers set them before the number of pages.
class RWPageControl : public ui::View {
public:
    static constexpr double kDotSize = 10;

    using ui::View::View;
    static std::shared_ptr<RWPageControl> make(const ui::Rect& frame = {});
    const char* className() const override { return "RWPageControl"; }

    int pageNumber() const { return pageNumber_; }
    void setPageNumber(int pageNumber);
    int currentPage() const { return currentPage_; }
    void setCurrentPage(int currentPage);
    void setFrame(const ui::Rect& frame) override;
    const ui::Image& selectImage() const { return selectImage_; }
    void setSelectImage(ui::Image image) { selectImage_ = std::move(image); }
    const ui::Image& unselectImage() const { return unselectImage_; }
    void setUnselectImage(ui::Image image) { unselectImage_ = std::move(image); }

private:
    void redraw();

    int pageNumber_ = 0;
    int currentPage_ = 0;
    ui::Image selectImage_;
    ui::Image unselectImage_;
};
