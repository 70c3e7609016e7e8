#pragma once

#include "platform/ui/View.h"

#include <array>
#include <memory>
#include <string_view>
#include <vector>

namespace ui {
class ImageView;
class GestureRecognizer;
} // namespace ui

struct ZTImageEntity;

class ZTHomeDetailImageViewListDelegate {
public:
    virtual ~ZTHomeDetailImageViewListDelegate() = default;
    // The tapped picture's view; its tag is the picture's place in the
    // screen's photo list.
    virtual void imageViewClick(ui::ImageView& imageView) = 0;
};

// A floor's pictures: a column of at most six full-width pictures (a GIF
// half as high as wide, with its sign at the bottom right), 2 points apart.
// The six slots are made once and reused.
class ZTHomeDetailImageViewList : public ui::View {
public:
    static constexpr std::string_view kPlaceholderImage = "teacher_work_placeholder";
    static constexpr std::string_view kGifSignImage = "zt_image_gif_sign";

    explicit ZTHomeDetailImageViewList(const ui::Rect& frame = {});
    static std::shared_ptr<ZTHomeDetailImageViewList> make(const ui::Rect& frame = {});
    const char* className() const override { return "ZTHomeDetailImageViewList"; }

    // Lays the slots out and loads their pictures.
    void setImages(std::vector<std::shared_ptr<ZTImageEntity>> images);
    // Only keeps the width for the next setImages.
    void resetWidthForList(float width) { imageWidth_ = width; }
    void setDelegate(std::weak_ptr<ZTHomeDetailImageViewListDelegate> delegate) { delegate_ = std::move(delegate); }

    float imageWidth() const { return imageWidth_; }
    const std::array<std::shared_ptr<ui::ImageView>, 6>& slots() const { return slots_; }
    // The GIF sign of a slot.
    std::shared_ptr<ui::ImageView> gifSign(std::size_t slot) const;

private:
    void clickImage(ui::GestureRecognizer& recognizer);

    std::vector<std::shared_ptr<ZTImageEntity>> images_;
    float imageWidth_;
    std::weak_ptr<ZTHomeDetailImageViewListDelegate> delegate_;
    std::array<std::shared_ptr<ui::ImageView>, 6> slots_;
};
