#pragma once

// The picture row of an experience report: at most three rounded squares,
// from the topic's pictures or from a list it is given, whichever came last.

#include "platform/ui/View.h"

#include <memory>
#include <string_view>
#include <vector>

namespace ui {
class ImageView;
}

struct ZTImageEntity;
struct ZTTopicEntity;

class ZTGoodsTopicImageList : public ui::View {
public:
    static constexpr std::string_view kPlaceholder = "teacher_work_placeholder";
    static constexpr std::size_t kMaxPictures = 3;
    static constexpr double kCornerRadius = 3;

    using ui::View::View;
    static std::shared_ptr<ZTGoodsTopicImageList> make(const ui::Rect& frame = {});
    const char* className() const override { return "ZTGoodsTopicImageList"; }

    // Shows the topic's pictures; the topic is not kept alive.
    void setTopicEntity(const std::shared_ptr<ZTTopicEntity>& topic);
    std::shared_ptr<ZTTopicEntity> topicEntity() const { return topicEntity_.lock(); }
    // Keeps the list and shows it.
    void setImages(std::vector<std::shared_ptr<ZTImageEntity>> images);
    const std::vector<std::shared_ptr<ZTImageEntity>>& images() const { return images_; }

    // The picture views shown now, left to right.
    const std::vector<std::shared_ptr<ui::ImageView>>& imageViews() const { return imageViews_; }

private:
    void createImages(const std::vector<std::shared_ptr<ZTImageEntity>>& pictures);

    std::weak_ptr<ZTTopicEntity> topicEntity_;
    std::vector<std::shared_ptr<ZTImageEntity>> images_;
    std::vector<std::shared_ptr<ui::ImageView>> imageViews_;
};
