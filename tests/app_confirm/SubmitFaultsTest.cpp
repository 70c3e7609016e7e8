// "提交订单" against a service that fails at the worst moment: the order is
// sent once, made at most once, and the member either pays the order the
// service took or sees the failure with what was typed kept.
#include "app/service/client/ZTOrderClient.h"
#include "app/service/entity/ZTOrderListEntity.h"
#include "app/service/request/ZTRequestSerializer.h"

#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TextField.h"
#include "platform/ui/testing/EventDriver.h"
#include "tests/app_confirm/ConfirmTestSupport.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace submitfaults {

using sandbox::Fault;
using sandbox::Service;
using ui::testing::EventDriver;

constexpr std::string_view kCreate = "mall/inner_order_create";
constexpr std::string_view kList = "mall/order_list";

class SubmitFaultsTest : public confirmtest::ConfirmTest {
protected:
    // A new order of one line, with `message` typed for the seller.
    std::shared_ptr<ZTSureOrderVC> openWithMessage(const std::string& message)
    {
        auto s = open({{"g1005", 1, 0}});
        s->tableView()->layoutIfNeeded();
        EXPECT_TRUE(EventDriver::tap(messageRow(*s)->messageField()));
        EXPECT_TRUE(EventDriver::type(message));
        return s;
    }
    // The member's orders as the service lists them, newest first.
    std::shared_ptr<ZTOrderListEntity> orders()
    {
        std::shared_ptr<ZTOrderListEntity> list;
        ZTOrderClient::reqestForGetOrderListWithSort(
            std::nullopt, 0, 10, [&](std::shared_ptr<ZTOrderListEntity> l) { list = std::move(l); }, nullptr);
        settle();
        return list;
    }
    // Taps "提交订单", lets a stalled answer run past the form time-out, and
    // waits for the requests its answer starts in turn.
    void submit(ZTSureOrderVC& s, bool stalled)
    {
        const auto sent = asked(kCreate).size();
        ASSERT_TRUE(EventDriver::tap(s.submitButton()));
        if (stalled) {
            waitFor([&] { return asked(kCreate).size() > sent; });
            advance(ZTRequestSerializer::kFormTimeoutInterval);
        }
        settleChain();
        server->releaseHeldReplies();
    }
    // Waits for the requests each answer starts in turn.
    void settleChain()
    {
        do
            settle();
        while (net::runningTaskCount() > 0);
    }
    // Taps "提交订单" when the orders read before the create pass and the
    // read after it fails.
    void submitWithLookUpFailing(ZTSureOrderVC& s)
    {
        const auto lists = asked(kList).size();
        // The first read is held until the fault for the second is set.
        server->injectFault(Service::Community, "GET", std::string(kList), Fault::Stall, 1);
        ASSERT_TRUE(EventDriver::tap(s.submitButton()));
        ASSERT_TRUE(waitFor([&] { return asked(kList).size() > lists; }));
        server->injectFault(Service::Community, "GET", std::string(kList), Fault::ServerError, 1);
        server->releaseHeldReplies();
        settleChain();
    }
};

TEST_F(SubmitFaultsTest, AnOrderWithoutAnAnswerIsSentOnceAndMadeAtMostOnce)
{
    const struct {
        Fault fault;
        bool made; // the service made the order before the fault
    } cases[] = {
        {Fault::Close, true},          {Fault::Reset, true},      {Fault::Garbage, true},
        {Fault::Truncated, true},      {Fault::WrongType, true},  {Fault::Stall, true},
        {Fault::CloseUnhandled, false}, {Fault::ServerError, false},
    };
    for (const auto& c : cases) {
        const std::string name(sandbox::faultName(c.fault));
        SCOPED_TRACE(name);
        createdWith.clear();
        const auto before = orders();
        ASSERT_TRUE(before);
        // A message of its own, so that no earlier case's order looks like this one.
        const std::string message = "周末送货 " + name;
        auto s = openWithMessage(message);
        server->injectFault(Service::Community, "POST", std::string(kCreate), c.fault, 1);
        const auto sent = asked(kCreate).size();
        submit(*s, c.fault == Fault::Stall);

        EXPECT_EQ(asked(kCreate).size(), sent + 1) << "never sent again";
        if (c.made) {
            // The order the service took is the one paid: no second one is offered.
            auto pay = std::dynamic_pointer_cast<ZTOrderCompleteVC>(nav->topViewController());
            ASSERT_TRUE(pay);
            EXPECT_EQ(createdWith.size(), 1u);
            auto after = orders();
            ASSERT_TRUE(after && !after->orders.empty());
            EXPECT_EQ(after->total, before->total + 1);
            EXPECT_EQ(pay->order_id(), after->orders.front()->extern_order_id);
            EXPECT_EQ(after->orders.front()->message, message);
            continue;
        }
        // Nothing was made: the screen's own text, the table and what was typed stay.
        EXPECT_EQ(nav->topViewController(), s);
        EXPECT_EQ(shownTexts(), std::vector<std::string>{std::string(ZTSureOrderVC::kSubmitFailedText)});
        EXPECT_FALSE(s->tableView()->isHidden());
        EXPECT_FALSE(s->tipLabel() && !s->tipLabel()->isHidden());
        EXPECT_FALSE(s->footerView()->isHidden());
        s->tableView()->layoutIfNeeded();
        EXPECT_EQ(messageRow(*s)->messageField()->text(), message);
        EXPECT_TRUE(createdWith.empty());
        EXPECT_EQ(orders()->total, before->total);
        // Trying again is the member's choice, and makes the order.
        advance(2);
        submit(*s, false);
        EXPECT_EQ(orders()->total, before->total + 1);
        EXPECT_TRUE(std::dynamic_pointer_cast<ZTOrderCompleteVC>(nav->topViewController()));
        EXPECT_EQ(createdWith.size(), 1u);
    }
}

