// The prize claim against the sandbox: the default or a chosen address, the
// message box, the claim as the service receives it, and the claim that is
// refused, impossible or tapped twice.
#include "app/cloudbuy/ZTReceivePrizeVC.h"
#include "app/orders/address/ZTAddressCell.h"
#include "app/orders/address/ZTAddressCellFrame.h"
#include "app/orders/address/ZTAddressListVC.h"
#include "app/orders/address/ZTNoAddressCell.h"
#include "app/orders/address/ZTNoAddressCellFrame.h"
#include "app/service/entity/ZTAddressEntity.h"
#include "app/service/entity/ZTCloudbuyEntity.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/testing/EventDriver.h"
#include "tests/app_cloudbuy/CloudbuyTestSupport.h"
#include "tests/app_goods/GoodsPageTestSupport.h"
#include "tests/support/NotificationLog.h"

#include <memory>
#include <string>
#include <vector>

namespace {

using namespace storetest;
using goodstest::Items;
using ui::testing::EventDriver;

// Pushes the claim screen on the base fixture's navigation, with the sandbox answering its
// requests. The tests read the outcome from the recorded claims, the posted notifications, the
// messages shown and the screen left on top. The fixture holds the issue in cloud, so a test can
// take it away from the screen by resetting that pointer.
class ReceivePrizeTest : public cloudbuytest::RowSandboxTest {
protected:
    // The claim screen of the member's won issue cg01 #2, just pushed.
    std::shared_ptr<ZTReceivePrizeVC> push()
    {
        cloud = std::make_shared<ZTCloudbuyEntity>();
        cloud->id = "cg01";
        cloud->cloud_num = 2;
        auto screen = std::make_shared<ZTReceivePrizeVC>();
        screen->setCloudEntity(cloud);
        nav->pushViewController(screen, false);
        return screen;
    }
    // The same once its default address has answered.
    std::shared_ptr<ZTReceivePrizeVC> open()
    {
        auto screen = push();
        settle();
        // Drops the requests made while opening, so that claims() counts from this screen on, also
        // when a test opens a second one.
        server->clearLog();
        return screen;
    }
    std::vector<sandbox::RecordedRequest> claims()
    {
        return server->requests(sandbox::Service::Community, "mall/cloud_award");
    }
    // The form of the latest claim, or an empty list when none was sent, so a missing claim fails
    // the comparison instead of reading past the end. The fields are not sorted here, so their
    // order is part of what the tests expect.
    Items sentClaim()
    {
        auto all = claims();
        return all.empty() ? Items{} : all.back().formItems;
    }
    static std::shared_ptr<ZTAddressEntity> address(const std::string& id, const std::string& consignee)
    {
        auto a = std::make_shared<ZTAddressEntity>();
        a->id = id;
        a->consignee = consignee;
        a->mobile = "13900001111";
        a->detailed_address = "建国路 88 号";
        return a;
    }
    // Stands in for the address list by posting its notification. An empty std::any means that no
    // address is chosen any more; otherwise it holds a shared_ptr to the entity, the exact type a
    // receiver has to cast to.
    static void choose(std::shared_ptr<ZTAddressEntity> chosen)
    {
        fnd::NotificationCenter::defaultCenter().post(ZTAddressListVC::kSelectAddressNotification, nullptr,
                                                      chosen ? std::any(chosen) : std::any());
    }
    // A failed ASSERT here leaves just this helper, so the calling test goes on, though it is
    // marked as failed.
    void tapClaim(ZTReceivePrizeVC& screen)
    {
        ASSERT_TRUE(EventDriver::tap(screen.receiveButton()));
        settle();
    }

