/*
 * Lays out a section head once, in its constructor, from the screen's size at that moment.
 */
#include "app/store/lists/ZTSearchSectionView.h"

#include "app/shell/categories/UIColor+RWColor.h"
#include "app/shell/kit/ZTCommonMethod.h"

#include "platform/ui/Font.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"

ZTSearchSectionView::ZTSearchSectionView(std::string reuseIdentifier)
    : ui::TableViewHeaderFooterView(std::move(reuseIdentifier))
{
    const auto frame = ui::Screen::main().applicationFrame();
    const double W = frame.width();
    contentView()->setBackgroundColor(ui::Color::white());

    // The left margin scales with the screen's height: 12 at 640, 9 at 480. The label also runs
    // beneath the button, which is added later and so lies on top.
    titleLabel_ = ui::Label::make({12 * frame.height() / 640, 0, W - 12, kHeight});
    titleLabel_->setFont(ui::Font::systemFont(14));
    titleLabel_->setTextColor(RWColor::colorWithHex("3c3c3c", 1));
    contentView()->addSubview(titleLabel_);

    // A square against the right edge: on a width of 320 it spans 290 to 320.
    deleteButton_ = ui::Button::make(ui::Rect{W - kHeight, 0, kHeight, kHeight});
    deleteButton_->setImage(ZTCommonMethod::imageNamed("zt_message_delete"), ui::ControlState::Normal);
    deleteButton_->setImage(ZTCommonMethod::imageNamed("zt_message_delete_s"), ui::ControlState::Highlighted);
    contentView()->addSubview(deleteButton_);
}
