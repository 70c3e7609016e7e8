/*
 * Shows the waiting text on the sheet's view each time it has appeared.
 */
#include "app/partner/home/ZTStoreProductViewController.h"

#include "app/shell/kit/HUDView+QX.h"

void ZTStoreProductViewController::viewDidAppear(bool animated)
{
    kit::StoreProductViewController::viewDidAppear(animated);
    QX::showSuccess(kWaitingText, view());
}
