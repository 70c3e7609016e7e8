/*
 * Shows a one-field form for an order number, with a tip below it and a cancel and a complete
 * button in the navigation bar. The form is the root of a navigation stack of its own, which gives
 * it the bar that holds its title and buttons. viewDidLoad fills the bar, while createUI builds
 * the field that completeMethod later reads.
 */
#include "app/orders/coupon/ZTAddPurchasedGoodsVC.h"

#include "app/shell/NavigationController.h"
#include "app/shell/kit/Tools.h"
#include "app/shell/kit/ZTCommonMethod.h"

#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TextField.h"

namespace {

// Field and tip, from the top of the view (under the stack's bar).
constexpr double kFieldY = 10;
constexpr double kFieldHeight = 38;
constexpr double kFieldMargin = 10;
constexpr double kTipX = 10;
// The field ends at 10 + 38 = 48, so the tip starts 7 points below it; a taller field needs this
// moved too.
constexpr double kTipY = 55;

} // namespace

ZTAddPurchasedGoodsVC::ZTAddPurchasedGoodsVC() = default;
ZTAddPurchasedGoodsVC::~ZTAddPurchasedGoodsVC() = default;

std::shared_ptr<ui::NavigationController> ZTAddPurchasedGoodsVC::inOwnStack()
{
    // The caller gets the stack, not the form, and has to present it modally for backMethod's
    // dismissal to close it.
    return ui::NavigationController::withRoot<NavigationController>(std::make_shared<ZTAddPurchasedGoodsVC>());
}

void ZTAddPurchasedGoodsVC::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    setTitle(std::string(kTitle));
    auto self = sharedAs<ZTAddPurchasedGoodsVC>();
    // Both bar buttons share this setup; the member pointer decides which method a tap runs on
    // this controller.
    auto barButton = [&](std::string_view image, std::string_view highlighted, double titleLeft,
                         void (ZTAddPurchasedGoodsVC::*action)()) {
        auto button = ui::Button::make({0, 0, kButtonSide, kButtonSide});
        button->setImage(ui::Image::named(image), ui::ControlState::Normal);
        button->setImage(ui::Image::named(highlighted), ui::ControlState::Highlighted);
        button->setTitleEdgeInsets({0, titleLeft, 0, 0});
        button->addTarget(self, action, ui::ControlEvent::TouchUpInside);
        return button;
    };
    cancelButton_ = barButton(kCancelImage, kCancelHighlightedImage, -20, &ZTAddPurchasedGoodsVC::backMethod);
    cancelButton_->setIdentifier("addPurchasedCancel");
    completeButton_ =
        barButton(kCompleteImage, kCompleteHighlightedImage, 20, &ZTAddPurchasedGoodsVC::completeMethod);
    completeButton_->setIdentifier("addPurchasedComplete");
    navigationItem()->setLeftBarButtonItem(ui::BarButtonItem::withCustomView(cancelButton_));
    navigationItem()->setRightBarButtonItem(ui::BarButtonItem::withCustomView(completeButton_));
}

void ZTAddPurchasedGoodsVC::createUI()
{
    // Widths come from the screen, not from the view's bounds, and are set once: on a 320-point
    // screen the tip is 300 wide.
    const double width = ui::Screen::main().applicationFrame().width();
    textfield_ = ui::TextField::make({0, kFieldY, width, kFieldHeight});
    textfield_->setBackgroundColor(ui::Color::white());
    textfield_->setFont(ui::Font::systemFont(kFieldFontSize));
    textfield_->setTextColor(ZTCommonMethod::hexColor(kFieldColor, 1));
    textfield_->setPlaceholder(std::string(kPlaceholder));
    textfield_->setContentVerticalAlignment(ui::ContentVerticalAlignment::Center);
    // An inner margin before the number.
    textfield_->setLeftView(ui::View::make({0, 0, kFieldMargin, kFieldHeight}));
    // Keeps the margin both while the field is empty and during typing, so the text doesn't jump
    // sideways.
    textfield_->setLeftViewMode(ui::TextFieldViewMode::Always);
    textfield_->setIdentifier("purchasedOrderNumber");
    view()->addSubview(textfield_);

    const auto tipFont = ui::Font::systemFont(kTipFontSize);
    tipLabel_ = ui::Label::make({kTipX, kTipY, width - 2 * kTipX, tipFont.lineHeight()});
    tipLabel_->setFont(tipFont);
    tipLabel_->setTextColor(ZTCommonMethod::hexColor(kTipColor, 1));
    tipLabel_->setText(std::string(kTip));
    view()->addSubview(tipLabel_);
}

void ZTAddPurchasedGoodsVC::viewWillAppear(bool animated)
{
    BaseViewController::viewWillAppear(animated);
    // The title and buttons live in the stack's bar, so it stays.
    if (auto nav = navigationController())
        nav->setNavigationBarHidden(false, false);
}

// Dismisses rather than pops, because a stack's root has nothing beneath it to pop to.
void ZTAddPurchasedGoodsVC::backMethod() { dismissViewController(true); }

void ZTAddPurchasedGoodsVC::completeMethod()
{
    // The keyboard goes down before the check, so this happens for an empty field as well.
    textfield_->resignFirstResponder();
    if (textfield_->text().empty())
        Tools::showToastWithMessage(kEmptyNumberToast);
}
