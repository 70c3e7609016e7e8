/*
 * Draws a comment row in five views that are made once and refilled for each layout given.
 * Positions come from the layout object and texts from the comment that layout holds, so the
 * layout must have its comment set before it is passed in. The label fonts use the layout's own
 * size constants; with other sizes the measured frames would no longer fit the text.
 */
#include "app/store/goods/ZTGoodsCommentCell.h"

#include "app/service/entity/ZTGoodsCommentEntity.h"
#include "app/shell/categories/UIColor+RWColor.h"
#include "app/shell/categories/UILabel+ZTAddition.h"
#include "app/shell/categories/UIImageView+Qen.h"
#include "app/shell/kit/ZTCommonMethod.h"
#include "app/store/goods/ZTGoodsCommentCellFrame.h"

#include "platform/ui/Font.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

ZTGoodsCommentCell::ZTGoodsCommentCell(std::string reuseIdentifier)
    : ui::TableViewCell(ui::TableViewCellStyle::Default, std::move(reuseIdentifier))
{
    setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    iconView_ = ui::ImageView::make();
    iconView_->setClipsToBounds(true);
    nameLabel_ = ZTAddition::labelWithFont(ZTGoodsCommentCellFrame::kNameFontSize, "3c3c3c");
    contentLabel_ = ZTAddition::labelWithFont(ZTGoodsCommentCellFrame::kContentFontSize, "a0a0a0");
    // Zero lines means no limit: the text wraps down the height the layout measured for it.
    contentLabel_->setNumberOfLines(0);
    dateLabel_ = ZTAddition::labelWithFont(ZTGoodsCommentCellFrame::kDateFontSize, "a0a0a0");
    scoreView_ = ui::ImageView::make();
    addSubview(iconView_);
    addSubview(nameLabel_);
    addSubview(contentLabel_);
    addSubview(dateLabel_);
    addSubview(scoreView_);
}

void ZTGoodsCommentCell::setCellFrame(const std::shared_ptr<ZTGoodsCommentCellFrame>& cellFrame)
{
    cellFrame_ = cellFrame;
    if (!cellFrame)
        return;
    // A layout without a comment is drawn as a default comment, so the code below needs no null
    // checks on it. Being static, it outlives the reference.
    static const ZTGoodsCommentEntity none;
    const auto& comment = cellFrame->commentEntity();
    const ZTGoodsCommentEntity& c = comment ? *comment : none;

    iconView_->setFrame(cellFrame->iconViewFrame);
    nameLabel_->setFrame(cellFrame->nameLabelFrame);
    scoreView_->setFrame(cellFrame->scoreViewFrame);
    dateLabel_->setFrame(cellFrame->dateLabelFrame);
    contentLabel_->setFrame(cellFrame->contentLabelFrame);

    // The conditional yields a temporary pointer whose life the reference extends; a missing
    // publisher and a missing avatar both come out as null.
    const auto& avatar = c.publisher ? c.publisher->avatar : nullptr;
    // Half the width turns the square picture into a circle: 28 wide gives a radius of 14.
    iconView_->layer().cornerRadius = cellFrame->iconViewFrame.width() / 2;
    UIImageViewQen::setImageWithURL(
        *iconView_, avatar ? avatar->getImageURLFitSize(cellFrame->iconViewFrame.size) : std::nullopt,
        kAvatarPlaceholder);
    nameLabel_->setText(c.publisher ? c.publisher->nick.value_or("") : std::string());
    contentLabel_->setText(c.content.value_or(""));
    dateLabel_->setText(ZTGoodsCommentCellFrame::ageText(c));
    scoreView_->setImage(ZTCommonMethod::imageWithScore(static_cast<float>(c.score)));
    // A score of 0 hides the stars, and a reused cell shows them again for any other score.
    scoreView_->setHidden(c.score == 0);
}
