/*
 * Builds the callbacks that finish an after-sale request. Both are made before the answer arrives
 * and run later, so they own copies of their texts and hold the order and the screen only weakly.
 */
#include "app/orders/aftersale/ZTAftersaleReplies.h"

#include "app/service/entity/ZTInnerOrderEntity.h"
#include "app/shell/BaseViewController.h"
#include "app/shell/kit/Tools.h"

#include "platform/foundation/NotificationCenter.h"

#include <any>
#include <string>

namespace ZTAftersaleReplies {

ZTOrderClient::Done accepted(std::string_view toast, std::string_view notification,
                             std::weak_ptr<ZTInnerOrderEntity> order, std::weak_ptr<BaseViewController> screen,
                             std::function<void(ZTInnerOrderEntity&)> mark)
{
    // The views are copied into strings because their characters may be gone when the answer
    // comes.
    return [toast = std::string(toast), notification = std::string(notification), order = std::move(order),
            screen = std::move(screen), mark = std::move(mark)] {
        Tools::showToastWithMessage(toast);
        if (auto taken = order.lock()) {
            // The change comes before the post so that observers read the order already updated.
            if (mark)
                mark(*taken);
            // Observers have to cast the payload to a shared_ptr of ZTInnerOrderEntity, the exact
            // type stored.
            fnd::NotificationCenter::defaultCenter().post(notification, nullptr, std::any(taken));
        }
        if (auto self = screen.lock())
            self->backToSuperviewAction();
    };
}

ZTOrderClient::Failure refused(std::string_view refusedDomain)
{
    return [refusedDomain = std::string(refusedDomain)](const fnd::Error& error) {
        if (error.domain == refusedDomain)
            Tools::showToastWithMessage(error.message);
        else
            Tools::hideHudMessage();
    };
}

} // namespace ZTAftersaleReplies
