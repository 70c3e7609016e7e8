#pragma once

#include "app/shell/views/ZTPhotoItem.h"

#include "platform/ui/Image.h"
#include "platform/ui/View.h"

#include <memory>
#include <string_view>
#include <vector>

namespace ui {
class Button;
class ScrollView;
} // namespace ui

class ZTPhotoViewDelegate {
public:
    virtual ~ZTPhotoViewDelegate() = default;
    virtual void addMoreAction() {}
};

// A row of chosen pictures, 95 points high, with an add button after them
// that asks the delegate for more; the button hides above two pictures. The
// owning screen keeps the list; the row holds it weakly and removes from it
// when a tile's "取消" is tapped.
class ZTPhotoView : public ui::View, public ZTPhotoItemDelegate {
public:
    using Images = std::vector<ui::Image>;
    static constexpr std::string_view kAddImage = "image_add";
    static constexpr double kHeight = 95;
    static constexpr double kMargin = 15;
    // From one tile to the next.
    static constexpr double kStep = 80;
    static constexpr double kAddSide = 65;

    ZTPhotoView();
    static std::shared_ptr<ZTPhotoView> init() { return std::make_shared<ZTPhotoView>(); }
    const char* className() const override { return "ZTPhotoView"; }

    std::shared_ptr<Images> showImages() const { return showImages_.lock(); }
    // Lays the row out for the list; nothing happens for none.
    void setShowImages(const std::shared_ptr<Images>& images);
    std::shared_ptr<ZTPhotoViewDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<ZTPhotoViewDelegate> delegate) { delegate_ = std::move(delegate); }

    // The add button.
    void addNewImage();
    void deleteAction(int index) override;

    const std::shared_ptr<ui::ScrollView>& scrollView() const { return scrollView_; }
    const std::shared_ptr<ui::Button>& addButton() const { return addButton_; }
    std::vector<std::shared_ptr<ZTPhotoItem>> items() const;

private:
    std::weak_ptr<Images> showImages_;
    std::weak_ptr<ZTPhotoViewDelegate> delegate_;
    std::shared_ptr<ui::ScrollView> scrollView_;
    std::shared_ptr<ui::Button> addButton_;
};
