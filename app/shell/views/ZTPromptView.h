#pragma once

#include "platform/ui/View.h"

#include <memory>
#include <string_view>

namespace ui {
class ImageView;
class Label;
} // namespace ui

// The empty-list view: the picture "content.png" over the text "暂时还没有数据",
// laid out for the screen (s = the shorter side of the screen / 375).
class ZTPromptView : public ui::View {
public:
    static constexpr std::string_view kImage = "content.png";
    static constexpr std::string_view kText = "暂时还没有数据";

    ZTPromptView();
    static std::shared_ptr<ZTPromptView> initWithView();
    const char* className() const override { return "ZTPromptView"; }

    const std::shared_ptr<ui::ImageView>& imageView() const { return imageView_; }
    const std::shared_ptr<ui::Label>& label() const { return label_; }

private:
    std::shared_ptr<ui::ImageView> imageView_;
    std::shared_ptr<ui::Label> label_;
};
