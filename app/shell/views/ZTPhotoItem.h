#pragma once

#include "platform/ui/Image.h"
#include "platform/ui/View.h"

#include <memory>

namespace ui {
class Button;
class ImageView;
} // namespace ui

class ZTPhotoItemDelegate {
public:
    virtual ~ZTPhotoItemDelegate() = default;
    virtual void deleteAction(int /*index*/) {}
};

// One tile of the photo row: the 64 x 64 picture under a "取消" remove button.
class ZTPhotoItem : public ui::View {
public:
    static constexpr double kWidth = 65;
    static constexpr double kHeight = 95;

    ZTPhotoItem();
    static std::shared_ptr<ZTPhotoItem> init() { return std::make_shared<ZTPhotoItem>(); }
    const char* className() const override { return "ZTPhotoItem"; }

    const ui::Image& showImage() const { return showImage_; }
    // A picture shows with its remove button; none clears it and hides the button.
    void setShowImage(ui::Image image);
    int index() const { return index_; }
    void setIndex(int index) { index_ = index; }
    void setDelegate(std::weak_ptr<ZTPhotoItemDelegate> delegate) { delegate_ = std::move(delegate); }

    // The remove button: tells the delegate the tile's index.
    void removeAction();

    const std::shared_ptr<ui::ImageView>& imageView() const { return imageView_; }
    const std::shared_ptr<ui::Button>& removeButton() const { return removeButton_; }

private:
    ui::Image showImage_;
    int index_ = 0;
    std::weak_ptr<ZTPhotoItemDelegate> delegate_;
    std::shared_ptr<ui::ImageView> imageView_;
    std::shared_ptr<ui::Button> removeButton_;
};
