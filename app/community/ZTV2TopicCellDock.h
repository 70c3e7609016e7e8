#pragma once

#include "platform/ui/View.h"

#include <memory>
#include <string_view>

namespace ui {
class Label;
}

class ZTV2TopicStatView;
struct ZTTopicEntity;

// The footer line of a topic card: the author's nickname, the age of the
// latest reply and the counters, ending 9 points inside the card.
class ZTV2TopicCellDock : public ui::View {
public:
    static constexpr float kFontSize = 12;
    static constexpr std::string_view kTextColor = "#a0a0a0";

    ZTV2TopicCellDock();
    explicit ZTV2TopicCellDock(const ui::Rect& frame);
    static std::shared_ptr<ZTV2TopicCellDock> make(const ui::Rect& frame = {});
    const char* className() const override { return "ZTV2TopicCellDock"; }

    // Reads the topic afresh (counters changed since show).
    void setTopicEntity(const std::shared_ptr<ZTTopicEntity>& topic);
    std::shared_ptr<ZTTopicEntity> topicEntity() const { return topicEntity_.lock(); }

    const std::shared_ptr<ui::Label>& nameLabel() const { return nameLabel_; }
    const std::shared_ptr<ui::Label>& dateLabel() const { return dateLabel_; }
    const std::shared_ptr<ZTV2TopicStatView>& statView() const { return statView_; }

private:
    std::shared_ptr<ui::Label> nameLabel_;
    std::shared_ptr<ui::Label> dateLabel_;
    std::shared_ptr<ZTV2TopicStatView> statView_;
    std::weak_ptr<ZTTopicEntity> topicEntity_;
};