    std::shared_ptr<ZTCloudbuyEntity> cloud;
    pgtest::NotificationLog posted{{std::string(ZTReceivePrizeVC::kAwardSuccessNotification)}};
};

TEST_F(ReceivePrizeTest, TheDefaultAddressAMessageBoxAndTheButtonUnderThem)
{
    auto screen = open();
    const auto& shown = screen->showAddress();
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->id, "a301");
    EXPECT_EQ(screen->title(), "领取");
    ASSERT_TRUE(screen->addressView());
    EXPECT_FALSE(screen->noAddressView());
    EXPECT_EQ(screen->addressView()->reuseIdentifier(), "addressCellIdentifier");
    EXPECT_EQ(screen->addressView()->nameLabel()->text(), "林晓梅");
    // The height depends on the address, so it is read from the row and checked against the row's
    // own frame model; everything below is then measured from it.
    const double h = screen->addressView()->frame().height();
    // Below the status bar; the button at the bottom, where no bar is.
    EXPECT_EQ(screen->addressView()->frame(), (ui::Rect{0, 20, 375, h}));
    EXPECT_FLOAT_EQ(static_cast<float>(h), screen->addressView()->cellFrame()->cellHeight);
    EXPECT_EQ(screen->separatorView()->frame(), (ui::Rect{0, 20 + h, 375, 1}));
    // L is the lower edge of the separator: 20 for the status bar, the row and 1 point of line.
    const double L = 20 + h + 1;
    EXPECT_EQ(screen->messageBaseView()->frame(), (ui::Rect{8, L + 8, 359, 100}));
    EXPECT_EQ(screen->messageTipLabel()->frame(), (ui::Rect{12, L + 17, 39, 13}));
    EXPECT_EQ(screen->messageTipLabel()->text(), "留言：");
    // The text starts where the tip label ends, 12 + 39 = 51, and is 308 wide. It ends at 359,
    // inside the box, which ends at 8 + 359 = 367.
    EXPECT_EQ(screen->messageView()->frame(), (ui::Rect{51, L + 8, 375 - 16 - 51, 100}));
    EXPECT_EQ(screen->messageView()->returnKeyType(), ui::ReturnKeyType::Done);
    EXPECT_EQ(screen->receiveButton()->frame(), (ui::Rect{0, 667 - 44, 375, 44}));
    EXPECT_EQ(screen->receiveButton()->title(ui::ControlState::Normal), "领取");

    // A return ends the message and adds no line; the message has no limit.
    ASSERT_TRUE(screen->messageView()->becomeFirstResponder());
    const std::string longText(600, 'a');
    ASSERT_TRUE(EventDriver::paste(longText));
    EXPECT_EQ(screen->messageView()->text(), longText);
    // Clears the pasted text, as typing adds to what is there and the comparison below expects the
    // typed words alone.
    screen->messageView()->setText("");
    ASSERT_TRUE(EventDriver::type("请周末送到"));
    ASSERT_TRUE(EventDriver::pressReturn());
    EXPECT_FALSE(screen->messageView()->isFirstResponder());
    EXPECT_EQ(screen->messageView()->text(), "请周末送到");
    snapshotWithPictures(*screen->view(), "cloudbuy-claim.png");
}

// The two halves depend on each other: the sandbox remembers the first claim, and that is what
// makes the second one refused.
TEST_F(ReceivePrizeTest, AnAcceptedClaimSaysSoPostsAndLeavesARefusedOneStays)
{
    auto screen = open();
    ASSERT_TRUE(screen->messageView()->becomeFirstResponder());
    ASSERT_TRUE(EventDriver::type("谢谢"));
    tapClaim(*screen);
    EXPECT_EQ(sentClaim(), (Items{{"address_id", "a301"}, {"cloud_num", "2"}, {"goods_id", "cg01"}, {"message", "谢谢"}}));
    EXPECT_EQ(posted.entries, (std::vector<std::string>{"awardSuccess"}));
    EXPECT_EQ(shownTexts(), (std::vector<std::string>{"领取成功"}));
    EXPECT_EQ(top(), parent);

    // The prize is claimed: a second claim, with no message, is refused by
    // the service, whose message shows once; the screen stays as it was.
    advance(3);
    screen = open();
    tapClaim(*screen);
    EXPECT_EQ(sentClaim(), (Items{{"address_id", "a301"}, {"cloud_num", "2"}, {"goods_id", "cg01"}, {"message", ""}}));
    EXPECT_EQ(shownTexts(), (std::vector<std::string>{"奖品已领取，请勿重复提交"}));
    // Still the one entry of the first claim; a refusal posts nothing.
    EXPECT_EQ(posted.entries.size(), 1u);
    EXPECT_EQ(top(), screen);
    // The claiming state has to end on a refusal too, since it is what blocks further taps.
    EXPECT_FALSE(screen->isClaiming());
    EXPECT_EQ(screen->showAddress()->id, "a301");
}

TEST_F(ReceivePrizeTest, ASecondTapWhileClaimingSendsNothing)
{
    auto screen = open();
    auto accepted = sandbox::Reply::json(sandbox::communityEnvelope(0, "领取成功", 0));
    // The held reply keeps the first claim open for as long as the test needs. That is why the
    // button is tapped directly here and not through tapClaim(), which settles after the tap.
    accepted.hold = true;
    answer("POST", "mall/cloud_award", accepted);
    ASSERT_TRUE(EventDriver::tap(screen->receiveButton()));
    ASSERT_TRUE(waitFor([&] { return claims().size() == 1; }));
    ASSERT_TRUE(EventDriver::tap(screen->receiveButton()));
    // Gives a second request the chance to go out; without this the count below could pass too
    // early.
    pump();
    EXPECT_TRUE(screen->isClaiming());
    server->releaseHeldReplies();
    settle();
    EXPECT_EQ(claims().size(), 1u);
    EXPECT_EQ(posted.entries.size(), 1u);
    EXPECT_EQ(top(), parent);
}

