/*
 * Builds a table row from two labels, an arrow image and a foot line, and places them by hand on
 * each layout pass. The title has a fixed width at the left, the arrow is centred at the right,
 * and the value fills what lies between. Texts and visibility are left to the table's data source.
 */
#include "app/account/ZTUserCenterCell.h"

#include "platform/ui/Font.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

namespace {

constexpr double kSide = 15;
constexpr double kTitleWidth = 90;
constexpr double kAccessoryGap = 8;

} // namespace

ZTUserCenterCell::ZTUserCenterCell(ui::TableViewCellStyle style, std::string reuseIdentifier)
    : ui::TableViewCell(style, std::move(reuseIdentifier))
{
    setBackgroundColor(ui::Color::white());
    auto content = contentView();

    detaileLabel_ = ui::Label::make();
    detaileLabel_->setFont(ui::Font::systemFont(15));
    detaileLabel_->setTextColor(ui::Color::black());
    detaileLabel_->setIdentifier("detaileLabel");
    content->addSubview(detaileLabel_);

    statusLabel_ = ui::Label::make();
    statusLabel_->setFont(ui::Font::systemFont(13));
    statusLabel_->setTextColor(ui::Color::rgb(68, 68, 68));
    statusLabel_->setIdentifier("statusLabel");
    content->addSubview(statusLabel_);

    lineView_ = ui::View::make();
    lineView_->setBackgroundColor(ui::Color::rgb(228, 228, 229));
    lineView_->setIdentifier("lineView");
    content->addSubview(lineView_);

    auto accessory = ui::ImageView::make(ui::Image::named(kAccessoryImage));
    accessory->setIdentifier("cellAccessory");
    content->addSubview(accessory);
    // The member is weak, so the content view is what keeps the arrow alive; it has to be added
    // before the local pointer ends.
    cellAccessory_ = accessory;
}

void ZTUserCenterCell::layoutSubviews()
{
    ui::TableViewCell::layoutSubviews();
    const auto bounds = contentView()->bounds();
    const double w = bounds.width(), h = bounds.height();
    detaileLabel_->setFrame({kSide, 0, kTitleWidth, h});
    double right = w - kSide;
    // Tests whether the arrow exists, not whether it is visible: a hidden one still reserves its
    // place, which keeps the values aligned from row to row.
    if (auto accessory = cellAccessory()) {
        const auto size = accessory->image().size();
        accessory->setFrame({right - size.width, (h - size.height) / 2, size.width, size.height});
        right -= size.width + kAccessoryGap;
    }
    const double valueLeft = kSide + kTitleWidth;
    // With a width of 375 and an arrow 8 points wide, right goes from 360 to 344 and the value
    // gets 344 - 105 = 239 points. The clamp stops a narrow row from giving a negative width.
    statusLabel_->setFrame({valueLeft, 0, std::max(0.0, right - valueLeft), h});
    statusLabel_->setTextAlignment(ui::TextAlignment::Right);
    lineView_->setFrame({kSide, h - lineHeight_, w - kSide, lineHeight_});
}
