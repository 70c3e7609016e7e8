/*
 * Draws one topic row from a frame object that holds both the topic and the precomputed
 * rectangles. The subviews are created once in the constructor, and each new frame object then
 * repositions and refills them, so a reused cell takes on its new row completely. No layout is
 * calculated here; sizes come from the frame object, whose font sizes the labels share.
 */
#include "app/cloudbuy/ZTAwardTopicCell.h"

#include "app/cloudbuy/ZTAwardTopicCellFrame.h"
#include "app/community/classic/ZTHomeDockView.h"
#include "app/service/entity/ZTTopicEntity.h"
#include "app/shell/categories/UILabel+ZTAddition.h"
#include "app/store/home/ZTGoodsTopicImageList.h"

#include "platform/ui/Label.h"

ZTAwardTopicCell::ZTAwardTopicCell(std::string reuseIdentifier)
    : ui::TableViewCell(ui::TableViewCellStyle::Default, std::move(reuseIdentifier))
{
    setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    titleLabel_ = ZTAddition::labelWithFont(ZTAwardTopicCellFrame::kTitleFontSize, kTitleColor);
    detailLabel_ = ZTAddition::labelWithFont(ZTAwardTopicCellFrame::kDetailFontSize, kDetailColor);
    imageList_ = ZTGoodsTopicImageList::make();
    footerDockView_ = ZTHomeDockView::make();
    // The element type is spelled out because the four pointers have different types, from which a
    // braced list could not deduce one.
    for (const auto& view : std::initializer_list<std::shared_ptr<ui::View>>{titleLabel_, detailLabel_, imageList_,
                                                                             footerDockView_})
        contentView()->addSubview(view);
}

void ZTAwardTopicCell::setCellFrame(std::shared_ptr<ZTAwardTopicCellFrame> cellFrame)
{
    cellFrame_ = std::move(cellFrame);
    // A null frame leaves the earlier texts and positions in the subviews.
    if (!cellFrame_)
        return;
    const auto& f = *cellFrame_;
    titleLabel_->setFrame(f.titleFrame);
    detailLabel_->setFrame(f.detailFrame);
    footerDockView_->setFrame(f.footerDockFrame);
    imageList_->setFrame(f.imageListFrame);

    const auto& topic = f.topicEntity();
    titleLabel_->setText(topic ? topic->title.value_or("") : std::string());
    detailLabel_->setText(topic ? topic->content.value_or("") : std::string());
    imageList_->setTopicEntity(topic);
    footerDockView_->setTopicEntity(topic);
    footerDockView_->hiddenLine();
    footerDockView_->resetFrame(static_cast<float>(f.footerDockFrame.width()));
}
