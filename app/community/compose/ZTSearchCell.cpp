/*
 * Builds a search result row whose views all exist from the start; the type only decides which of
 * them show and where the title sits. setCellType stores the type and asks for a layout, and
 * layoutSubviews then computes the frames from it.
 */
#include "app/community/compose/ZTSearchCell.h"

#include "app/shell/categories/UIImage+Qen.h"
#include "app/shell/kit/ZTCommonMethod.h"

#include "platform/ui/Font.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"

ZTSearchCell::ZTSearchCell(std::string reuseIdentifier) : ui::TableViewCell(std::move(reuseIdentifier))
{
    setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    const auto content = contentView();
    iconView_ = ui::ImageView::make(ui::Rect{kIconInset, kIconInset, kIconSide, kIconSide});
    content->addSubview(iconView_);

    titleLabel_ = ui::Label::make();
    titleLabel_->setFont(ui::Font::systemFont(14));
    titleLabel_->setTextColor(ZTCommonMethod::isNight() ? ui::Color::white(128.0 / 255) : ui::Color::white(0.2));
    content->addSubview(titleLabel_);

    // Added before postLabel_, whose background is clear, so the image shows behind the text.
    postBackground_ = ui::ImageView::make(UIImageQen::resizeImaged(kPostBackground));
    postBackground_->setBackgroundColor(ui::Color::yellow());
    content->addSubview(postBackground_);
    postLabel_ = ui::Label::make();
    postLabel_->setFont(ui::Font::systemFont(12));
    postLabel_->setTextColor(ui::Color::white(138.0 / 255));
    postLabel_->setBackgroundColor(ui::Color::clear());
    content->addSubview(postLabel_);

    separator_ = ui::View::make();
    separator_->setBackgroundColor(ui::Color::white(235.0 / 255));
    content->addSubview(separator_);
    // Needs the post views, so it comes after they are made.
    setCellType(0);
}

void ZTSearchCell::setCellType(int type)
{
    cellType_ = type;
    const bool withPost = type == 1;
    postLabel_->setHidden(!withPost);
    postBackground_->setHidden(!withPost);
    setNeedsLayout();
}

void ZTSearchCell::layoutSubviews()
{
    ui::TableViewCell::layoutSubviews();
    const double W = ui::Screen::main().applicationFrame().width();
    const double titleHeight = titleLabel_->font().lineHeight();
    const double titleY = cellType_ == 1 ? kTitleTypeOneY : iconView_->frame().midY() - titleHeight / 2;
    // Starting at 44 with a width of W - 50, the title ends 6 before the right edge, level with
    // the separator.
    titleLabel_->setFrame({kTitleX, titleY, W - kWidthLess, titleHeight});
    const ui::Rect post{kTitleX, titleLabel_->frame().maxY() + kPostGap, W - kWidthLess, postLabel_->font().lineHeight()};
    postLabel_->setFrame(post);
    postBackground_->setFrame(post);
    separator_->setFrame({kSeparatorInset, bounds().height() - 1, W - 2 * kSeparatorInset, 1});
}
