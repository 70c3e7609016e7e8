#pragma once

// The layout of one experience-report row, worked out once when the topic is
// set: the title, one line of its text, up to three pictures, then the
// author, the age of the last post and the counters on one line.

#include "platform/ui/Geometry.h"

#include <memory>

struct ZTTopicEntity;

class ZTGoodsTopicCellFrame {
public:
    const std::shared_ptr<ZTTopicEntity>& topicEntity() const { return topicEntity_; }
    void setTopicEntity(std::shared_ptr<ZTTopicEntity> topic);

    ui::Rect titleLabelFrame;
    ui::Rect detailLabelFrame;
    // Zero for a topic without pictures.
    ui::Rect imageListViewFrame;
    ui::Rect nameLabelFrame;
    ui::Rect dateLabelFrame;
    ui::Rect statViewFrame;
    float cellHeight = 0;

private:
    std::shared_ptr<ZTTopicEntity> topicEntity_;
};
