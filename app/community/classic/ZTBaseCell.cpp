/*
 * The constructor builds the subviews and their fixed looks once, and setCellFrame fills them each
 * time the row is given a topic. Positions and fonts come from ZTBaseCellFrame, so measuring and
 * drawing share one set of numbers. Each part is written on every call, even with empty content,
 * because a reused row would otherwise show the topic before.
 */
#include "app/community/classic/ZTBaseCell.h"

#include "app/community/ZTV2TopicCellFrame.h"
#include "app/community/classic/ZTBaseCellFrame.h"
#include "app/community/classic/ZTHomeDockView.h"
#include "app/community/classic/ZTImageViewList.h"
#include "app/service/entity/ZTTopicEntity.h"
#include "app/shell/categories/UIImage+Qen.h"
#include "app/shell/kit/ZTCommonMethod.h"

#include "platform/ui/Font.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Text.h"

ZTBaseCell::ZTBaseCell(ui::TableViewCellStyle style, std::string reuseIdentifier)
    : ui::TableViewCell(style, std::move(reuseIdentifier))
{
    backView_ = ui::ImageView::make();
    backView_->setImage(UIImageQen::resizeImaged(kBackgroundImage));
    setBackgroundView(backView_);
    selectedView_ = ui::ImageView::make();
    selectedView_->setImage(UIImageQen::resizeImaged(kSelectedBackgroundImage));
    setSelectedBackgroundView(selectedView_);
    setBackgroundColor(ui::Color::clear());

    const bool night = ZTCommonMethod::isNight();
    titleLb_ = ui::Label::make();
    // The font sizes and line limit belong to the layout class; change them there, so that the
    // frames it supplies still fit the text.
    titleLb_->setFont(ui::Font::boldSystemFont(ZTBaseCellFrame::kTitleFontSize));
    titleLb_->setNumberOfLines(0);
    titleLb_->setTextColor(night ? ui::Color::rgb(128, 128, 128) : ui::Color::rgb(51, 51, 51));
    contentView()->addSubview(titleLb_);

    imageViewList_ = ZTImageViewList::make();
    imageViewList_->setBackgroundColor(ui::Color::clear());
    contentView()->addSubview(imageViewList_);

    detailsLb_ = ui::Label::make();
    detailsLb_->setFont(ui::Font::systemFont(ZTBaseCellFrame::kDetailFontSize));
    detailsLb_->setNumberOfLines(ZTBaseCellFrame::kDetailLines);
    detailsLb_->setLineBreakMode(ui::LineBreakMode::CharWrap);
    detailsLb_->setTextColor(night ? ui::Color::rgb(102, 102, 102) : ui::Color::rgb(68, 68, 68));
    contentView()->addSubview(detailsLb_);

    homeDockView_ = ZTHomeDockView::make();
    contentView()->addSubview(homeDockView_);
}

// Only y and height are taken from the argument: a row at y 100 with height 205 gives a card at
// 105 with height 200, so the bottom edge stays at 305. Pass the row's rectangle, not the card's
// own frame, since each call moves the top down by another 5.
void ZTBaseCell::setFrame(const ui::Rect& frame)
{
    ui::TableViewCell::setFrame({kSideInset, frame.origin.y + kTopGap, ZTBaseCellFrame::rowWidth(),
                                 frame.height() - kTopGap});
}

// The base class is deliberately not called, so the selected state is never passed on to it.
void ZTBaseCell::setSelected(bool, bool) {}

void ZTBaseCell::setCellFrame(std::shared_ptr<ZTBaseCellFrame> cellFrame)
{
    cellFrame_ = std::move(cellFrame);
    // A shared empty layout takes the place of a null one, so clearing the row follows the same
    // path as filling it.
    static const ZTBaseCellFrame none;
    const ZTBaseCellFrame& f = cellFrame_ ? *cellFrame_ : none;
    const auto& topic = f.topicEntity();

    titleLb_->setText(topic && topic->title ? *topic->title : std::string());
    titleLb_->setFrame(f.titleLbFrame);
    // The content passes through the text rule of ZTV2TopicCellFrame, so a change to shownText
    // alters this row too.
    detailsLb_->setText(ZTV2TopicCellFrame::shownText(topic && topic->content ? *topic->content : std::string()));
    detailsLb_->setFrame(f.detailsLbFrame);

    if (topic && !topic->images.empty()) {
        // The mosaic is cut for the area's size, so the area is placed first.
        imageViewList_->setFrame(f.imageViewListFrame);
        imageViewList_->setImages(topic->images);
        imageViewList_->setHidden(false);
    } else {
        imageViewList_->setImages({}); // drops loads of an earlier topic
        imageViewList_->setHidden(true);
    }

    // The dock is updated outside the image branch, and also for a null topic, so it does not keep
    // the earlier one.
    homeDockView_->setTopicEntity(topic);
    homeDockView_->setFrame(f.homeDockFrame);
    homeDockView_->setGroupEntity(f.groupEntity());
}
