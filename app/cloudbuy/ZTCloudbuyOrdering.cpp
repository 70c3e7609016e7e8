/*
 * Books shares of a cloud-buy goods and moves on to paying for them. createOrder puts a waiting
 * message over the parent's view, sends the request and, in whichever callback runs, takes the
 * message down before anything else is shown. A reply with a usable order number goes on to
 * showPayView; a reply without one ends in a toast. Both callbacks hold the parent weakly, so a
 * pending request does not keep a closed screen alive.
 */
#include "app/cloudbuy/ZTCloudbuyOrdering.h"

#include "app/orders/pay/ZTOrderCompleteVC.h"
#include "app/service/client/ZTCommunityReply.h"
#include "app/service/client/ZTOrderClient.h"
#include "app/service/entity/ZTCreateRecordEntity.h"
#include "app/shell/CodeScreens.h"
#include "app/shell/kit/Tools.h"

#include "platform/foundation/Strings.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ViewController.h"

namespace ZTCloudbuyOrdering {

void createOrder(const std::shared_ptr<ui::ViewController>& parent, const std::optional<std::string>& goodsId,
                 std::int32_t copies)
{
    if (!parent)
        return;
    Tools::showHudWithMessage(std::string(kWaitText), parent->view());
    const std::weak_ptr<ui::ViewController> weakParent = parent;
    ZTOrderClient::requestForCreateCloudBuyOrderWithGoodsID(
        goodsId, fnd::format("%d", copies),
        [weakParent](std::shared_ptr<ZTCreateRecordEntity> record) {
            const auto parent = weakParent.lock();
            if (!parent)
                return;
            Tools::hideHudMessageWithView(parent->view());
            // A missing record, a missing user_cloud and an absent number all come out as nullopt
            // here, so the one test below covers them together with an empty number.
            const auto orderId = record && record->user_cloud ? record->user_cloud->extern_order_id : std::nullopt;
            if (!orderId || orderId->empty()) {
                Tools::showToastWithMessage(kBuyFailedText);
                return;
            }
            showPayView(parent, *orderId);
        },
        [weakParent](const fnd::Error& error) {
            const auto parent = weakParent.lock();
            if (!parent)
                return;
            Tools::hideHudMessageWithView(parent->view());
            // Transport failures are reported by the request layer.
            if (error.domain == ZTCommunityReply::kRefusedDomain)
                Tools::showToastWithMessage(error.message.empty() ? std::string(kBuyFailedText) : error.message);
        });
}

void showPayView(const std::shared_ptr<ui::ViewController>& parent, const std::string& orderId)
{
    const auto navigation = parent ? parent->navigationController() : nullptr;
    if (!navigation)
        return;
    auto pay = CodeScreens::make(ZTOrderCompleteVC::kClassName);
    // The screen is made by name and comes back as a general type, so the cast is needed to hand
    // over the order number and the opener. Both are set before the push.
    if (auto screen = std::dynamic_pointer_cast<ZTOrderCompleteVC>(pay)) {
        screen->setOrder_id(orderId);
        screen->setPushVC(parent);
    }
    navigation->pushViewController(pay, true);
}

} // namespace ZTCloudbuyOrdering
