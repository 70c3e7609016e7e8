/*
 * Displays one topic as a card, using frames and text prepared by a layout object. The constructor
 * creates the views once, without positions; setCellFrame then places and fills them for each row.
 * The cell shares ownership of the layout, which owns the topic, and this keeps the topic alive
 * for the footer, which holds it weakly.
 */
#include "app/community/ZTV2TopicCell.h"

#include "app/community/ZTV2TopicCellDock.h"
#include "app/community/ZTV2TopicCellFrame.h"
#include "app/community/ZTV2TopicImageList.h"
#include "app/service/entity/ZTTopicEntity.h"
#include "app/shell/categories/UIColor+RWColor.h"
#include "app/shell/kit/ZTCommonMethod.h"

#include "platform/ui/Font.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

// The caps keep a 10 point border unstretched, so the card's corners hold their shape at any row
// height. The column tiles and the banner header use the same picture.
ui::Image ZTV2TopicCell::cardImage(bool highlighted)
{
    const ui::Image image = ZTCommonMethod::imageNamed(highlighted ? kCardHighlightedImage : kCardImage);
    return image.resizable({kCardCaps, kCardCaps, kCardCaps, kCardCaps});
}

ZTV2TopicCell::ZTV2TopicCell(ui::TableViewCellStyle style, std::string reuseIdentifier)
    : ui::TableViewCell(style, std::move(reuseIdentifier))
{
    setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    setBackgroundColor(ui::Color::clear());
    contentView()->setBackgroundColor(ui::Color::clear());

    // The other views are added to the card, not to the content view, because the layout gives
    // their frames in card coordinates.
    cardView_ = ui::ImageView::make();
    contentView()->addSubview(cardView_);

    titleLabel_ = ui::Label::make();
    titleLabel_->setFont(ui::Font::boldSystemFont(ZTV2TopicCellFrame::kTitleFontSize));
    titleLabel_->setTextColor(RWColor::colorWithHex(kTitleColor, 1));
    cardView_->addSubview(titleLabel_);

    detailLabel_ = ui::Label::make();
    detailLabel_->setFont(ui::Font::systemFont(ZTV2TopicCellFrame::kDetailFontSize));
    detailLabel_->setTextColor(RWColor::colorWithHex(kDetailColor, 1));
    // The layout limits the text's height to the same number of lines, so label and frame agree.
    detailLabel_->setNumberOfLines(ZTV2TopicCellFrame::kDetailLines);
    cardView_->addSubview(detailLabel_);

    imageList_ = ZTV2TopicImageList::make();
    cardView_->addSubview(imageList_);

    footerDockView_ = ZTV2TopicCellDock::make();
    cardView_->addSubview(footerDockView_);
}

void ZTV2TopicCell::setCellFrame(std::shared_ptr<ZTV2TopicCellFrame> cellFrame)
{
    cellFrame_ = std::move(cellFrame);
    // A null layout falls back to this empty one, which gives zero frames and empty texts instead
    // of the previous row's content.
    static const ZTV2TopicCellFrame none;
    const ZTV2TopicCellFrame& f = cellFrame_ ? *cellFrame_ : none;
    const auto& topic = f.topicEntity();

    cardView_->setFrame(f.backViewFrame);
    // Back to the normal picture, in case the reused cell was last shown highlighted.
    cardView_->setImage(cardImage(false));
    titleLabel_->setFrame(f.titleFrame);
    titleLabel_->setText(topic && topic->title ? *topic->title : std::string());
    detailLabel_->setFrame(f.detailFrame);
    // The same filtering was applied when the text was measured; showing the raw content could
    // need more lines than the frame has.
    detailLabel_->setText(ZTV2TopicCellFrame::shownText(topic && topic->content ? *topic->content : std::string()));
    imageList_->setFrame(f.listFrame);
    imageList_->setListFrame(f.imageListFrame);
    footerDockView_->setFrame(f.footerDockFrame);
    footerDockView_->setTopicEntity(topic);
}

void ZTV2TopicCell::setHighlighted(bool highlighted, bool animated)
{
    ui::TableViewCell::setHighlighted(highlighted, animated);
    cardView_->setImage(cardImage(highlighted));
}

// Changes visibility only: the card keeps its computed height, and setCellFrame does not reset the
// flag, so it carries over to the next row.
void ZTV2TopicCell::hiddenFooter(bool hidden) { footerDockView_->setHidden(hidden); }
