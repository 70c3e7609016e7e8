/*
 * Hosts the content of one confirmation row by picking, making and showing one of five inner
 * views. setShowStyle only records the style; setOrderEntity then builds the goods, coupon or
 * settlement view, while the address views wait for setSelectAddress. All of them go through
 * show(), which hides the others, so a reused row changes its content without being rebuilt.
 */
#include "app/orders/confirm/ZTSureOrderCell.h"

#include "app/orders/address/ZTAddressCell.h"
#include "app/orders/address/ZTAddressCellFrame.h"
#include "app/orders/address/ZTNoAddressCell.h"
#include "app/orders/address/ZTNoAddressCellFrame.h"
#include "app/orders/confirm/ZTAmountView.h"
#include "app/orders/confirm/ZTCouponShowView.h"
#include "app/orders/confirm/ZTGoodsInfoView.h"
#include "app/service/entity/ZTMakeOrderEntity.h"
#include "app/shell/kit/Tools.h"

#include "platform/ui/Screen.h"

ZTSureOrderCell::ZTSureOrderCell(ui::TableViewCellStyle style, std::string reuseIdentifier)
    : ui::TableViewCell(style, std::move(reuseIdentifier))
{
    setSelectionStyle(ui::TableViewCellSelectionStyle::None);
}

ZTSureOrderCell::~ZTSureOrderCell() = default;

// Finds the first made view that is not hidden. It relies on show() leaving one visible, so a view
// shown by other means could be hidden behind an earlier one in this list.
std::shared_ptr<ui::View> ZTSureOrderCell::shownView() const
{
    for (const std::shared_ptr<ui::View>& view : std::initializer_list<std::shared_ptr<ui::View>>{
             addressCell_, noAddressCell_, goodsInfoView_, couponShowView_, amountView_})
        if (view && !view->isHidden())
            return view;
    return nullptr;
}

// Swaps the visible view and gives it the full screen width. A null view hides whatever has been
// made and stops there. A new inner view has to be added to this list and to the one in
// shownView().
void ZTSureOrderCell::show(const std::shared_ptr<ui::View>& view, double height)
{
    for (const std::shared_ptr<ui::View>& other : std::initializer_list<std::shared_ptr<ui::View>>{
             addressCell_, noAddressCell_, goodsInfoView_, couponShowView_, amountView_})
        if (other)
            other->setHidden(other != view);
    if (!view)
        return;
    // Added the first time it is shown and kept from then on, so switching styles does not stack
    // views.
    if (!view->superview())
        contentView()->addSubview(view);
    view->setFrame({0, 0, ui::Screen::main().applicationFrame().width(), height});
}

void ZTSureOrderCell::setShowStyle(int showStyle)
{
    showStyle_ = showStyle;
    isSetStyle_ = true;
}

void ZTSureOrderCell::setOrderEntity(const std::shared_ptr<ZTMakeOrderEntity>& reply)
{
    // The reply is not stored either, so the row stays as it was until a style is set.
    if (!isSetStyle_) {
        Tools::showToastWithMessage(kNoStyleText);
        return;
    }
    orderEntity_ = reply;
    switch (showStyle_) {
    case kGoods:
        if (!goodsInfoView_)
            goodsInfoView_ = std::make_shared<ZTGoodsInfoView>();
        goodsInfoView_->setParentVC(parentVC_.lock());
        goodsInfoView_->setOrderEntity(reply);
        show(goodsInfoView_, ZTGoodsInfoView::contentHeight(reply.get()));
        break;
    case kCoupon:
        showCoupons();
        break;
    case kAmount:
        if (!amountView_)
            amountView_ = std::make_shared<ZTAmountView>();
        show(amountView_, ZTAmountView::contentHeight());
        amountView_->setOrderEntity(reply);
        break;
    default: // the address row shows on its own setter
        break;
    }
}

// Runs from both setOrderEntity and setCouponEntitys, so the row is right whichever comes last.
// Until the second call it shows the coupons the cell held before. With no settlement, or once the
// reply is gone, the largest discount is 0.
void ZTSureOrderCell::showCoupons()
{
    if (!couponShowView_)
        couponShowView_ = std::make_shared<ZTCouponShowView>();
    const auto reply = orderEntity_.lock();
    const ZTAmountEntity* amounts = reply && reply->order ? reply->order->settlement_detail.get() : nullptr;
    couponShowView_->setCoupons(couponEntitys_);
    couponShowView_->setMax_discount(amounts ? amounts->max_discount : 0);
    show(couponShowView_, ZTCouponShowView::contentHeight());
    couponShowView_->setOrderEntity(reply);
}

// Stores the address for any style but shows it only in an address row, so setShowStyle has to run
// first. A null address brings up the prompt.
void ZTSureOrderCell::setSelectAddress(std::shared_ptr<ZTAddressEntity> address)
{
    selectAddress_ = std::move(address);
    if (showStyle_ != kAddress)
        return;
    if (selectAddress_) {
        if (!addressCell_) {
            addressCell_ = std::make_shared<ZTAddressCell>(ui::TableViewCellStyle::Default, "addressCell");
            // A plain view here: the confirmation's table takes the tap.
            addressCell_->setUserInteractionEnabled(false);
            addressCellFrame_ = std::make_shared<ZTAddressCellFrame>();
        }
        // The frame object gets the address before its cellHeight is read on the next line, or the
        // row would be sized for the previous address.
        addressCellFrame_->setAddressEntity(selectAddress_);
        show(addressCell_, addressCellFrame_->cellHeight);
        addressCell_->setCellFrame(addressCellFrame_);
    } else {
        if (!noAddressCell_) {
            noAddressCell_ = std::make_shared<ZTNoAddressCell>(ui::TableViewCellStyle::Default, "noAddressCell");
            noAddressCell_->setBackgroundColor(ui::Color::clear());
            noAddressCell_->setUserInteractionEnabled(false);
            noAddressCellFrame_ = std::make_shared<ZTNoAddressCellFrame>();
        }
        show(noAddressCell_, ZTNoAddressCellFrame::kCellHeight);
        noAddressCell_->setCellFrame(noAddressCellFrame_);
    }
}

void ZTSureOrderCell::setCouponEntitys(std::vector<std::shared_ptr<ZTCouponEntity>> coupons)
{
    couponEntitys_ = std::move(coupons);
    if (showStyle_ == kCoupon)
        showCoupons();
}
