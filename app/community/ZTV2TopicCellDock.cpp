/*
 * Lays out a topic card's footer: nickname and age run from the left, the counters are aligned to
 * the right. The views are made once, and setTopicEntity measures the new texts and moves the
 * views each time. The order inside it matters, since the age is placed from the nickname's frame.
 */
#include "app/community/ZTV2TopicCellDock.h"

#include "app/community/ZTV2TopicCellFrame.h"
#include "app/community/ZTV2TopicStatView.h"
#include "app/service/entity/ZTTopicEntity.h"
#include "app/shell/categories/NSDate+Qen.h"
#include "app/shell/categories/NSString+Qen.h"
#include "app/shell/categories/UIColor+RWColor.h"

#include "platform/ui/Font.h"
#include "platform/ui/Label.h"

#include <string>

namespace {

// Labels, text measuring and the counters' height all use this font, so measured sizes match what
// is drawn.
ui::Font dockFont() { return ui::Font::systemFont(ZTV2TopicCellDock::kFontSize); }

// One line in the dock's font, as wide as it needs.
ui::Size lineSize(const std::string& text)
{
    return NSStringQen::lineSizeWithFont(text, dockFont());
}

} // namespace

ZTV2TopicCellDock::ZTV2TopicCellDock() : ZTV2TopicCellDock(ui::Rect{}) {}

ZTV2TopicCellDock::ZTV2TopicCellDock(const ui::Rect& frame) : ui::View(frame)
{
    const ui::Color color = RWColor::colorWithHex(kTextColor, 1);
    // Loops over the addresses of the members, so each new label is stored in its own field.
    for (auto* label : {&nameLabel_, &dateLabel_}) {
        *label = ui::Label::make();
        (*label)->setFont(dockFont());
        (*label)->setTextColor(color);
        addSubview(*label);
    }
    statView_ = ZTV2TopicStatView::make();
    addSubview(statView_);
}

std::shared_ptr<ZTV2TopicCellDock> ZTV2TopicCellDock::make(const ui::Rect& frame)
{
    return std::make_shared<ZTV2TopicCellDock>(frame);
}

void ZTV2TopicCellDock::setTopicEntity(const std::shared_ptr<ZTTopicEntity>& topic)
{
    topicEntity_ = topic;
    // Stands in for a null topic, so the code below runs unchanged and the previous topic's texts
    // are replaced.
    static const ZTTopicEntity none;
    const ZTTopicEntity& t = topic ? *topic : none;

    const std::string nick = t.creator && t.creator->nick ? *t.creator->nick : std::string();
    nameLabel_->setText(nick);
    nameLabel_->setFrame({{9, 0}, lineSize(nick)});

    const std::string age = NSDateQen::ageOfServerTime(t.latest_post_time);
    dateLabel_->setText(age);
    // Starts 5 points after the nickname: a name 40 wide spans 9 to 49, and the age begins at 54.
    dateLabel_->setFrame({{nameLabel_->frame().maxX() + 5, 0}, lineSize(age)});

    const float width = ZTV2TopicStatView::contentWidth(t);
    // The position is worked back from the card's right edge. On a screen 360 wide the card is
    // 336, so counters 100 wide start at 227 and end at 327, 9 points inside.
    statView_->setFrame({ZTV2TopicCellFrame::cardWidth() - 9.0f - width, 0, width,
                         static_cast<float>(dockFont().lineHeight())});
    statView_->setTopicEntity(topic);
}
