/*
 * Lays out and fills one report entry: a square picture, a line with the view count and up to
 * three lines of title beside it. The constructor creates the views without frames, and
 * setTopicEntity gives them both place and content, measuring the two texts so that they sit
 * together in the middle of the item's height. The item's own frame therefore has to be set before
 * the topic is.
 */
#include "app/store/home/ZTTopicReportItem.h"

#include "app/service/entity/ZTTopicEntity.h"
#include "app/shell/categories/NSString+Size.h"
#include "app/shell/categories/UIFont+height.h"
#include "app/shell/categories/UILabel+ZTAddition.h"
#include "app/store/ZTGoodsPicture.h"
#include "app/store/home/StoreHomeMetrics.h"

#include "platform/foundation/Strings.h"
#include "platform/ui/Font.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

ZTTopicReportItem::ZTTopicReportItem(const ui::Rect& frame) : ui::View(frame)
{
    iconView_ = ui::ImageView::make();
    iconView_->setContentMode(ui::ContentMode::ScaleAspectFit);
    addSubview(iconView_);
    scanLabel_ = ZTAddition::labelWithFont(11, "a0a0a0");
    addSubview(scanLabel_);
    titleLabel_ = ZTAddition::labelWithFont(12, "3c3c3c");
    titleLabel_->setNumberOfLines(3);
    addSubview(titleLabel_);
}

void ZTTopicReportItem::setTopicEntity(std::shared_ptr<ZTTopicEntity> topic)
{
    topic_ = std::move(topic);
    // Without a topic the views keep the previous picture and texts; the stored pointer alone
    // becomes null.
    if (!topic_)
        return;
    const double W = StoreHomeMetrics::W();
    // The sizes are shares of a 360-wide layout. With W at 360, P is 70 and the picture's top is
    // (104 - 70) / 2 = 17.
    const double P = W * 70 / 360;
    iconView_->setFrame({12, (W * 104 / 360 - P) / 2, P, P});
    ZTGoodsPicture::showFirst(*iconView_, topic_->good);

    const double left = iconView_->frame().maxX() + 6;
    // Width left for the texts: 6 between picture and text, 12 at the right edge. In an item 300
    // wide with the picture ending at 82, the texts start at 88 and get 200.
    const auto F = static_cast<float>(frame().width() - iconView_->frame().maxX() - 12 - 6);
    const auto font11 = ui::Font::systemFont(11), font12 = ui::Font::systemFont(12);
    // A topic without statistics shows a count of 0.
    const std::string count = fnd::format("%d浏览", topic_->stat ? topic_->stat->view_count : 0);
    const auto C = NSStringSize::sizeWithFont(count, font11, F, static_cast<float>(font11.lineHeight()),
                                              ui::LineBreakMode::WordWrap);
    const std::string title = topic_->title.value_or("");
    // The height limit of three lines matches the label's numberOfLines, so the frame never asks
    // for more lines than the label draws.
    const auto D = NSStringSize::sizeWithFont(title, font12, F, static_cast<float>(font12.lineHeight() * 3),
                                              ui::LineBreakMode::WordWrap);
    const double r11 = UIFontHeight::repairHeightForYEdge(font11), r12 = UIFontHeight::repairHeightForYEdge(font12);
    // Half of each repair height is taken off at a label's top and bottom, and the 3-point gap
    // lies between what remains. For a height of 104, C 14, D 30 and both repairs 2, Y is 30.5:
    // the count spans 29.5 to 43.5, the title 44.5 to 74.5, leaving 30.5 above and below once 1 is
    // trimmed at each end.
    const double Y = (frame().height() - D.height - C.height - 3 + r11 + r12) / 2;
    scanLabel_->setFrame({left, Y - r11 / 2, C.width, C.height});
    scanLabel_->setText(count);
    titleLabel_->setFrame({left, scanLabel_->frame().maxY() + 3 - r11 / 2 - r12 / 2, D.width, D.height});
    titleLabel_->setText(title);
}
