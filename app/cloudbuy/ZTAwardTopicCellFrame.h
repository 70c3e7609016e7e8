#pragma once

// The layout of one winner's show-order topic, worked out once when the topic
// is set: the title and one line of its text, the picture strip when it has
// pictures, then the dock across the whole row.

#include "platform/ui/Geometry.h"

#include <memory>

struct ZTTopicEntity;

class ZTAwardTopicCellFrame {
public:
    static constexpr double kMargin = 6;
    static constexpr double kTitleTop = 7;
    static constexpr double kTitleFontSize = 14;
    static constexpr double kDetailFontSize = 12;
    static constexpr double kImageListGap = 8;
    static constexpr double kImageListHeight = 55;
    static constexpr double kDockHeight = 32;

    const std::shared_ptr<ZTTopicEntity>& topicEntity() const { return topicEntity_; }
    void setTopicEntity(std::shared_ptr<ZTTopicEntity> topic);

    ui::Rect titleFrame;
    ui::Rect detailFrame;
    // Zero for a topic without pictures.
    ui::Rect imageListFrame;
    ui::Rect footerDockFrame;
    float cellHeight = 0;

private:
    std::shared_ptr<ZTTopicEntity> topicEntity_;
};
