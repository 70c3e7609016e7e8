/*
 * Builds the subviews of a coupon row once in the constructor, then places and refills them each
 * time setCellFrame hands over a layout. Frames come ready-made from that layout, apart from the
 * used mark, which is measured here. Texts come from the layout's coupon, and the row kind picks
 * the images and which marks show. Because a cell can be reused for another row, the code for each
 * known kind sets both marks' visibility again instead of relying on what the last row left.
 */
#include "app/orders/coupon/ZTCouponCell.h"

#include "app/orders/coupon/ZTCouponCellFrame.h"
#include "app/service/entity/Money.h"
#include "app/service/entity/ZTCouponEntity.h"
#include "app/shell/kit/ZTCommonMethod.h"

#include "platform/ui/Font.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

namespace {

constexpr std::string_view kServerTimeFormat = "yyyy-MM-dd HH:mm:ss.SSS";
constexpr std::string_view kDayFormat = "yyyy.MM.dd";

} // namespace

ZTCouponCell::ZTCouponCell(ui::TableViewCellStyle style, std::string reuseIdentifier)
    : ui::TableViewCell(style, std::move(reuseIdentifier))
{
    // A tap gives no highlight; a chosen row is shown by selectSign_ instead.
    setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    setBackgroundColor(ui::Color::clear());
    contentView()->setBackgroundColor(ui::Color::clear());

    backView_ = ui::View::make();
    backView_->setBackgroundColor(ui::Color::white());
    contentView()->addSubview(backView_);

    nameLabel_ = ui::Label::make();
    // The layout takes this label's height from the same constant, so the font and the frame must
    // change together.
    nameLabel_->setFont(ui::Font::systemFont(ZTCouponCellFrame::kNameFontSize));
    nameLabel_->setTextColor(ZTCommonMethod::hexColor(kNameColor, 1));
    backView_->addSubview(nameLabel_);

    timeLimitLabel_ = ui::Label::make();
    timeLimitLabel_->setFont(ui::Font::systemFont(kTimeFontSize));
    timeLimitLabel_->setTextColor(ZTCommonMethod::hexColor(kTimeColor, 1));
    backView_->addSubview(timeLimitLabel_);

    signView_ = ui::ImageView::make();
    backView_->addSubview(signView_);
    selectSign_ = ui::ImageView::make();
    backView_->addSubview(selectSign_);

    priceLabel_ = ui::Label::make();
    priceLabel_->setFont(ui::Font::boldSystemFont(kPriceFontSize));
    priceLabel_->setTextColor(ui::Color::white());
    priceLabel_->setTextAlignment(ui::TextAlignment::Center);
    // The price and the used mark are children of signView_, not backView_, so their frames count
    // from the sign's own top left corner.
    signView_->addSubview(priceLabel_);
    usedSignView_ = ui::ImageView::make();
    signView_->addSubview(usedSignView_);
}

std::string ZTCouponCell::periodText(const std::optional<std::string>& begin, const std::optional<std::string>& end)
{
    return "使用期限" + ZTCommonMethod::resetDate(begin.value_or(""), kServerTimeFormat, kDayFormat) + "-" +
           ZTCommonMethod::resetDate(end.value_or(""), kServerTimeFormat, kDayFormat);
}

void ZTCouponCell::setCellFrame(std::shared_ptr<ZTCouponCellFrame> cellFrame)
{
    cellFrame_ = std::move(cellFrame);
    // A null layout is stored, but the views keep their last frames and contents.
    if (!cellFrame_)
        return;
    const auto& f = *cellFrame_;
    backView_->setFrame(f.backViewFrame);
    nameLabel_->setFrame(f.nameLabelFrame);
    timeLimitLabel_->setFrame(f.timeLimitLabelFrame);
    signView_->setFrame(f.signViewFrame);
    priceLabel_->setFrame(f.priceLabelFrame);
    selectSign_->setFrame(f.selectSignFrame);

    // A layout without a coupon is drawn from this empty one, so the code below needs no null
    // checks: the name is blank and the price is that of zero.
    static const ZTCouponEntity none;
    const ZTCouponEntity& coupon = f.couponEntity() ? *f.couponEntity() : none;
    nameLabel_->setText(coupon.name.value_or(""));
    const float value = coupon.data ? coupon.data->value : 0;
    priceLabel_->setText("￥" + entity::fenText(entity::toFen(value)));

    // Worked out on demand, since an expired row shows a fixed text and needs no dates.
    const auto period = [&] { return periodText(coupon.valid_begin_time, coupon.valid_end_time); };
    switch (f.couponType) {
    case ZTCouponCellFrame::kChoice:
    case ZTCouponCellFrame::kNotUsed:
        signView_->setImage(ui::Image::named(ZTCouponCellFrame::kAvailableImage));
        usedSignView_->setHidden(true);
        selectSign_->setImage(ui::Image::named(ZTCouponCellFrame::kSelectSignImage));
        // The two usable kinds share this code, but the select mark needs both choice mode and a
        // chosen row.
        selectSign_->setHidden(f.couponType != ZTCouponCellFrame::kChoice || !f.isSelected);
        timeLimitLabel_->setText(period());
        break;
    case ZTCouponCellFrame::kUsed: {
        signView_->setImage(ui::Image::named(ZTCouponCellFrame::kUnavailableImage));
        const ui::Image used = ui::Image::named(ZTCouponCellFrame::kUsedSignImage);
        const ui::Size u = used.size();
        usedSignView_->setImage(used);
        // Centres the mark at its natural image size: a mark 60 wide in a sign 100 wide starts at
        // x = (100 - 60) / 2 = 20.
        usedSignView_->setFrame({(f.signViewFrame.width() - u.width) / 2, (f.signViewFrame.height() - u.height) / 2,
                                 u.width, u.height});
        usedSignView_->setHidden(false);
        selectSign_->setHidden(true);
        timeLimitLabel_->setText(period());
        break;
    }
    case ZTCouponCellFrame::kExpired:
        signView_->setImage(ui::Image::named(ZTCouponCellFrame::kUnavailableImage));
        usedSignView_->setHidden(true);
        selectSign_->setHidden(true);
        timeLimitLabel_->setText(std::string(kExpiredText));
        break;
    default:
        timeLimitLabel_->setText({});
        break;
    }
}
