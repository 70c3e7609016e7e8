/*
 * Creates a row's three subviews once in the constructor and gives them frames only at layout
 * time, when the content width is known. Texts and visibility are left to the table's data source.
 */
#include "app/messages/settings/ZTSettingCell.h"

#include "platform/ui/Font.h"
#include "platform/ui/Label.h"

ZTSettingCell::ZTSettingCell(ui::TableViewCellStyle style, std::string reuseIdentifier)
    : ui::TableViewCell(style, std::move(reuseIdentifier))
{
    setBackgroundColor(ui::Color::white());
    auto content = contentView();

    titleLabel_ = ui::Label::make();
    titleLabel_->setFont(ui::Font::systemFont(15));
    titleLabel_->setTextColor(ui::Color::black());
    titleLabel_->setIdentifier("titleLabel");
    content->addSubview(titleLabel_);

    detaileLabel_ = ui::Label::make();
    detaileLabel_->setFont(ui::Font::systemFont(14));
    detaileLabel_->setTextColor(ui::Color::black());
    detaileLabel_->setTextAlignment(ui::TextAlignment::Right);
    detaileLabel_->setIdentifier("detaileLabel");
    content->addSubview(detaileLabel_);

    lineView_ = ui::View::make();
    lineView_->setBackgroundColor(lineColor());
    lineView_->setIdentifier("lineView");
    content->addSubview(lineView_);
}

void ZTSettingCell::layoutSubviews()
{
    ui::TableViewCell::layoutSubviews();
    const double w = contentView()->bounds().width();
    titleLabel_->setFrame({kSide, 0, w - 2 * kSide, kHeight});
    // Both labels cover the same frame and are kept apart by alignment alone, so a long title and
    // a long detail would overlap.
    detaileLabel_->setFrame({kSide, 0, w - 2 * kSide, kHeight});
    // The line is inset at the left only: it runs from x = 15 to the right edge, at y = 46 of 47.
    lineView_->setFrame({kSide, kHeight - 1, w - kSide, 1});
}
