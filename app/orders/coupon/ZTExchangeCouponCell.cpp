/*
 * Builds one row of the coupon exchange and refills it whenever the row is shown. The constructor
 * creates the view tree once, with colours and fonts but no positions or text. setCellFrame then
 * copies both from a layout object that has already worked them out, so nothing is measured here.
 * A new cell therefore stays blank until it is given a layout.
 */
#include "app/orders/coupon/ZTExchangeCouponCell.h"

#include "app/orders/coupon/ZTAcornView.h"
#include "app/orders/coupon/ZTExchangeCouponCellFrame.h"
#include "app/shell/kit/ZTCommonMethod.h"

#include "platform/ui/Font.h"
#include "platform/ui/Label.h"

namespace {

// Attaches the new label to `parent` at once, so the parent view has to exist before the call. The
// caller keeps the returned pointer to place and fill the label later.
std::shared_ptr<ui::Label> label(double fontSize, std::string_view color, ui::View& parent)
{
    auto l = ui::Label::make();
    l->setFont(ui::Font::systemFont(fontSize));
    l->setTextColor(ZTCommonMethod::hexColor(color, 1));
    parent.addSubview(l);
    return l;
}

} // namespace

ZTExchangeCouponCell::ZTExchangeCouponCell(ui::TableViewCellStyle style, std::string reuseIdentifier)
    : ui::TableViewCell(style, std::move(reuseIdentifier))
{
    setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    setBackgroundColor(ui::Color::clear());
    contentView()->setBackgroundColor(ui::Color::clear());

    content_ = ui::View::make();
    content_->setBackgroundColor(ui::Color::white());
    contentView()->addSubview(content_);

    using F = ZTExchangeCouponCellFrame;
    // These four are children of content_, so the layout gives their frames relative to the white
    // panel and not to the cell.
    nameLabel_ = label(F::kNameFontSize, kAccentColor, *content_);
    styleLabel_ = label(F::kStyleFontSize, kAccentColor, *content_);
    rangeLabel_ = label(F::kTermsFontSize, kTermsColor, *content_);
    vaildLabel_ = label(F::kTermsFontSize, kTermsColor, *content_);

    baseView_ = ui::View::make();
    baseView_->setBackgroundColor(ui::Color::rgb(252, 89, 32));
    baseView_->setOpaque(true);
    content_->addSubview(baseView_);
    // The number and the icons sit inside the orange block, so x = 0 in their frames is the
    // block's left edge.
    numberLabel_ = label(F::kNumberFontSize, "ffffff", *baseView_);
    numberLabel_->setTextAlignment(ui::TextAlignment::Center);
    acornView_ = ZTAcornView::make();
    baseView_->addSubview(acornView_);
}

// With ten units per yuan, a 1 yuan offer costs 10 and a 5 yuan offer 50, giving two icons each,
// while 10 yuan costs 100 and gives three. Costs below 10 or above 999 fall through to none.
int ZTExchangeCouponCell::acornCount(int cost)
{
    if (cost >= 100 && cost <= 999)
        return 3;
    if (cost >= 10 && cost <= 99)
        return 2;
    return 0;
}

void ZTExchangeCouponCell::setCellFrame(std::shared_ptr<ZTExchangeCouponCellFrame> cellFrame)
{
    cellFrame_ = std::move(cellFrame);
    // A null layout is remembered, but the frames and texts of the previous one stay on the views.
    if (!cellFrame_)
        return;
    const auto& f = *cellFrame_;
    content_->setFrame(f.contentFrame);
    nameLabel_->setFrame(f.nameLabelFrame);
    styleLabel_->setFrame(f.styleLabelFrame);
    rangeLabel_->setFrame(f.rangeLabelFrame);
    vaildLabel_->setFrame(f.vaildLabelFrame);
    baseView_->setFrame(f.baseViewFrame);
    numberLabel_->setFrame(f.numberLabelFrame);
    acornView_->setFrame(f.acornViewFrame);

    nameLabel_->setText(f.nameText());
    styleLabel_->setText(std::string(ZTExchangeCouponCellFrame::kStyleText));
    rangeLabel_->setText(std::string(ZTExchangeCouponCellFrame::kRangeText));
    vaildLabel_->setText(std::string(ZTExchangeCouponCellFrame::kValidText));
    numberLabel_->setText(std::to_string(f.cost()));
    acornView_->setAcornNumber(acornCount(f.cost()));
}
