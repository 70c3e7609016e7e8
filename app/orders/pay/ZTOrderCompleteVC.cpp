/*
 * Takes an order number through payment: a pay button asks the server for a charge, the charge
 * goes as JSON to the payment function of the chosen channel, and the outcome comes back as a
 * notification that payResult reads. Where the screen goes next depends on its opener: a cloudbuy
 * screen is returned to directly after a successful payment, otherwise the navigation stack is
 * searched for the home container. The order number must be set before a button is pressed, and
 * the charge is kept as a member once it arrives.
 */
#include "app/orders/pay/ZTOrderCompleteVC.h"

#include "app/orders/RWPayFunction.h"
#include "app/service/client/ZTCommunityReply.h"
#include "app/service/client/ZTOrderClient.h"
#include "app/service/client/ZTPayClient.h"
#include "app/service/entity/ZTPingPPChargeEntity.h"
#include "app/shell/CodeScreens.h"
#include "app/shell/TabBarViewController.h"
#include "app/shell/ZTSiedslipViewController.h"
#include "app/shell/kit/Tools.h"
#include "app/shell/kit/ZTCommonMethod.h"

#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"

#include <algorithm>

ZTOrderCompleteVC::ZTOrderCompleteVC() = default;
ZTOrderCompleteVC::~ZTOrderCompleteVC() = default;

// Adds the button to the view itself; the caller only attaches the target. Subviews are stacked in
// the order of these calls.
std::shared_ptr<ui::Button> ZTOrderCompleteVC::makePayButton(std::string_view title, const ui::Rect& frame)
{
    auto button = ui::Button::make(ui::ButtonType::Custom);
    button->setFrame(frame);
    button->setBackgroundColor(ZTCommonMethod::hexColor(kButtonColor, 1));
    button->layer().cornerRadius = 4;
    button->layer().masksToBounds = true;
    button->setTitle(std::string(title), ui::ControlState::Normal);
    button->setTitleColor(ui::Color::white(), ui::ControlState::Normal);
    button->titleLabel()->setFont(ui::Font::systemFont(kButtonFontSize));
    view()->addSubview(button);
    return button;
}

void ZTOrderCompleteVC::createUI()
{
    showNavigationBar(std::string(kTitle));
    const ui::Size screen = ui::Screen::main().bounds().size;
    const double W = screen.width;
    const double H = screen.height;
    auto self = sharedAs<ZTOrderCompleteVC>();

    // Starts one button height below the place of a centred button: with H 568 and a kButtonHeight
    // of 40, y is 304 and not 264. The other views are placed from this frame, so it has to be set
    // first.
    alipayButton_ = makePayButton(kAlipayTitle, {15, (H - kButtonHeight) / 2 + kButtonHeight, W - 30, kButtonHeight});
    alipayButton_->addTarget(self, &ZTOrderCompleteVC::payMethod, ui::ControlEvent::TouchUpInside);
    unionPayButton_ = makePayButton(kUnionPayTitle, {15, alipayButton_->frame().maxY() + 10, W - 30, kButtonHeight});
    unionPayButton_->addTarget(self, &ZTOrderCompleteVC::unionPayMethod, ui::ControlEvent::TouchUpInside);

    const ui::Image picture = ui::Image::named(kSuccessImage);
    const ui::Size p = picture.size();
    // Centres the picture between the navigation bar and the Alipay button, then lifts it 30
    // points to make room for the caption. With a kBarHeight of 64, the button at 304 and a
    // picture 100 high, that is 70 + 64 - 30 = 104.
    const double pictureY = (alipayButton_->frame().minY() - kBarHeight - p.height) / 2 + kBarHeight - 30;
    successImageView_ = ui::ImageView::make({(W - p.width) / 2, pictureY, p.width, p.height});
    successImageView_->setContentMode(ui::ContentMode::Center);
    successImageView_->setImage(picture);
    view()->addSubview(successImageView_);

    captionLabel_ = ui::Label::make({(W - 120) / 2, successImageView_->frame().maxY() + 20, 120, 20});
    captionLabel_->setText(std::string(kCaption));
    captionLabel_->setFont(ui::Font::systemFont(kCaptionFontSize));
    captionLabel_->setTextAlignment(ui::TextAlignment::Center);
    captionLabel_->setTextColor(ui::Color::rgb(70, 70, 70));
    view()->addSubview(captionLabel_);

    seeButton_ = ui::Button::make(ui::ButtonType::Custom);
    // Margins of 115 on both sides leave 90 points for the link on a screen 320 wide.
    seeButton_->setFrame({115, unionPayButton_->frame().maxY() + 20, W - 230, kButtonHeight});
    ui::TextAttributes link;
    link.font = ui::Font::systemFont(kButtonFontSize);
    link.foregroundColor = ZTCommonMethod::hexColor(kSeeColor, 1);
    link.underline = ui::UnderlineStyle::Thick;
    seeButton_->setAttributedTitle(ui::AttributedString(std::string(kSeeTitle), link), ui::ControlState::Normal);
    seeButton_->addTarget(self, &ZTOrderCompleteVC::seeMethod, ui::ControlEvent::TouchUpInside);
    view()->addSubview(seeButton_);
}

