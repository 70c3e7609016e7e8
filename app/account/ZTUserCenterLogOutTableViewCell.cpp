/*
 * Fills a table row with a single text button, stretched over the content view on each layout
 * pass. The cell attaches no action itself; its owner does that through logOutBtn().
 */
#include "app/account/ZTUserCenterLogOutTableViewCell.h"

#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/Label.h"

ZTUserCenterLogOutTableViewCell::ZTUserCenterLogOutTableViewCell()
    : ui::TableViewCell(ui::TableViewCellStyle::Default, "ZTUserCenterLogOutTableViewCell")
{
    setBackgroundColor(ui::Color::white());
    // The button covers the row, so the row itself shows no highlight.
    setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    auto button = ui::Button::make(ui::ButtonType::Custom);
    button->setTitle(std::string(kTitle), ui::ControlState::Normal);
    button->setTitleColor(ui::Color::rgb(235, 75, 75), ui::ControlState::Normal);
    button->titleLabel()->setFont(ui::Font::systemFont(15));
    button->setIdentifier("logOutBtn");
    contentView()->addSubview(button);
    // Weak, because the content view already owns the button.
    logOutBtn_ = button;
}

void ZTUserCenterLogOutTableViewCell::layoutSubviews()
{
    ui::TableViewCell::layoutSubviews();
    if (auto button = logOutBtn())
        button->setFrame(contentView()->bounds());
}
