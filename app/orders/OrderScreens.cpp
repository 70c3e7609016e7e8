/*
 * Gathers the screen registrations of the order area behind one call, each made by a function of
 * its own.
 */
#include "app/orders/OrderScreens.h"

#include "app/orders/address/ZTAddressListVC.h"
#include "app/orders/aftersale/ZTRefundVC.h"
#include "app/orders/cart/ZTShoppingCartVC.h"
#include "app/orders/confirm/ZTDeliverVC.h"
#include "app/orders/confirm/ZTSureOrderVC.h"
#include "app/orders/coupon/ZTCouponVC.h"
#include "app/orders/coupon/ZTUserStoreInfoVC.h"
#include "app/orders/list/ZTPurchasedGoodsVC.h"
#include "app/orders/pay/ZTOrderCompleteVC.h"

void registerOrderScreens()
{
    // A screen added to this area needs its function called here too, or this call leaves it
    // unregistered.
    registerSureOrderScreen();
    registerAddressListScreen();
    registerDeliverScreen();
    registerOrderCompleteScreen();
    registerShoppingCartScreen();
    registerCouponScreens();
    registerMyMallScreens();
    registerOrderListScreens();
    registerRefundScreen();
}