void ZTOrderCompleteVC::viewWillAppear(bool animated)
{
    // After the base screen, which turns the swipe-back on.
    BaseViewController::viewWillAppear(animated);
    if (auto nav = navigationController())
        nav->interactivePopGestureRecognizer()->setEnabled(false);
}

void ZTOrderCompleteVC::viewWillDisappear(bool animated)
{
    BaseViewController::viewWillDisappear(animated);
    // The recognizer belongs to the navigation controller and is shared by its screens; left off,
    // it would stay off for the screens shown after this one.
    if (auto nav = navigationController())
        nav->interactivePopGestureRecognizer()->setEnabled(true);
}

void ZTOrderCompleteVC::payMethod() { requestCharge(Channel::Alipay); }

void ZTOrderCompleteVC::unionPayMethod() { requestCharge(Channel::UnionPay); }

void ZTOrderCompleteVC::requestCharge(Channel channel)
{
    // An empty number can only be refused by the server: refused here the same way.
    if (!order_id_ || order_id_->empty()) {
        Tools::showToastWithMessage(kNoOrderText);
        return;
    }
    // The HUD is not tied to this screen, so both callbacks hide it before anything else, even
    // when the screen is gone by then.
    Tools::showHudWithMessage(std::string(kChargingText));
    std::weak_ptr<ZTOrderCompleteVC> weak = sharedAs<ZTOrderCompleteVC>();
    auto success = [weak, channel](std::shared_ptr<ZTPingPPChargeEntity> charge) {
        Tools::hideHudMessage();
        if (!charge) {
            // A reply without a charge leaves nothing to pay.
            Tools::showToastWithMessage(kChargeFailedText);
            return;
        }
        // The channel travels with the callback, so the charge is paid through the one it was
        // requested for.
        if (auto self = weak.lock())
            self->payWithCharge(std::move(charge), channel);
    };
    auto failure = [](const fnd::Error& error) {
        Tools::hideHudMessage();
        // A refusal says why ("订单已支付或已失效"); anything else is the screen's own text.
        const bool refused = error.domain == ZTCommunityReply::kRefusedDomain && !error.message.empty();
        Tools::showToastWithMessage(refused ? std::string_view(error.message) : kChargeFailedText);
    };
    // Just one branch runs, so the callbacks are moved once.
    if (channel == Channel::Alipay)
        ZTPayClient::requestForPingPPAlipayOrderCreate(*order_id_, std::nullopt, std::move(success), std::move(failure));
    else
        ZTPayClient::requestForPingPPUnionpayOrderCreate(*order_id_, std::nullopt, std::move(success),
                                                         std::move(failure));
}

