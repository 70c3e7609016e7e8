/*
 * Lays out the section header row in the constructor, from the application frame's size at that
 * moment; afterwards only the title text and the button's visibility change. Heights follow the
 * frame's width and side margins follow its height, so a later change of screen size does not move
 * anything here.
 */
#include "app/store/goods/ZTGoodsCellHeader.h"

#include "app/shell/categories/UIColor+RWColor.h"
#include "app/shell/kit/ZTCommonMethod.h"

#include "platform/ui/Font.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"

ZTGoodsCellHeader::ZTGoodsCellHeader(std::string reuseIdentifier)
    : ui::TableViewCell(ui::TableViewCellStyle::Default, std::move(reuseIdentifier))
{
    setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    const auto frame = ui::Screen::main().applicationFrame();
    const double W = frame.width();
    const double u = W / 360;
    const double v = frame.height() / 640;

    titleLabel_ = ui::Label::make({12 * v, 0, W, 40 * u});
    titleLabel_->setFont(ui::Font::systemFont(13));
    titleLabel_->setTextColor(RWColor::colorWithHex("3c3c3c", 1));
    contentView()->addSubview(titleLabel_);

    // On a 360 by 640 frame the button spans x 268 to 348, leaving the same 12 points at the right
    // as the title has at the left.
    moreButton_ = ui::Button::make(ui::Rect{W - kMoreWidth - 12 * v, 0, kMoreWidth, 40 * u});
    moreButton_->setTitle(std::string(kMoreTitle), ui::ControlState::Normal);
    moreButton_->titleLabel()->setFont(ui::Font::systemFont(12));
    moreButton_->setTitleColor(RWColor::colorWithHex("a0a0a0", 1), ui::ControlState::Normal);
    moreButton_->setImage(ZTCommonMethod::imageNamed(kMoreImage), ui::ControlState::Normal);
    // The arrow right of the title.
    moreButton_->setImageEdgeInsets({5, 45, 0, -45});
    // Equal and opposite left and right insets shift the content without resizing it, so change
    // both values of a pair together.
    moreButton_->setTitleEdgeInsets({0, 15, 0, -15});
    contentView()->addSubview(moreButton_);
}

void ZTGoodsCellHeader::setShowTitle(std::string title)
{
    // The label reads the member, since the parameter has been moved from.
    showTitle_ = std::move(title);
    titleLabel_->setText(showTitle_);
}

void ZTGoodsCellHeader::hiddenMoreButton(bool hidden) { moreButton_->setHidden(hidden); }
