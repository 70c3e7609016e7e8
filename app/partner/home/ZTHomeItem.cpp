/*
 * Shows one block of the home page: a title picture, a content picture in the proportion 27 to 8,
 * and up to two lines of text. The owner sets the width, asks fittingHeight for the matching
 * height and sets the frame again; layoutSubviews then places the parts by the same sums, so the
 * two must be changed together. Nothing is placed until layoutContent has been called.
 */
#include "app/partner/home/ZTHomeItem.h"

#include "platform/kit/WebImage.h"
#include "platform/ui/Font.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Text.h"

#include <cmath>

ZTHomeItem::ZTHomeItem()
{
    titleImageView_ = ui::ImageView::make();
    titleImageView_->setContentMode(ui::ContentMode::Left);
    contentImageView_ = ui::ImageView::make(ui::Image::named(kPlaceholderImage));
    contentImageView_->setClipsToBounds(true);
    detailLabel_ = ui::Label::make();
    detailLabel_->setFont(ui::Font::systemFont(kDetailFontSize));
    detailLabel_->setTextColor(ui::Color::white());
    detailLabel_->setNumberOfLines(2);
    for (const auto& view : std::initializer_list<std::shared_ptr<ui::View>>{titleImageView_, contentImageView_,
                                                                             detailLabel_})
        addSubview(view);
}

void ZTHomeItem::layoutContent()
{
    laidOut_ = true;
    setNeedsLayout();
}

void ZTHomeItem::setTitleImage(const ui::Image& image) { titleImageView_->setImage(image); }

void ZTHomeItem::setContentImage(const std::optional<std::string>& address)
{
    kit::setImageWithURL(*contentImageView_, address, ui::Image::named(kPlaceholderImage));
}

void ZTHomeItem::setDetailText(std::string text)
{
    detailText_ = std::move(text);
    detailLabel_->setText(detailText_);
    // The text was moved into the member above, so from there on only the member may be read.
    itemHeight_ = contentHeight(detailText_);
    setNeedsLayout();
}

float ZTHomeItem::contentHeight(std::string_view text)
{
    // This height is worked out from the screen's width, not the block's bounds, so it can be had
    // before any layout. On a 320-wide screen D is 300, the picture takes 88.89, and text
    // measuring 33.4 rounds up to 34, giving 157.89 with the fixed 35.
    const float D = static_cast<float>(ui::Screen::main().bounds().width()) - 20;
    const ui::Font font = ui::Font::systemFont(kMeasureFontSize);
    const ui::Size measured = ui::measureText(text, font, {D, 2 * font.lineHeight()});
    return D * 8 / 27 + std::ceil(static_cast<float>(measured.height)) + 15 + 10 + 10;
}

double ZTHomeItem::contentWidth() const { return bounds().width() - 2 * kSideInset; }

double ZTHomeItem::detailHeight() const
{
    // Empty text takes no height, though the gaps around it remain in fittingHeight.
    if (detailText_.empty())
        return 0;
    return detailLabel_->sizeThatFits({contentWidth(), ui::kUnboundedSize}).height;
}

double ZTHomeItem::fittingHeight() const
{
    const double B = contentWidth();
    // The product comes first and in floating point; grouping 8 / 27 on its own would be integer
    // division and give 0.
    return kTitleTop + kTitleHeight + kPictureGap + B * 8 / 27 + kDetailGap + detailHeight() + kBottomInset;
}

void ZTHomeItem::layoutSubviews()
{
    ui::View::layoutSubviews();
    if (!laidOut_)
        return;
    const double B = contentWidth();
    const double pictureY = kTitleTop + kTitleHeight + kPictureGap;
    titleImageView_->setFrame({kSideInset, kTitleTop, B, kTitleHeight});
    contentImageView_->setFrame({kSideInset, pictureY, B, B * 8 / 27});
    detailLabel_->setFrame({kSideInset, pictureY + B * 8 / 27 + kDetailGap, B, detailHeight()});
}