TEST_F(SubmitFaultsTest, AnEarlierOrderOfTheSameGoodsIsNeverTakenForTheNewOne)
{
    // The member orders the same goods, address and message twice; the
    // second create gets no answer and made nothing.
    const struct {
        const char* name;
        std::optional<Fault> first; // the fault the first create met, after it was acted on
        bool sameScreen;            // the second press is on the screen the pay screen was left for
        Fault second;
    } cases[] = {
        {"an answered order, then a new screen whose create never arrives", std::nullopt, false,
         Fault::CloseUnhandled},
        {"a found order, back, then a press the service fails", Fault::Close, true, Fault::ServerError},
        {"a found order, back, then a press that never arrives", Fault::Reset, true, Fault::CloseUnhandled},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        createdWith.clear();
        const auto before = orders();
        ASSERT_TRUE(before);
        const std::string message = std::string("同一份订单 ") + c.name;
        auto s = openWithMessage(message);
        if (c.first)
            server->injectFault(Service::Community, "POST", std::string(kCreate), *c.first, 1);
        submit(*s, false);
        auto pay = std::dynamic_pointer_cast<ZTOrderCompleteVC>(nav->topViewController());
        ASSERT_TRUE(pay);
        auto first = orders();
        ASSERT_EQ(first->total, before->total + 1);
        EXPECT_EQ(pay->order_id(), first->orders.front()->extern_order_id);
        advance(2);

        if (c.sameScreen) {
            nav->popViewController(false);
            settle();
            ASSERT_EQ(nav->topViewController(), s);
        } else {
            s = openWithMessage(message);
        }
        createdWith.clear();
        server->injectFault(Service::Community, "POST", std::string(kCreate), c.second, 1);
        const auto sent = asked(kCreate).size();
        submit(*s, false);

        EXPECT_EQ(asked(kCreate).size(), sent + 1);
        EXPECT_EQ(nav->topViewController(), s) << "the earlier order is not paid again";
        EXPECT_EQ(shownTexts(), std::vector<std::string>{std::string(ZTSureOrderVC::kSubmitFailedText)});
        EXPECT_TRUE(createdWith.empty());
        EXPECT_FALSE(s->tableView()->isHidden());
        EXPECT_FALSE(s->footerView()->isHidden());
        EXPECT_EQ(orders()->total, first->total);
        advance(2);
    }
}

TEST_F(SubmitFaultsTest, ACreateGoesOutOnlyOnceTheOrdersBeforeItWereRead)
{
    // Without them an order found after an unanswered create could be an
    // earlier one: nothing is sent and the member may try again.
    const struct {
        const char* name;
        std::optional<Fault> fault;
        std::optional<sandbox::Reply> reply;
    } cases[] = {
        {"the list fails", Fault::ServerError, std::nullopt},
        {"the list cannot be read", Fault::Garbage, std::nullopt},
        {"the list is refused", std::nullopt, sandbox::Reply::json(sandbox::communityEnvelope(4010, "请先登录", 0))},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        createdWith.clear();
        const auto before = orders();
        auto s = openWithMessage(std::string("先读订单 ") + c.name);
        if (c.fault)
            server->injectFault(Service::Community, "GET", "mall/order_list", *c.fault, 1);
        if (c.reply)
            answer(Service::Community, "GET", "mall/order_list", *c.reply);
        const auto sent = asked(kCreate).size();
        submit(*s, false);
        ASSERT_EQ(asked(kCreate).size(), sent);
        EXPECT_EQ(nav->topViewController(), s);
        EXPECT_EQ(shownTexts(), std::vector<std::string>{std::string(ZTSureOrderVC::kSubmitFailedText)});
        EXPECT_FALSE(s->tableView()->isHidden());
        EXPECT_TRUE(createdWith.empty());
        if (c.reply)
            continue; // the list stays refused: the last case
        EXPECT_EQ(orders()->total, before->total);
        // The next press orders.
        advance(2);
        submit(*s, false);
        EXPECT_EQ(asked(kCreate).size(), sent + 1);
        EXPECT_TRUE(std::dynamic_pointer_cast<ZTOrderCompleteVC>(nav->topViewController()));
        EXPECT_EQ(orders()->total, before->total + 1);
    }
}

