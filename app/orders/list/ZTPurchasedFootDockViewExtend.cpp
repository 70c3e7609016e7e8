/*
 * Runs the action bar of an order, from choosing its buttons to carrying out a tap. One button per
 * action is created hidden, and setting an order shows and places those its status allows. All
 * buttons share one handler, which tells them apart by tag. Cancelling, receiving and deleting ask
 * for confirmation, call the service and announce success by notification, while paying, editing,
 * returning and tracking push a screen on the parent's navigation stack.
 */
#include "app/orders/list/ZTPurchasedFootDockViewExtend.h"

#include "app/orders/aftersale/ZTRebackVC.h"
#include "app/orders/confirm/ZTSureOrderVC.h"
#include "app/orders/list/ZTPurchasedStyle.h"
#include "app/orders/pay/ZTOrderCompleteVC.h"
#include "app/partner/ZTWebViewVC.h"
#include "app/service/ZTConfig.h"
#include "app/service/client/ZTCommunityReply.h"
#include "app/service/client/ZTOrderClient.h"
#include "app/service/entity/ZTInnerOrderEntity.h"
#include "app/shell/Storyboards.h"
#include "app/shell/kit/Tools.h"
#include "app/shell/kit/ZTCommonMethod.h"

#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Button.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"

#include <functional>

namespace {

using ZTOrderStatus::Action;

// Identifiers of the buttons, with the order number after them.
constexpr std::array<std::string_view, ZTPurchasedFootDockViewExtend::kActionCount> kIdentifiers = {
    "contact", "cancel", "edit", "pay", "delivery", "receive", "return", "delete"};

// The enumeration value is the index into the buttons and the identifiers, and also the button's
// tag. A new or moved action must therefore take the same position in kIdentifiers and fit within
// kActionCount.
std::size_t slotOf(Action action) { return static_cast<std::size_t>(action); }

using Send = void (*)(const ZTOrderClient::OptionalText&, const ZTOrderClient::OptionalText&, ZTOrderClient::Done,
                      ZTOrderClient::Failure);

// After the member confirmed in the alert: the change for the order captured
// when the alert was shown, announced only when the service accepted it.
void confirmThenSend(std::string_view title, std::string_view message, std::shared_ptr<ZTInnerOrderEntity> order,
                     Send send, std::string_view notification)
{
    auto alert = ui::AlertView::make(std::string(title), std::string(message), {},
                                     std::string(ZTPurchasedFootDockViewExtend::kCancelTitle),
                                     {std::string(ZTPurchasedFootDockViewExtend::kConfirmTitle)});
    // The handler owns the order, because the view holds it only weakly and its card may show
    // another order by the time the member answers. It does not refer to the view at all. The
    // notification name is kept as a view, so its text must outlive the request.
    alert->setClickHandler([order = std::move(order), send, notification](ui::AlertView&, int buttonIndex) {
        // Index 1 is the confirm button, which follows the cancel button; any other answer sends
        // nothing.
        if (buttonIndex != 1)
            return;
        // Both order numbers are passed on as optionals, so a missing one reaches the request as
        // missing and not as empty text.
        send(
            order->id, order->extern_order_id,
            [order, notification] {
                // The order travels with the notification so that listeners can tell which one
                // changed. Nothing here alters its status or refreshes the bar.
                fnd::NotificationCenter::defaultCenter().post(notification, nullptr, order);
            },
            [](const fnd::Error& error) {
                // Transport failures are reported by the request layer.
                if (error.domain == ZTCommunityReply::kRefusedDomain)
                    Tools::showToastWithMessage(error.message);
            });
    });
    alert->show();
}

} // namespace

ZTPurchasedFootDockViewExtend::ZTPurchasedFootDockViewExtend()
{
    setBackgroundColor(ui::Color::white());
    for (std::size_t i = 0; i < buttons_.size(); ++i) {
        const auto action = static_cast<Action>(i);
        std::shared_ptr<ui::Button> button;
        // Paying is the one filled button; the others share the outlined style.
        if (action == Action::Pay) {
            button = ui::Button::make();
            button->titleLabel()->setFont(ui::Font::systemFont(ZTPurchasedStyle::kButtonFontSize));
            button->setTitleColor(ui::Color::white(), ui::ControlState::Normal);
            button->setBackgroundColor(ZTCommonMethod::hexColor(ZTPurchasedStyle::kAccentColor, 1));
            button->layer().cornerRadius = ZTPurchasedStyle::kButtonCornerRadius;
            button->layer().masksToBounds = true;
        } else {
            button = ZTPurchasedStyle::makeOutlinedButton();
        }
        button->setTitle(std::string(ZTOrderStatus::title(action)), ui::ControlState::Normal);
        // act turns this tag back into the action, so it has to stay equal to the slot.
        button->setTag(static_cast<int>(i));
        button->setHidden(true);
        // Added once, as the button keeps the same action for every order; only its visibility,
        // place and identifier change.
        button->addTarget(this, &ZTPurchasedFootDockViewExtend::act, ui::ControlEvent::TouchUpInside);
        addSubview(button);
        buttons_[i] = std::move(button);
    }
}

