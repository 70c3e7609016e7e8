#pragma once

#include "platform/ui/View.h"

#include <memory>

struct ZTTopicEntity;
namespace ui {
class ImageView;
class Label;
} // namespace ui

// One recommended report: the goods' picture at the left, and beside it how
// often the report was read above its title.
class ZTTopicReportItem : public ui::View {
public:
    explicit ZTTopicReportItem(const ui::Rect& frame = {});
    const char* className() const override { return "ZTTopicReportItem"; }

    // Keeps the topic; lays out and fills the views for a topic, leaves them
    // as they were for none.
    void setTopicEntity(std::shared_ptr<ZTTopicEntity> topic);
    const std::shared_ptr<ZTTopicEntity>& topicEntity() const { return topic_; }

    const std::shared_ptr<ui::ImageView>& iconView() const { return iconView_; }
    const std::shared_ptr<ui::Label>& scanLabel() const { return scanLabel_; }
    const std::shared_ptr<ui::Label>& titleLabel() const { return titleLabel_; }

private:
    std::shared_ptr<ZTTopicEntity> topic_;
    std::shared_ptr<ui::ImageView> iconView_;
    std::shared_ptr<ui::Label> scanLabel_;
    std::shared_ptr<ui::Label> titleLabel_;
};
