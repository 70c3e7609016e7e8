/*
 * Builds a game tile from an icon and a one-line name, and covers the icon with a mask that is
 * created on first use and afterwards only hidden or shown. The name and the mask are set
 * independently: setData leaves the mask alone, so a tile used for another game keeps its old mask
 * and name colour until addPlusMask or setMasksViewHidden is called. Frames are set only in
 * layoutSubviews.
 */
#include "app/partner/home/ZTCollectionViewCell.h"

#include "app/partner/home/HomeScreenClass.h"

#include "platform/ui/Font.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

#include <algorithm>

ZTCollectionViewCell::ZTCollectionViewCell(const ui::Rect& frame) : ui::CollectionViewCell(frame) { initUI(); }

double ZTCollectionViewCell::iconWidth() { return HomeScreenClass::byLength(67, 75, 77); }

void ZTCollectionViewCell::initUI()
{
    iconImageView_ = ui::ImageView::make();
    iconImageView_->layer().cornerRadius = kCornerRadius;
    iconImageView_->setClipsToBounds(true);
    contentView()->addSubview(iconImageView_);
    gameNameLbl_ = ui::Label::make();
    gameNameLbl_->setTextColor(ui::Color::white());
    gameNameLbl_->setNumberOfLines(1);
    gameNameLbl_->setFont(ui::Font::systemFont(kNameFontSize));
    gameNameLbl_->setTextAlignment(ui::TextAlignment::Center);
    contentView()->addSubview(gameNameLbl_);
}

void ZTCollectionViewCell::setData(std::string name)
{
    gameNameLbl_->setText(std::move(name));
    // The label's width follows its text, so a new name needs a new layout pass to stay centred.
    setNeedsLayout();
}

void ZTCollectionViewCell::addPlusMask(bool plus)
{
    if (!maskView_) {
        maskView_ = ui::View::make();
        // Only a look: touches reach the tile under it.
        maskView_->setUserInteractionEnabled(false);
    }
    maskView_->setFrame(bounds());
    maskView_->setHidden(false);
    // The mask is a sibling above the content view, so it covers the icon; the check keeps
    // repeated calls from inserting it again.
    if (maskView_->superviewPointer() != this)
        insertSubviewAbove(maskView_, contentView().get());
    if (!maskImageView_) {
        maskImageView_ = ui::ImageView::make();
        maskImageView_->setClipsToBounds(true);
        maskImageView_->layer().cornerRadius = kCornerRadius;
    }
    // A tile unmasked earlier still holds both views hidden, so each must be shown again.
    maskImageView_->setHidden(false);
    maskImageView_->setImage(ui::Image::named(plus ? kPlusImage : kComingImage));
    maskImageView_->setBackgroundColor(plus ? ui::Color::black().withAlpha(0.7) : ui::Color::clear());
    maskImageView_->setContentMode(plus ? ui::ContentMode::Center : ui::ContentMode::ScaleAspectFill);
    gameNameLbl_->setTextColor(dimmedNameColor());
    if (maskImageView_->superviewPointer() != maskView_.get())
        maskView_->addSubview(maskImageView_);
    setNeedsLayout();
}

void ZTCollectionViewCell::setMasksViewHidden()
{
    if (maskView_)
        maskView_->setHidden(true);
    if (maskImageView_)
        maskImageView_->setHidden(true);
    gameNameLbl_->setTextColor(ui::Color::white());
}

void ZTCollectionViewCell::layoutSubviews()
{
    ui::CollectionViewCell::layoutSubviews();
    const ui::Rect tile = bounds();
    const double w = iconWidth();
    const ui::Rect icon{tile.midX() - w / 2, 0, w, w};
    iconImageView_->setFrame(icon);
    const ui::Size name = gameNameLbl_->sizeThatFits({0, 0});
    const double nameWidth = std::min(name.width, tile.width());
    gameNameLbl_->setFrame({tile.midX() - nameWidth / 2, icon.maxY() + kNameGap, nameWidth, name.height});
    // addPlusMask creates both mask views together, so checking the first is enough for both. The
    // mask fills the tile from its origin, which lets the picture reuse the icon's rectangle.
    if (maskView_) {
        maskView_->setFrame(tile);
        maskImageView_->setFrame(icon);
    }
}