const std::shared_ptr<ui::Button>& ZTPurchasedFootDockViewExtend::button(Action action) const
{
    return buttons_[slotOf(action)];
}

void ZTPurchasedFootDockViewExtend::hideAll()
{
    for (const auto& button : buttons_)
        button->setHidden(true);
}

void ZTPurchasedFootDockViewExtend::setOrderEntity(const std::shared_ptr<ZTInnerOrderEntity>& order)
{
    orderEntity_ = order;
    // Hiding everything first clears the buttons of the previous order. It also leaves the bar
    // empty for a null order or a status without actions.
    hideAll();
    if (!order)
        return;
    const double W = ui::Screen::main().applicationFrame().width();
    const auto& actions = ZTOrderStatus::actions(order->status);
    const std::string number = order->extern_order_id.value_or("");
    // Places are given from the right edge inwards, so a short list stays at the right end of the
    // bar.
    double x = W - kButtonStep;
    // Walking the list backwards keeps its left-to-right order on screen. For a sent order,
    // Receive lands one step from the right edge, Delivery two and ContactService three.
    for (auto it = actions.rbegin(); it != actions.rend(); ++it, x -= kButtonStep) {
        const auto& button = buttons_[slotOf(*it)];
        button->setFrame({x, 5, kButtonWidth, kButtonHeight});
        // For order number A1 the pay button becomes \"pay-A1\"; without a number it is \"pay-\".
        button->setIdentifier(std::string(kIdentifiers[slotOf(*it)]) + "-" + number);
        button->setHidden(false);
    }
}

void ZTPurchasedFootDockViewExtend::act(ui::Button& sender)
{
    // This strong reference keeps the order alive throughout the action. The tag is checked before
    // the cast, so only a listed action reaches the switch.
    auto order = orderEntity();
    if (!order || sender.tag() < 0 || sender.tag() >= kActionCount)
        return;
    switch (static_cast<Action>(sender.tag())) {
    case Action::ContactService:
        Tools::showToastWithMessage(Tools::kComingSoonText);
        break;
    case Action::Cancel:
        // The three confirmed actions differ only in their texts, the request and the
        // notification, so a further one needs just another call like this.
        confirmThenSend("温馨提示", "确认取消该订单吗？", order, &ZTOrderClient::requestForCancelOrder,
                        kCancelOrderSuccessNotification);
        break;
    case Action::Edit:
        edit(order);
        break;
    case Action::Pay:
        pay(order);
        break;
    case Action::Delivery:
        showDelivery(order);
        break;
    case Action::Receive:
        confirmThenSend("确认收货", "请确认您已收货，确认之后不可修改哦！", order,
                        &ZTOrderClient::requestForSureReceiveWithID, kSureReceiveSuccessNotification);
        break;
    case Action::Return:
        reback(order);
        break;
    case Action::Delete:
        confirmThenSend("温馨提示", "确认删除该订单吗？", order, &ZTOrderClient::requestFOrDeleteOrderWithOrderId,
                        kDeleteOrderSuccessNotification);
        break;
    }
}

// The parent is held weakly and may have no navigation controller; in either case the screen is
// dropped and nothing opens.
void ZTPurchasedFootDockViewExtend::push(std::shared_ptr<ui::ViewController> screen)
{
    auto parent = parentVC();
    auto nav = parent ? parent->navigationController() : nullptr;
    if (nav && screen)
        nav->pushViewController(std::move(screen), true);
}

// The payment screen gets the external order number, not the order itself, and also the list
// screen it was opened from.
void ZTPurchasedFootDockViewExtend::pay(const std::shared_ptr<ZTInnerOrderEntity>& order)
{
    auto screen = std::make_shared<ZTOrderCompleteVC>();
    screen->setOrder_id(order->extern_order_id);
    screen->setPushVC(parentVC());
    push(std::move(screen));
}

// The confirmation screen is handed the shared order of the list, not a copy made here.
void ZTPurchasedFootDockViewExtend::edit(const std::shared_ptr<ZTInnerOrderEntity>& order)
{
    auto screen = std::make_shared<ZTSureOrderVC>();
    screen->setOrderEntity(order);
    push(std::move(screen));
}

void ZTPurchasedFootDockViewExtend::showDelivery(const std::shared_ptr<ZTInnerOrderEntity>& order)
{
    auto page = std::make_shared<ZTWebViewVC>();
    page->setShowTitle(std::string(kDeliveryTitle));
    // A missing delivery id is passed as empty text, so the page is opened all the same.
    page->setShowURL(ZTConfig::deliveryPageURL(order->deliver_id.value_or("")));
    push(std::move(page));
}

// Asks for no confirmation and sends nothing here; the pushed screen receives the order and takes
// over.
void ZTPurchasedFootDockViewExtend::reback(const std::shared_ptr<ZTInnerOrderEntity>& order)
{
    auto screen = std::make_shared<ZTRebackVC>();
    screen->setOrderEntity(order);
    push(std::move(screen));
}
