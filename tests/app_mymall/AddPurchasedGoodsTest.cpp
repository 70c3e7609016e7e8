// The add-purchased-goods form, presented as the root of its own styled
// stack: its bar, field and tip, and its two buttons (cancel closes; confirm
// refuses only an empty number and sends nothing).
#include "app/orders/coupon/ZTAddPurchasedGoodsVC.h"
#include "app/shell/NavigationController.h"
#include "tests/app_mymall/MyMallTestSupport.h"
#include "tests/support/Snapshots.h"

#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TextField.h"
#include "platform/ui/testing/EventDriver.h"

namespace {

using namespace mymalltest;
using ui::testing::EventDriver;

// Puts the form up over a plain root, drives it with taps and typed text, and reads back its
// views, the toasts and the sandbox's request count. Each test starts with present(), which sets
// two stacks: nav, the one that presents, and stack, the presented one that holds the form.
// Comparing nav's presented controller with stack tells whether the form is still up. The stack
// keeps the form alive, so a test of its release has to give up the fixture's pointer as well as
// its own.
class AddPurchasedGoodsTest : public MyMallScreenTest {
protected:
    // The form presented, animated, over a plain root.
    std::shared_ptr<ZTAddPurchasedGoodsVC> present()
    {
        // A new root on each call, so the loop over several numbers starts each case with nothing
        // presented, although the case before left its form up.
        nav = ui::NavigationController::withRoot(std::make_shared<BaseViewController>());
        window->setRootViewController(nav);
        pump();
        stack = std::dynamic_pointer_cast<NavigationController>(ZTAddPurchasedGoodsVC::inOwnStack());
        auto form = stack ? std::dynamic_pointer_cast<ZTAddPurchasedGoodsVC>(stack->topViewController()) : nullptr;
        // Null rather than a fatal assertion, because those can only return from a void function;
        // the callers assert on the result.
        if (!form)
            return nullptr;
        nav->presentViewController(stack, true);
        // The presentation is animated, so the clock moves on before a test measures or taps
        // anything.
        advance(1);
        settle();
        return form;
    }
    std::shared_ptr<NavigationController> stack;
};

TEST_F(AddPurchasedGoodsTest, TitleAndButtonsStandInThePresentedStacksBar)
{
    auto form = present();
    ASSERT_TRUE(form);
    ASSERT_EQ(nav->presentedViewController(), stack);
    EXPECT_FALSE(stack->isNavigationBarHidden());
    // The title has to come from the form's navigation item: the stack's own stays empty, and the
    // form's own bar is hidden so that only the stack's bar shows.
    EXPECT_EQ(stack->navigationItem()->title(), "");
    EXPECT_EQ(form->navigationItem()->title(), "添加订单");
    EXPECT_TRUE(form->navigationbar()->isHidden());

    struct Side {
        std::shared_ptr<ui::BarButtonItem> item;
        std::shared_ptr<ui::Button> button;
        std::string image;
        double titleLeft;
    };
    // The title insets mirror each other: -20 on the left for cancel, 20 for complete.
    const std::vector<Side> sides = {
        {form->navigationItem()->leftBarButtonItem(), form->cancelButton(), "zt_goods_addpurchased_cancel", -20},
        {form->navigationItem()->rightBarButtonItem(), form->completeButton(), "zt_goods_addpurchased_complete", 20},
    };
    for (const auto& side : sides) {
        SCOPED_TRACE(side.image);
        ASSERT_TRUE(side.item);
        EXPECT_EQ(side.item->customView(), side.button);
        EXPECT_EQ(side.button->frame().size, ui::Size(40, 40));
        EXPECT_EQ(side.button->image(ui::ControlState::Normal).name(), side.image);
        // The pressed image has the normal name with "_s" added, as in
        // "zt_goods_addpurchased_cancel_s".
        EXPECT_EQ(side.button->image(ui::ControlState::Highlighted).name(), side.image + "_s");
        EXPECT_EQ(side.button->titleEdgeInsets(), ui::EdgeInsets(0, side.titleLeft, 0, 0));
    }

    const double W = ui::Screen::main().applicationFrame().width();
    auto field = form->textfield();
    EXPECT_EQ(field->frame(), ui::Rect(0, 10, W, 38));
    // Under the stack's bar, which stays.
    EXPECT_EQ(field->convertRect(field->bounds(), nullptr).y(), stack->navigationBar()->frame().maxY() + 10);
    EXPECT_EQ(field->backgroundColor(), ui::Color::white());
    EXPECT_EQ(field->font(), ui::Font::systemFont(12));
    EXPECT_EQ(field->textColor(), ui::Color::hex(0xaeaeae));
    EXPECT_EQ(field->placeholder(), "请输入淘宝订单号");
    EXPECT_EQ(field->contentVerticalAlignment(), ui::ContentVerticalAlignment::Center);
    ASSERT_TRUE(field->leftView());
    // The left view is as high as the field and only pads it: its 10 points move the text in from
    // the edge, at all times because of the Always mode.
    EXPECT_EQ(field->leftView()->frame().size, ui::Size(10, 38));
    EXPECT_EQ(field->leftViewMode(), ui::TextFieldViewMode::Always);

    auto tip = form->tipLabel();
    // The field ends at 48 (10 + 38), so the tip starts 7 points below it. With 10 points free on
    // each side it is 300 wide on a 320-point screen.
    EXPECT_EQ(tip->frame(), ui::Rect(10, 55, W - 20, ui::Font::systemFont(10).lineHeight()));
    EXPECT_EQ(tip->text(), "*只有交易完成订单才能添加");
    EXPECT_EQ(tip->font(), ui::Font::systemFont(10));
    EXPECT_EQ(tip->textColor(), ui::Color::hex(0xff5800));
    pgtest::snapshotScreen(home(), "add-purchased.png");
}

TEST_F(AddPurchasedGoodsTest, ConfirmRefusesOnlyAnEmptyNumberAndSendsNothing)
{
    struct Case {
        std::string typed;
        std::vector<std::string> toasts;
    };
    const std::vector<Case> cases = {
        {"", {"订单号长度不可为0"}},
        {"   ", {}}, // blanks are a number to the form
        {"2016121312345678", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("\"" + c.typed + "\"");
        auto form = present();
        ASSERT_TRUE(form);
        // Cleared once the form is up, so the count of 0 below covers just the typing and the tap.
        server->clearLog();
        ASSERT_TRUE(form->textfield()->becomeFirstResponder());
        if (!c.typed.empty()) {
            ASSERT_TRUE(EventDriver::type(c.typed));
        }
        ASSERT_TRUE(EventDriver::tap(form->completeButton()));
        pump();
        // Confirming ends the editing in each case, also when the number is refused.
        EXPECT_FALSE(form->textfield()->isFirstResponder());
        EXPECT_EQ(shownTexts(), c.toasts);
        EXPECT_EQ(form->textfield()->text(), c.typed);
        EXPECT_EQ(nav->presentedViewController(), stack);
        EXPECT_EQ(server->requestCount(), 0u);
        // Gives the toast of the empty number time to go, since the next case expects no text to
        // be shown.
        advance(2);
    }
}

TEST_F(AddPurchasedGoodsTest, CancelClosesThePresentedStack)
{
    auto form = present();
    ASSERT_TRUE(form);
    std::weak_ptr<ZTAddPurchasedGoodsVC> weak = form;
    // The test's own strong pointer would keep the form alive, so from here on the form is reached
    // through the stack.
    form.reset();
    ASSERT_TRUE(EventDriver::tap(stack->topViewController()->navigationItem()->leftBarButtonItem()->customView()));
    advance(1);
    pump();
    EXPECT_FALSE(nav->presentedViewController());
    // After closing, the fixture's pointer may still hold the stack and with it the form. If the
    // form outlives this reset, something else, such as a button's action, is holding it.
    stack.reset();
    EXPECT_TRUE(weak.expired());
}

} // namespace
