#pragma once

#include "platform/ui/Image.h"
#include "platform/ui/View.h"

#include <memory>

namespace ui {
class ImageView;
}

// A bar drawn with two images: the background over the whole width, the fill
// over progress x the width, both as high as the fill image. Images set after
// the last setProgress show at the next one.
class ZTProgressView : public ui::View {
public:
    ZTProgressView();
    explicit ZTProgressView(const ui::Rect& frame);
    const char* className() const override { return "ZTProgressView"; }

    const ui::Image& bgImage() const { return bgImage_; }
    void setBgImage(ui::Image image) { bgImage_ = std::move(image); }
    const ui::Image& selectedImage() const { return selectedImage_; }
    void setSelectedImage(ui::Image image) { selectedImage_ = std::move(image); }
    float progress() const { return progress_; }
    void setProgress(float progress);

    const std::shared_ptr<ui::ImageView>& backgroundView() const { return bgView_; }
    const std::shared_ptr<ui::ImageView>& fillView() const { return fillView_; }

private:
    ui::Image bgImage_;
    ui::Image selectedImage_;
    float progress_ = 0;
    std::shared_ptr<ui::ImageView> bgView_;
    std::shared_ptr<ui::ImageView> fillView_;
};
