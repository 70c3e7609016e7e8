/*
 * Computes the header row's frames and height in one pass when the topic is set. The order
 * matters: the title is placed from the line's bottom edge, and the height from the title's.
 */
#include "app/community/detail/ZTDetailHeaderCellFrame.h"

#include "app/service/entity/ZTTopicEntity.h"
#include "app/shell/categories/NSString+Qen.h"
#include "app/shell/categories/UIFont+height.h"

#include "platform/ui/Font.h"
#include "platform/ui/Screen.h"

#include <limits>

void ZTDetailHeaderCellFrame::setTopicEntity(std::shared_ptr<ZTTopicEntity> topic)
{
    topicEntity_ = std::move(topic);
    const double w = ui::Screen::main().applicationFrame().width();
    // Reset first, so that a layout reused for another member's topic keeps no delete area, and
    // the title moves up.
    lineFrame = {};
    deleteFrame = {};
    if (topicEntity_ && topicEntity_->isMeCreateTopic()) {
        deleteFrame = {(w - 60) * 0.5, 10, 60, 20};
        lineFrame = {0, 39, w, 1};
    }
    const ui::Font font = ui::Font::boldSystemFont(kTitleFontSize);
    const double r = UIFontHeight::repairHeightForYEdge(font);
    const std::string title = topicEntity_ ? topicEntity_->title.value_or("") : std::string();
    // Measured without a line limit, though the label shows two lines at most.
    const ui::Size t = NSStringQen::stringSizeWithFont(title, font, w - 24, std::numeric_limits<float>::max(),
                                                       ui::LineBreakMode::WordWrap);
    // The line's bottom is 40 on the member's own topic and 0 otherwise. With r = 4, the title
    // starts at 60 or at 20.
    titleFrame = {12, lineFrame.maxY() + 24 - r, w - 24, t.height};
    // Continuing with a title 24 high that starts at 60: 84 + 24 - 4 - 12 gives a row of 92.
    cellHeight = titleFrame.maxY() + 24 - r - 12;
}
