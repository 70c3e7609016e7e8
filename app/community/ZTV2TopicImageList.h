#pragma once

#include "platform/ui/View.h"

#include <array>
#include <memory>
#include <string_view>

namespace ui {
class ImageView;
}

class ZTV2TopicImageListFrame;

// The thumbnail strip of a topic card: three rounded, clipped, aspect-filled
// image views placed by the strip's layout; a view with no picture gets a
// zero rectangle and drops a load still under way for an earlier topic.
class ZTV2TopicImageList : public ui::View {
public:
    static constexpr double kCornerRadius = 3;
    static constexpr std::string_view kPlaceholder = "teacher_work_placeholder";

    ZTV2TopicImageList();
    explicit ZTV2TopicImageList(const ui::Rect& frame);
    static std::shared_ptr<ZTV2TopicImageList> make(const ui::Rect& frame = {});
    const char* className() const override { return "ZTV2TopicImageList"; }

    void setListFrame(std::shared_ptr<ZTV2TopicImageListFrame> listFrame);
    const std::shared_ptr<ZTV2TopicImageListFrame>& listFrame() const { return listFrame_; }

    const std::shared_ptr<ui::ImageView>& firstView() const { return views_[0]; }
    const std::shared_ptr<ui::ImageView>& secondView() const { return views_[1]; }
    const std::shared_ptr<ui::ImageView>& thirdView() const { return views_[2]; }

private:
    std::array<std::shared_ptr<ui::ImageView>, 3> views_;
    std::shared_ptr<ZTV2TopicImageListFrame> listFrame_;
};