TEST_F(SubmitFaultsTest, APressAfterACreateAndItsLookUpFailedTakesTheOrderItMade)
{
    // The create's answer is lost and so is the read of the orders after it:
    // the next press looks for the order first and creates only without one.
    const struct {
        const char* name;
        Fault fault;       // the create's
        int failedReads;   // presses after it whose read before the create fails
        const char* edit;  // typed after the message before the next press
        bool createsAgain; // that press sends a create
    } cases[] = {
        {"made, pressed again", Fault::Close, 0, "", false},
        {"made, pressed again after a press whose read failed", Fault::Reset, 1, "", false},
        {"made, then another message", Fault::Close, 0, "改", true},
        {"not made, pressed again", Fault::CloseUnhandled, 0, "", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        createdWith.clear();
        const auto before = orders();
        ASSERT_TRUE(before);
        const std::string message = std::string("两次故障 ") + c.name;
        auto s = openWithMessage(message);
        server->injectFault(Service::Community, "POST", std::string(kCreate), c.fault, 1);
        const auto sent = asked(kCreate).size();
        submitWithLookUpFailing(*s);
        const bool made = c.fault != Fault::CloseUnhandled;
        ASSERT_EQ(asked(kCreate).size(), sent + 1);
        EXPECT_EQ(nav->topViewController(), s);
        EXPECT_EQ(shownTexts(), std::vector<std::string>{std::string(ZTSureOrderVC::kSubmitFailedText)});
        EXPECT_EQ(orders()->total, before->total + (made ? 1 : 0));
        for (int i = 0; i < c.failedReads; ++i) {
            advance(2);
            server->injectFault(Service::Community, "GET", std::string(kList), Fault::ServerError, 1);
            submit(*s, false);
            EXPECT_EQ(asked(kCreate).size(), sent + 1) << "nothing sent without the orders";
            EXPECT_EQ(nav->topViewController(), s);
        }
        advance(2);
        if (*c.edit) {
            s->tableView()->layoutIfNeeded();
            EXPECT_TRUE(EventDriver::tap(messageRow(*s)->messageField()));
            EXPECT_TRUE(EventDriver::type(c.edit));
        }
        submit(*s, false);

        EXPECT_EQ(asked(kCreate).size(), sent + (c.createsAgain ? 2 : 1));
        auto pay = std::dynamic_pointer_cast<ZTOrderCompleteVC>(nav->topViewController());
        ASSERT_TRUE(pay);
        EXPECT_EQ(createdWith.size(), 1u);
        auto after = orders();
        ASSERT_TRUE(after && !after->orders.empty());
        EXPECT_EQ(after->total, before->total + (made && c.createsAgain ? 2 : 1));
        // The newest order is the one made for what was pressed last, and it opens.
        EXPECT_EQ(pay->order_id(), after->orders.front()->extern_order_id);
        EXPECT_EQ(after->orders.front()->message, message + c.edit);
        advance(2);
    }
}

TEST_F(SubmitFaultsTest, AnAcceptedSubmitWithoutTheOrderLooksForItBeforeOfferingAnother)
{
    // Code 0 and no order: nothing the member could pay, and nothing was made here.
    answer(Service::Community, "POST", std::string(kCreate), sandbox::Reply::json(sandbox::communityEnvelope(0, "", 0)));
    const auto before = orders();
    auto s = openWithMessage("周末送货");
    const auto lists = asked("mall/order_list").size();
    submit(*s, false);
    // Once before the create went out, once after.
    EXPECT_EQ(asked("mall/order_list").size(), lists + 2);
    EXPECT_EQ(nav->topViewController(), s);
    EXPECT_EQ(shownTexts(), std::vector<std::string>{std::string(ZTSureOrderVC::kSubmitFailedText)});
    EXPECT_FALSE(s->tableView()->isHidden());
    EXPECT_TRUE(createdWith.empty());
    EXPECT_EQ(orders()->total, before->total);
}

} // namespace submitfaults
