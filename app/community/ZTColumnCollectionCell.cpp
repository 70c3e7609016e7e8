/*
 * Builds a group tile once at a fixed size and then refills it for each group it shows. The
 * constructor derives every frame from the tile's width and stacks the views inside one clipped
 * card; setGroupEntity later changes only the logo and the texts. The tile holds its group weakly,
 * so the list that supplied it decides how long the group lives. Highlighting swaps the card
 * picture and leaves the content alone.
 */
#include "app/community/ZTColumnCollectionCell.h"

#include "app/community/ZTV2TopicCell.h"
#include "app/service/entity/ZTRecomGroupEntity.h"
#include "app/shell/categories/UIColor+RWColor.h"
#include "app/shell/categories/UIFont+height.h"
#include "app/shell/categories/UIImageView+Qen.h"

#include "platform/ui/Font.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

namespace {

std::shared_ptr<ui::Label> oneLineLabel(const ui::Rect& frame, double fontSize, const ui::Color& color)
{
    auto label = ui::Label::make(frame);
    label->setFont(ui::Font::systemFont(fontSize));
    label->setTextColor(color);
    label->setNumberOfLines(1);
    return label;
}

} // namespace

std::shared_ptr<ZTColumnCollectionCell> ZTColumnCollectionCell::make(const ui::Rect& frame)
{
    return std::make_shared<ZTColumnCollectionCell>(frame);
}

ZTColumnCollectionCell::ZTColumnCollectionCell(const ui::Rect& frame)
{
    // Frames are computed here and nowhere else in the class, so a later change of the tile's size
    // does not move the subviews.
    setFrame(frame);
    const double w = frame.width();
    // The logo keeps a 162 to 135 ratio: a tile 162 wide gets a logo 135 high, and the texts go
    // below it.
    const double logoHeight = w * 135 / 162;
    const ui::Font title = ui::Font::systemFont(kTitleFontSize);
    const ui::Font detail = ui::Font::systemFont(kDetailFontSize);
    const ui::Font number = ui::Font::systemFont(kNumberFontSize);
    const double r16 = UIFontHeight::repairHeightForYEdge(title);
    const double r12 = UIFontHeight::repairHeightForYEdge(detail);

    backView_ = ui::ImageView::make({0, 0, w, frame.height()});
    backView_->layer().cornerRadius = kCornerRadius;
    // Clipping makes the corner radius cut the logo too, since the logo fills the card's top edge
    // to edge.
    backView_->setClipsToBounds(true);
    backView_->setImage(ZTV2TopicCell::cardImage(false));
    contentView()->addSubview(backView_);

    iconView_ = ui::ImageView::make({0, 0, w, logoHeight});
    iconView_->setContentMode(ui::ContentMode::ScaleToFill);
    backView_->addSubview(iconView_);

    // With a logo 135 high the title starts at 149 minus r16, the correction computed from its
    // font. The detail line below chains from this frame's bottom, so moving the title moves both.
    const ui::Rect titleFrame{9, logoHeight + 2 + 12 - r16, w - 18, title.lineHeight()};
    titleLabel_ = oneLineLabel(titleFrame, kTitleFontSize, RWColor::colorWithHex(kTitleColor, 1));
    backView_->addSubview(titleLabel_);

    detailLabel_ = oneLineLabel({9, titleFrame.maxY() + 12 - 2 - r16 - r12, w - 18, detail.lineHeight()},
                                kDetailFontSize, RWColor::colorWithHex(kDetailColor, 1));
    backView_->addSubview(detailLabel_);

    // Placed up from the logo's bottom edge, and added after the logo so that it is drawn over it.
    numberLabel_ = oneLineLabel({9, logoHeight - number.lineHeight() - 4, w - 18, number.lineHeight()},
                                kNumberFontSize, ui::Color::white());
    backView_->addSubview(numberLabel_);
}

void ZTColumnCollectionCell::setGroupEntity(const std::shared_ptr<ZTRecomGroupEntity>& groupEntity)
{
    groupEntity_ = groupEntity;
    // The conditional yields a new pointer, not a reference into the entity; binding it to a const
    // reference keeps it alive to the end of the method.
    const auto& group = groupEntity ? groupEntity->object : nullptr;
    std::optional<std::string> logo;
    if (group && group->logo)
        logo = group->logo->getImageURLFitSize(iconView_->frame().size);
    // Called even without a logo, so that a recycled tile does not skip this step and keep the
    // previous group's picture request.
    UIImageViewQen::setImageWithURL(*iconView_, logo, kPlaceholderImage);
    titleLabel_->setText(group ? group->title.value_or("") : std::string());
    detailLabel_->setText(group ? group->intro.value_or("") : std::string());
    // Without a group or its statistics the label reads "话题0".
    numberLabel_->setText("话题" + std::to_string(group && group->stat ? group->stat->topic_count : 0));
}

void ZTColumnCollectionCell::setHighlighted(bool highlighted)
{
    ui::CollectionViewCell::setHighlighted(highlighted);
    backView_->setImage(ZTV2TopicCell::cardImage(highlighted));
}