TEST_F(ReceivePrizeTest, WithoutAnAddressOrTheIssueNothingIsSent)
{
    // The service accepts the request but names no default address, which puts the prompt in the
    // place of the address row.
    answer("GET", "mall/default_address", sandbox::Reply::json(sandbox::communityEnvelope(0, "", 0)));
    auto screen = open();
    EXPECT_FALSE(screen->showAddress());
    ASSERT_TRUE(screen->noAddressView());
    EXPECT_EQ(screen->noAddressView()->reuseIdentifier(), "noAddressCellIdentifier");
    EXPECT_EQ(screen->noAddressView()->frame(),
              (ui::Rect{0, 20, 375, screen->noAddressView()->cellFrame()->cellHeight}));
    EXPECT_TRUE(EventDriver::findByText(ZTNoAddressCellFrame::kTip));
    // Without an address the record is not even looked at.
    cloud.reset();
    tapClaim(*screen);
    EXPECT_EQ(shownTexts(), (std::vector<std::string>{"请选择地址"}));
    EXPECT_EQ(top(), screen);

    choose(address("a302", "周子墨"));
    tapClaim(*screen);
    // With an address chosen the claim gets as far as the issue, finds it gone and leaves the
    // screen. Just the last message is compared, because the earlier one may still be listed.
    EXPECT_EQ(shownTexts().back(), "参数错误");
    EXPECT_EQ(top(), parent);
    // The log was cleared in open(), so this covers both taps.
    EXPECT_TRUE(claims().empty());
}

TEST_F(ReceivePrizeTest, TheRowOpensTheListAndTheListDecidesTheAddress)
{
    auto screen = open();
    ASSERT_TRUE(EventDriver::tap(screen->addressView()));
    auto list = std::dynamic_pointer_cast<ZTAddressListVC>(top());
    ASSERT_TRUE(list);
    EXPECT_FALSE(list->isShowEditing());
    // Compares pointers: the list is given the very entity the screen shows, so it can mark that
    // row.
    EXPECT_EQ(list->selectAddress(), screen->showAddress());
    nav->popViewController(false);
    settle();

    // Chosen, then deleted in the list: the prompt comes back, and a tap on it
    // opens the list with no address chosen.
    choose(address("a302", "周子墨"));
    EXPECT_EQ(screen->addressView()->nameLabel()->text(), "周子墨");
    EXPECT_TRUE(EventDriver::findByText("周子墨"));
    choose(nullptr);
    EXPECT_FALSE(screen->showAddress());
    // The row is hidden and the prompt shown in its place, so both views can exist at once and
    // their hidden flags tell which one counts.
    EXPECT_TRUE(screen->addressView()->isHidden());
    ASSERT_TRUE(screen->noAddressView());
    EXPECT_FALSE(screen->noAddressView()->isHidden());
    // The prompt and the address row may differ in height, so the separator and the message box
    // have to move along with the change.
    EXPECT_EQ(screen->separatorView()->frame().y(), screen->noAddressView()->frame().maxY());
    EXPECT_EQ(screen->messageBaseView()->frame().y(), screen->separatorView()->frame().maxY() + 8);
    ASSERT_TRUE(EventDriver::tap(screen->noAddressView()));
    list = std::dynamic_pointer_cast<ZTAddressListVC>(top());
    ASSERT_TRUE(list);
    EXPECT_FALSE(list->selectAddress());
}

// Forces the order request, choice, answer. The default is used just as long as the member has
// chosen nothing, so the late a301 must not replace a302.
TEST_F(ReceivePrizeTest, ADefaultArrivingAfterTheMembersChoiceDoesNotReplaceIt)
{
    auto late = sandbox::Reply::json(sandbox::communityEnvelope(
        0, "", 0,
        fnd::Json{{"default_address",
                   {{"id", "a301"}, {"consignee", "林晓梅"}, {"mobile", "13812345678"}, {"detailed_address", "文三路"}}}}));
    late.hold = true;
    answer("GET", "mall/default_address", late);
    // push() and not open(), which would settle while the answer is still held.
    auto screen = push();
    // The request has to be on its way before the choice is made, otherwise no late answer would
    // be tested.
    ASSERT_TRUE(waitFor([&] { return !server->requests(sandbox::Service::Community, "mall/default_address").empty(); }));
    EXPECT_FALSE(screen->addressView());
    choose(address("a302", "周子墨"));
    server->releaseHeldReplies();
    settle();
    ASSERT_TRUE(screen->showAddress());
    EXPECT_EQ(screen->showAddress()->id, "a302");
    EXPECT_EQ(screen->addressView()->nameLabel()->text(), "周子墨");
}

} // namespace
