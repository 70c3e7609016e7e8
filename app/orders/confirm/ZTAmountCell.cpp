/*
 * Draws one settlement row on a 44-point line: the title at the left, the amount flush right, the
 * coupon sign against the amount's left edge and a thin line below. The constructor makes the
 * subviews and sets what stays the same, and setContentDic derives texts, colours, frames and
 * visibility from one row. Cells are reused, so setContentDic sets every row-dependent property on
 * each call and nothing of the previous row stays behind.
 */
#include "app/orders/confirm/ZTAmountCell.h"

#include "app/shell/kit/ZTCommonMethod.h"

#include "platform/ui/Font.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"

namespace {
constexpr double kSpace = 6;
constexpr double kRowHeight = 44;
constexpr std::string_view kZero = "0.00";
} // namespace

ZTAmountCell::ZTAmountCell(ui::TableViewCellStyle style, std::string reuseIdentifier)
    : ui::TableViewCell(style, std::move(reuseIdentifier))
{
    setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    const ui::Font font = ui::Font::systemFont(kFontSize);
    titleLabel_ = ui::Label::make();
    titleLabel_->setFont(font);
    contentView()->addSubview(titleLabel_);
    priceLabel_ = ui::Label::make();
    priceLabel_->setFont(font);
    priceLabel_->setTextAlignment(ui::TextAlignment::Right);
    contentView()->addSubview(priceLabel_);
    signView_ = ui::ImageView::make(ZTCommonMethod::imageNamed(kSignImage));
    contentView()->addSubview(signView_);
    bottomLine_ = ui::View::make();
    bottomLine_->setBackgroundColor(ui::Color::rgb(216, 216, 216));
    contentView()->addSubview(bottomLine_);
}

void ZTAmountCell::setContentDic(ZTAmountRow row)
{
    row_ = std::move(row);
    const ui::Font font = ui::Font::systemFont(kFontSize);
    const double W = ui::Screen::main().applicationFrame().width();
    const double lineHeight = font.lineHeight();
    // Centres one line of text in the row: a line height of 17 gives (44 - 17) / 2 = 13.5.
    const double y = (kRowHeight - lineHeight) / 2;
    const bool hasPrice = !row_.price.empty();

    titleLabel_->setText(row_.name);
    titleLabel_->setTextColor(ZTCommonMethod::hexColor(hasPrice ? "808080" : "333333", 1));
    titleLabel_->setFrame({kSpace, y, font.widthOf(row_.name), lineHeight});

    std::string priceText;
    // Free delivery is recognised by the title and the exact text "0.00", so both must keep
    // matching what ZTAmountView::rowsOf produces.
    if (row_.name == kDeliverName && row_.price == kZero) {
        priceText = std::string(kFreeDeliverText);
        priceLabel_->setTextColor(ZTCommonMethod::hexColor("ff5800", 1));
    } else {
        priceText = "￥" + row_.price;
        priceLabel_->setTextColor(ZTCommonMethod::hexColor("333333", 1));
    }
    // On a heading row this measures a lone "￥"; the label gets that width but an empty text, and
    // is hidden.
    const double priceWidth = font.widthOf(priceText);
    priceLabel_->setText(hasPrice ? priceText : std::string());
    // Right-aligned by its measured width: with W 320 and a text 40 wide, x is 320 - 6 - 40 = 274.
    priceLabel_->setFrame({W - kSpace - priceWidth, y, priceWidth, lineHeight});
    priceLabel_->setHidden(!hasPrice);

    const ui::Size sign = signView_->image().size();
    // Reads the price label's frame, so it has to come after that frame is set for this row.
    signView_->setFrame({priceLabel_->frame().x() - sign.width, (kRowHeight - sign.height) / 2, sign.width,
                         sign.height});
    signView_->setHidden(!(row_.sign && hasPrice && row_.price != kZero));
    bottomLine_->setFrame({kSpace, 43, W - 2 * kSpace, 1});
}
