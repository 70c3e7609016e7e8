// The refund request, which nothing opens yet: its layout, the reason check,
// and what the account service's acceptance or refusal changes.
#include "app/orders/aftersale/ZTRefundVC.h"
#include "app/service/entity/Money.h"
#include "app/service/entity/ZTAmountEntity.h"
#include "app/shell/views/RWTextView.h"
#include "tests/app_aftersale/AftersaleTestSupport.h"
#include "tests/support/Snapshots.h"

#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/testing/EventDriver.h"

namespace {

using namespace aftersaletest;
using ui::testing::EventDriver;

// Opens the refund request for a sandbox order, sets a reason and taps the button, then reads the
// recorded requests, the toast, the posts and the stack. An empty reason ends in the screen
// itself; the other reasons go to the account service, which accepts o7006 and refuses o7004.
// Posts has to be made before the commit, and the toast is read before advance(1), by which time
// an accepted request has gone back.
constexpr std::string_view kRefundPath = "mall/inner_order_ask_refund";

class RefundScreenTest : public AftersaleTest {
protected:
    std::shared_ptr<ZTRefundVC> openFor(const std::shared_ptr<ZTInnerOrderEntity>& order)
    {
        return push<ZTRefundVC>([&](ZTRefundVC& s) { s.setOrderEntity(order); });
    }
    // Reads the account service's records alone, so a request sent to another service would not be
    // counted.
    std::vector<sandbox::RecordedRequest> refunds() const { return server->requests(Service::Account, kRefundPath); }
    void commit(ZTRefundVC& screen, const std::string& reason)
    {
        // The text is set without focus, and a real tap follows, so the button also has to be
        // reachable on the screen.
        screen.reasonView()->setText(reason);
        ASSERT_TRUE(EventDriver::tap(screen.commitButton()));
        settle();
    }
};

TEST_F(RefundScreenTest, BandPanelAndButtonStandBelowTheBar)
{
    auto order = orderOf("o7006");
    ASSERT_TRUE(order && order->settlement_detail);
    auto screen = openFor(order);
    EXPECT_EQ(titleOf(*screen), "申请退款");
    const auto& s = *order->settlement_detail;
    // The band names the whole pay amount, and the delivery price as a part of it; nothing is
    // subtracted here.
    EXPECT_EQ(screen->tipLabel()->text(), "退回订单金额" + entity::fenText(entity::toFen(s.pay_amount)) +
                                              "元,含发货邮费" + entity::fenText(entity::toFen(s.deliver_price)) + "元");
    EXPECT_EQ(screen->tipLabel()->frame(), (ui::Rect{0, 64, W(), 30}));
    EXPECT_EQ(screen->tipLabel()->textColor(), ui::Color::rgb(0xff, 0x58, 0x00));
    // The band ends at 64 + 30 = 94, so the panel follows after 10 points. It ends at 104 + 134 =
    // 238, which leaves 12 points before the button.
    EXPECT_EQ(screen->reasonPanel()->frame(), (ui::Rect{0, 104, W(), 134}));
    EXPECT_EQ(screen->reasonView()->frame(), (ui::Rect{70, 0, W() - 75, 134}));
    EXPECT_EQ(screen->reasonView()->numberLimit(), 100);
    EXPECT_EQ(screen->commitButton()->frame(), (ui::Rect{5, 250, W() - 10, 35}));
    EXPECT_EQ(screen->commitButton()->layer().cornerRadius, 4);
    EXPECT_TRUE(EventDriver::findByText("退款理由:", screen->view()));

    // A tap anywhere gives up the keyboard.
    ASSERT_TRUE(screen->reasonView()->becomeFirstResponder());
    EventDriver::tapAt({W() / 2, 400});
    EXPECT_FALSE(screen->reasonView()->isFirstResponder());
    pgtest::snapshotScreen(home(), "refund.png");
}

TEST_F(RefundScreenTest, AnEmptyReasonSendsNothing)
{
    auto screen = openFor(orderOf("o7006"));
    commit(*screen, "");
    EXPECT_EQ(shownTexts(), std::vector<std::string>{"请撰写退款理由"});
    EXPECT_TRUE(refunds().empty());
}

TEST_F(RefundScreenTest, AnAcceptedRefundPostsOnceAndGoesBack)
{
    auto order = orderOf("o7006");
    Posts posts(ZTRefundVC::kRefundSuccessNotification);
    auto screen = openFor(order);
    // Blanks are a reason.
    commit(*screen, "  ");
    const auto sent = refunds();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].param("id"), "o7006");
    EXPECT_EQ(sent[0].param("extern_order_id"), "ZT20261206000106");
    EXPECT_EQ(sent[0].param("reason"), "  ");
    ASSERT_EQ(posts.count(), 1u);
    // The very order object the screen was given is posted, not a copy.
    EXPECT_EQ(posts.object<ZTInnerOrderEntity>(0), order);
    EXPECT_EQ(shownTexts(), std::vector<std::string>{"申请退款成功"});
    advance(1);
    EXPECT_NE(nav->topViewController(), screen);
    // This reads the sandbox's own record, so it shows that the service took the refund.
    EXPECT_EQ(stored("o7006")["status"], 20);
}

TEST_F(RefundScreenTest, ARefusalShowsTheServiceTextAndStays)
{
    // A received order is past refunding.
    auto order = orderOf("o7004");
    Posts posts(ZTRefundVC::kRefundSuccessNotification);
    auto screen = openFor(order);
    commit(*screen, "不想要了");
    // The screen does not check the order's status itself: the request goes out and the service
    // refuses it.
    EXPECT_EQ(refunds().size(), 1u);
    EXPECT_EQ(posts.count(), 0u);
    EXPECT_EQ(shownTexts(), std::vector<std::string>{"该订单不能申请退款"});
    advance(1);
    EXPECT_EQ(nav->topViewController(), screen);
    EXPECT_EQ(order->status, 40);
}

} // namespace
