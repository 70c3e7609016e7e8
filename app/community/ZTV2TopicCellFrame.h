#pragma once

#include "app/community/ZTV2TopicImageListFrame.h"

#include "platform/ui/Geometry.h"

#include <memory>
#include <string>
#include <string_view>

struct ZTTopicEntity;

// Layout of one topic row (a rounded card: bold title, up to three lines of
// text, the thumbnail strip, the footer line), computed once when the row
// receives its topic. Card parts are in card coordinates, the card in cell
// coordinates; W is the application frame's width and the card is W - 24 wide.
class ZTV2TopicCellFrame {
public:
    static constexpr float kTitleFontSize = 17;  // bold
    static constexpr float kDetailFontSize = 14;
    static constexpr float kFooterFontSize = 10; // the footer line's height is its line height
    static constexpr int kDetailLines = 3;

    // Keeps the topic and computes every frame below.
    void setTopicEntity(std::shared_ptr<ZTTopicEntity> topic);
    const std::shared_ptr<ZTTopicEntity>& topicEntity() const { return topicEntity_; }

    // The topic's content with every "\r\n" removed (single line feeds stay).
    static std::string shownText(std::string_view content);
    // The card's width for the current screen.
    static float cardWidth();

    ui::Rect titleFrame;
    ui::Rect detailFrame;
    // Zero when the topic has no images.
    ui::Rect listFrame;
    // Made on the first layout with images; absent otherwise.
    std::shared_ptr<ZTV2TopicImageListFrame> imageListFrame;
    ui::Rect footerDockFrame;
    ui::Rect backViewFrame;
    float cellHeight = 0;

private:
    std::shared_ptr<ZTTopicEntity> topicEntity_;
};
