/*
 * Shows what a refund of the order comes to, takes a written reason and sends both the order's ids
 * and the reason to the order client. The tip, the reason panel and the button are stacked, each
 * placed from the frame of the one above, so they are built in that order. The order is held
 * weakly and looked up once for the tip and again on submit, which means the screen can outlive
 * it. The outcome is left to the shared accepted and refused handlers.
 */
#include "app/orders/aftersale/ZTRefundVC.h"

#include "app/orders/aftersale/ZTAftersaleReplies.h"
#include "app/service/client/ZTOrderClient.h"
#include "app/service/entity/Money.h"
#include "app/service/entity/ZTAmountEntity.h"
#include "app/service/entity/ZTInnerOrderEntity.h"
#include "app/shell/CodeScreens.h"
#include "app/shell/kit/Tools.h"
#include "app/shell/kit/ZTCommonMethod.h"
#include "app/shell/views/RWTextView.h"

#include "platform/foundation/Strings.h"
#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"


namespace {

constexpr double kRefundFontSize = 14;

} // namespace

ZTRefundVC::ZTRefundVC() = default;
ZTRefundVC::~ZTRefundVC() = default;

void ZTRefundVC::createUI()
{
    showNavigationBar(std::string(kTitle));
    const double W = ui::Screen::main().applicationFrame().width();
    const ui::Font font = ui::Font::systemFont(kRefundFontSize);
    auto self = sharedAs<ZTRefundVC>();

    // Below the bar, with the gaps of 10 and 12 between the three.
    auto order = orderEntity();
    // Null when the order is gone or has no settlement; both amounts in the tip then come from 0.
    const auto settlement = order ? order->settlement_detail : nullptr;
    tipLabel_ = ui::Label::make({0, kBarHeight, W, kTipHeight});
    // The arguments follow the order of the two places in kTipFormat: first the paid amount, then
    // the postage contained in it.
    tipLabel_->setText(fnd::format(kTipFormat,
                                   entity::fenText(entity::toFen(settlement ? settlement->pay_amount : 0)),
                                   entity::fenText(entity::toFen(settlement ? settlement->deliver_price : 0))));
    tipLabel_->setFont(font);
    tipLabel_->setTextAlignment(ui::TextAlignment::Center);
    tipLabel_->setTextColor(ZTCommonMethod::hexColor("ff5800", 1));
    tipLabel_->setBackgroundColor(ZTCommonMethod::hexColor("f6ecc3", 0.7f));
    view()->addSubview(tipLabel_);

    reasonPanel_ = ui::View::make({0, tipLabel_->frame().maxY() + 10, W, kReasonHeight});
    reasonPanel_->setBackgroundColor(ui::Color::white());
    // The caption ends at 5 + 65 = 70, exactly where the text view begins.
    auto name = ui::Label::make({5, 8, 65, font.lineHeight()});
    name->setText(std::string(kReasonName));
    name->setFont(font);
    name->setTextColor(ZTCommonMethod::hexColor("808080", 1));
    reasonPanel_->addSubview(name);
    reasonView_ = RWTextView::make({70, 0, W - 75, kReasonHeight});
    reasonView_->setFont(font);
    reasonView_->setNumberLimit(kReasonLimit);
    reasonView_->setIdentifier("refundReason");
    reasonPanel_->addSubview(reasonView_);
    view()->addSubview(reasonPanel_);

    commitButton_ = ui::Button::make({5, reasonPanel_->frame().maxY() + 12, W - 10, kButtonHeight});
    commitButton_->setBackgroundColor(ZTCommonMethod::hexColor("ff5800", 1));
    commitButton_->layer().cornerRadius = 4;
    // Clips the button's content to the rounded corners.
    commitButton_->layer().masksToBounds = true;
    commitButton_->setTitle(std::string(kCommitTitle), ui::ControlState::Normal);
    commitButton_->titleLabel()->setFont(font);
    commitButton_->setIdentifier("refundCommit");
    commitButton_->addTarget(self, &ZTRefundVC::commitRefund, ui::ControlEvent::TouchUpInside);
    view()->addSubview(commitButton_);

    auto tap = std::make_shared<ui::TapGestureRecognizer>();
    tap->numberOfTapsRequired = 1;
    tap->numberOfTouchesRequired = 1;
    // The button and the input under the tap still get their touches.
    tap->setCancelsTouchesInView(false);
    // A tap anywhere on the screen's view puts the keyboard away, through tapView.
    tap->addTarget(self, &ZTRefundVC::tapView);
    view()->addGestureRecognizer(tap);
}

// The check matters for calls before createUI, when there is no text view yet.
void ZTRefundVC::hideKeyboard()
{
    if (reasonView_)
        reasonView_->resignFirstResponder();
}

void ZTRefundVC::commitRefund()
{
    hideKeyboard();
    // Copied once, so the text that was checked is also the text that is sent.
    const std::string reason = reasonView_ ? reasonView_->text() : std::string();
    if (reason.empty()) {
        Tools::showToastWithMessage(kNoReasonText);
        return;
    }
    // The weak reference may have run out since the views were built; the submit then ends without
    // a request.
    auto order = orderEntity();
    if (!order)
        return;
    // Unlike the return of goods, this hands over no function that changes the order, only the
    // order itself for the notification.
    ZTOrderClient::requestForApplyForRefundWithOrderId(
        order->id, order->extern_order_id, reason,
        ZTAftersaleReplies::accepted(kRefundedText, kRefundSuccessNotification, order, sharedAs<BaseViewController>()),
        ZTAftersaleReplies::refused(ZTOrderClient::kRefundRefusedDomain));
}

// Ties the class name to the class, so the screen can be opened by that name; it has to run before
// such an opening.
void registerRefundScreen() { CodeScreens::registerClass<ZTRefundVC>(ZTRefundVC::kClassName); }
