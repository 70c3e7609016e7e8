#pragma once

#include "platform/ui/Geometry.h"

#include <memory>
#include <vector>

struct ZTImageEntity;
struct ZTTopicEntity;

// Layout of the thumbnail strip of a topic row: up to three squares of side
// S = (W - 72) / 3 with 12-point margins and gaps, W the application frame's width.
class ZTV2TopicImageListFrame {
public:
    // S + 24 for a topic with at least one image, 0 otherwise.
    static float contentHeight(const ZTTopicEntity& topic);
    // The side of a thumbnail for the current screen.
    static float itemSide();

    // Keeps the images (the topic owns them) and lays out the first three;
    // an empty list leaves the item frames as they were.
    void setShowImages(const std::vector<std::shared_ptr<ZTImageEntity>>& images);
    std::vector<std::shared_ptr<ZTImageEntity>> showImages() const;

    ui::Rect firstItemFrame;
    ui::Rect secondItemFrame;
    ui::Rect thirdItemFrame;
    float listHeight = 0;

private:
    std::vector<std::weak_ptr<ZTImageEntity>> showImages_;
};
