#pragma once

#include "app/community/detail/ZTDetailRowFrame.h"

#include "platform/ui/Geometry.h"

#include <memory>

struct ZTTopicEntity;

// Layout of the topic detail's header row: the title in bold 20 and, on the
// member's own topic, the delete button with a line under it. W is the width
// of the application frame.
class ZTDetailHeaderCellFrame : public ZTDetailRowFrame {
public:
    static constexpr double kTitleFontSize = 20; // bold

    // Keeps the topic and computes the frames and the height.
    void setTopicEntity(std::shared_ptr<ZTTopicEntity> topic);
    const std::shared_ptr<ZTTopicEntity>& topicEntity() const { return topicEntity_; }

    ui::Rect titleFrame;
    // Zero unless the member created the topic.
    ui::Rect deleteFrame;
    ui::Rect lineFrame;

private:
    std::shared_ptr<ZTTopicEntity> topicEntity_;
};
