/*
 * Fills the list of offers and carries out a confirmed exchange. createUI turns each offer string
 * into a layout object. The table shows these, and the dismissal handler later reads the amount
 * from the same objects, so what was displayed is what is requested.
 */
#include "app/orders/coupon/ZTExchangeCouponVC.h"

#include "app/orders/coupon/ZTExchangeCouponCellFrame.h"
#include "app/service/client/ZTStoreClient.h"
#include "app/service/entity/Money.h"
#include "app/shell/kit/Tools.h"

#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/NumberReading.h"

ZTExchangeCouponVC::ZTExchangeCouponVC() = default;
ZTExchangeCouponVC::~ZTExchangeCouponVC() = default;

void ZTExchangeCouponVC::createUI()
{
    showNavigationBar(std::string(kTitle));
    for (std::string_view offer : kOffers) {
        auto frame = std::make_shared<ZTExchangeCouponCellFrame>();
        frame->setExchangeAmount(fnd::floatValue(offer));
        cellFrames_.push_back(std::move(frame));
    }
    // Comes after the loop so that the table finds its rows already in cellFrames_.
    createTable();
}

std::string ZTExchangeCouponVC::confirmationText(float amount)
{
    return "您兑换的是" + entity::wholeYuanText(entity::toFen(amount)) + "元代金券";
}

void ZTExchangeCouponVC::alertViewDidDismissWithButtonIndex(ui::AlertView&, int buttonIndex)
{
    // Index 1 is the confirm button, the one title listed after cancel. Every other index leaves
    // without a request.
    if (buttonIndex != 1)
        return;
    const auto row = static_cast<std::size_t>(exchange_row_);
    if (row < cellFrames_.size())
        exchangeCoupon(cellFrames_[row]->wholeYuan(), view());
}

void ZTExchangeCouponVC::exchangeCoupon(int value, std::weak_ptr<ui::View> toastView)
{
    // A refusal is the client's toast; a transport failure shows nothing here.
    ZTStoreClient::requestForExchangeCouponsWithValue(
        value, 1,
        [toastView = std::move(toastView)] {
            fnd::NotificationCenter::defaultCenter().post(kExchangeCouponSuccessNotification);
            // lock() runs when the answer arrives, not when the request is sent, so it yields null
            // if the view has gone by then.
            Tools::showToastWithMessage(kSuccessText, toastView.lock());
        },
        nullptr);
}
