#pragma once

#include "platform/ui/Geometry.h"

#include <memory>

struct ZTBaseGroupEntity;
struct ZTTopicEntity;

// Layout of the classic topic row (whole bold title, picture area, up to three
// lines of text, the dock), computed once when the row receives its topic.
// Rectangles are in cell coordinates; W is the application frame's width.
class ZTBaseCellFrame {
public:
    static constexpr double kTitleFontSize = 18; // bold
    static constexpr double kDetailFontSize = 15;
    static constexpr int kDetailLines = 3;
    static constexpr double kDockHeight = 20;

    // Keeps the topic and computes every rectangle below.
    void setTopicEntity(std::shared_ptr<ZTTopicEntity> topic);
    const std::shared_ptr<ZTTopicEntity>& topicEntity() const { return topicEntity_; }

    // Handed to the dock.
    void setGroupEntity(std::shared_ptr<ZTBaseGroupEntity> group) { groupEntity_ = std::move(group); }
    const std::shared_ptr<ZTBaseGroupEntity>& groupEntity() const { return groupEntity_; }
    // Extra space above the title; takes effect at the next setTopicEntity.
    void setInitHeight(double height) { initHeight_ = height; }
    double initHeight() const { return initHeight_; }

    // The picture area's height: the screen's shorter side x 120 / 375.
    static double pictureHeight();
    // The row's width, W - 14.
    static double rowWidth();

    ui::Rect titleLbFrame;
    // Zero when the topic has no images.
    ui::Rect imageViewListFrame;
    ui::Rect detailsLbFrame;
    ui::Rect homeDockFrame;
    double cellHeight = 0;

private:
    std::shared_ptr<ZTTopicEntity> topicEntity_;
    std::shared_ptr<ZTBaseGroupEntity> groupEntity_;
    double initHeight_ = 0;
};
