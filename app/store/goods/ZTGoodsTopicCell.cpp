/*
 * Creates the views of a report row once, in the constructor, and refills them for each row
 * through setCellFrame(). The layout object brings both the finished rectangles and the topic, so
 * the cell measures nothing itself. The image list and the counters receive the whole topic, while
 * the labels receive single fields of it.
 */
#include "app/store/goods/ZTGoodsTopicCell.h"

#include "app/community/ZTV2TopicStatView.h"
#include "app/service/entity/ZTAccountEntity.h"
#include "app/service/entity/ZTTopicEntity.h"
#include "app/shell/categories/NSDate+Qen.h"
#include "app/shell/categories/UILabel+ZTAddition.h"
#include "app/store/home/ZTGoodsTopicCellFrame.h"
#include "app/store/home/ZTGoodsTopicImageList.h"

#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

ZTGoodsTopicCell::ZTGoodsTopicCell(std::string reuseIdentifier)
    : ui::TableViewCell(ui::TableViewCellStyle::Default, std::move(reuseIdentifier))
{
    setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    titleLabel_ = ZTAddition::labelWithFont(16, "3c3c3c");
    detailLabel_ = ZTAddition::labelWithFont(12, "a0a0a0");
    nameLabel_ = ZTAddition::labelWithFont(10, "a0a0a0");
    dateLabel_ = ZTAddition::labelWithFont(10, "a0a0a0");
    imageList_ = ZTGoodsTopicImageList::make();
    statView_ = ZTV2TopicStatView::make();
    for (const auto& view : std::initializer_list<std::shared_ptr<ui::View>>{titleLabel_, detailLabel_, nameLabel_,
                                                                             dateLabel_, imageList_, statView_})
        contentView()->addSubview(view);
    lineView_ = ui::ImageView::make();
    addSubview(lineView_);
}

void ZTGoodsTopicCell::setCellFrame(const std::shared_ptr<ZTGoodsTopicCellFrame>& cellFrame)
{
    // Only a weak reference is stored, so cellFrame() turns null once the owner drops the layout,
    // while the views keep what is written below.
    cellFrame_ = cellFrame;
    if (!cellFrame)
        return;
    titleLabel_->setFrame(cellFrame->titleLabelFrame);
    detailLabel_->setFrame(cellFrame->detailLabelFrame);
    statView_->setFrame(cellFrame->statViewFrame);
    nameLabel_->setFrame(cellFrame->nameLabelFrame);
    dateLabel_->setFrame(cellFrame->dateLabelFrame);
    imageList_->setFrame(cellFrame->imageListViewFrame);

    const auto& topic = cellFrame->topicEntity();
    statView_->setTopicEntity(topic);
    imageList_->setTopicEntity(topic);
    titleLabel_->setText(topic ? topic->title.value_or("") : std::string());
    detailLabel_->setText(topic ? topic->content.value_or("") : std::string());
    dateLabel_->setText(NSDateQen::ageOfServerTime(topic ? topic->latest_post_time : std::nullopt));
    // A missing topic, creator or nick ends as an empty string, so a reused row doesn't keep the
    // author of the report it showed before.
    nameLabel_->setText(topic && topic->creator ? topic->creator->nick.value_or("") : std::string());
}