void ZTOrderCompleteVC::payWithCharge(std::shared_ptr<ZTPingPPChargeEntity> charge, Channel channel)
{
    // Must not be null, as it is dereferenced below; requestCharge has already turned away a reply
    // without a charge.
    orderCharge_ = std::move(charge);
    // One observation however often the member pays.
    payCompleteObserver_.reset();
    std::weak_ptr<ZTOrderCompleteVC> weak = sharedAs<ZTOrderCompleteVC>();
    // Registered before the payment starts, so a result posted straight away is not missed.
    payCompleteObserver_ = fnd::NotificationCenter::defaultCenter().addObserver(
        std::string(RWPayFunction::kPayCompleteNotification), [weak](const fnd::Notification& note) {
            // The locked pointer keeps the screen alive until payResult returns, although that
            // method may pop it from the stack.
            if (auto self = weak.lock())
                self->payResult(note);
        });
    const std::string chargeJSON = orderCharge_->toJSONString();
    if (channel == Channel::Alipay)
        RWPayFunction::AlipayInPingPPMethod(chargeJSON);
    else
        RWPayFunction::UnionPayInPingPPMethod(chargeJSON, sharedAs<ui::ViewController>());
}

// Decides by the class of the screen that pushed this one. Both payResult and seeMethod rely on
// it, so another cloudbuy entry point has to be added here to get the same treatment.
bool ZTOrderCompleteVC::openedFromCloudbuy() const
{
    const auto opener = pushVC();
    return CodeScreens::isScreenOfClass(opener.get(), kCloudbuyDetailClass) ||
           CodeScreens::isScreenOfClass(opener.get(), kMyCloudbuyClass);
}

void ZTOrderCompleteVC::payResult(const fnd::Notification& note)
{
    // A note whose object is not a std::string is ignored, and the screen stays as it is.
    const auto* result = std::any_cast<std::string>(&note.object);
    if (!result)
        return;
    auto& center = fnd::NotificationCenter::defaultCenter();
    if (*result == RWPayFunction::kSuccessResult) {
        Tools::showToastWithMessage(kPaidText);
        if (openedFromCloudbuy()) {
            // Pops only while this screen is on top; otherwise the pop would take away whatever
            // covers it. The notification goes out either way, after the pop, so its observers
            // find the opener already in front.
            if (auto nav = navigationController(); nav && nav->topViewController().get() == this)
                nav->popViewController(false);
            center.post(RWPayFunction::kCloudbuyPaySuccessNotification);
            return;
        }
    }
    backToHomeVC();
    center.post(RWPayFunction::kPaySuccessNotification);
}

void ZTOrderCompleteVC::backToHomeVC()
{
    auto nav = navigationController();
    if (!nav)
        return;
    const auto stack = nav->viewControllers();
    // Finds the lowest home container in the stack. Without one the stack is left unchanged, and
    // payResult still posts its notification.
    const auto home = std::find_if(stack.begin(), stack.end(), [](const std::shared_ptr<ui::ViewController>& screen) {
        return std::dynamic_pointer_cast<ZTSiedslipViewController>(screen) != nullptr;
    });
    if (home != stack.end())
        nav->popToViewController(*home, false);
}

void ZTOrderCompleteVC::backToStoreVC()
{
    auto nav = navigationController();
    if (!nav)
        return;
    // A copy of the stack, so the pop inside the loop does not disturb the iteration.
    const auto stack = nav->viewControllers();
    for (const auto& screen : stack) {
        auto container = std::dynamic_pointer_cast<ZTSiedslipViewController>(screen);
        if (!container)
            continue;
        // The tab is chosen before the pop, so the animation already uncovers the store.
        for (const auto& child : container->childViewControllers())
            if (auto tabs = std::dynamic_pointer_cast<TabBarViewController>(child))
                tabs->setSelectedIndex(kStoreTabIndex);
        nav->popToViewController(container, true);
    }
}

void ZTOrderCompleteVC::seeMethod()
{
    // The unpaid booking stays the server's business: the call sends nothing.
    if (openedFromCloudbuy())
        ZTOrderClient::requestForCancelCloudbuyWithExternOrderID(order_id_, nullptr, nullptr);
    // Runs for every opener and does not wait for the call above, which is given no callbacks.
    backToStoreVC();
}

void registerOrderCompleteScreen()
{
    // The key is the class's own kClassName, so changing that constant changes the name the screen
    // is registered under.
    CodeScreens::registerClass<ZTOrderCompleteVC>(ZTOrderCompleteVC::kClassName);
}
