// The buying road as a member walks it, screen by screen against the sandbox:
// the store home's first banner opens an own-store goods, "立即购买" with a
// style and two of it opens the order confirmation, "提交订单" the pay
// screen, Alipay pays (the payment service telling the store first), and the
// member ends on "我的订单" with the new order waiting for delivery.
#include "app/orders/confirm/ZTSureOrderVC.h"
#include "app/orders/list/ZTPurchasedCellFrame.h"
#include "app/orders/list/ZTPurchasedGoodsVC.h"
#include "app/orders/pay/ZTOrderCompleteVC.h"
#include "app/service/entity/ZTInnerGoodsEntity.h"
#include "app/service/entity/ZTInnerOrderEntity.h"
#include "app/shell/TabBarViewController.h"
#include "app/shell/ZTSiedslipViewController.h"
#include "app/store/goods/StyleView.h"
#include "app/store/goods/ZTGoodsMutual.h"
#include "app/store/goods/ZTStoreGoodsInfoVC.h"
#include "app/store/home/ZTStoreHeaderView.h"
#include "app/store/home/ZTStoreViewController.h"
#include "app/shell/views/RWCircleScrollView.h"
#include "tests/app_mymall/MyMallTestSupport.h"

#include "platform/foundation/Settings.h"
#include "platform/kit/PaymentClient.h"
#include "platform/ui/Button.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/testing/EventDriver.h"

namespace {

using namespace mymalltest;
using kit::PaymentClient;
using ui::testing::EventDriver;

class BuyingRoadTest : public MyMallScreenTest {
protected:
    void SetUp() override
    {
        MyMallScreenTest::SetUp();
        if (HasFatalFailure())
            return;
        PaymentClient::setShowsSheet(false);
        // The payment service tells the store of paid charges.
        fnd::Settings::set(PaymentClient::kNotifyURLSetting,
                           server->baseURL(Service::Community) + "pay/pingpp_notify");
    }
    void TearDown() override
    {
        fnd::Settings::set(PaymentClient::kNotifyURLSetting, std::nullopt);
        MyMallScreenTest::TearDown();
    }
    // Lets the transition, the animations and what was asked end.
    void walk()
    {
        settle();
        advance(1);
        settle();
    }
    template <class Screen>
    std::shared_ptr<Screen> top() const
    {
        return std::dynamic_pointer_cast<Screen>(nav->topViewController());
    }
};

TEST_F(BuyingRoadTest, FromTheStoreHomeToAPaidOrderWaitingForDelivery)
{
    // The side-menu container on its store tab, as after signing in.
    nav = ui::NavigationController::withRoot(std::make_shared<BaseViewController>());
    window->setRootViewController(nav);
    pump();
    auto container = std::make_shared<ZTSiedslipViewController>();
    nav->pushViewController(container, false);
    pump();
    container->tabBarViewController()->setSelectedIndex(ZTOrderCompleteVC::kStoreTabIndex);
    auto home = std::dynamic_pointer_cast<ZTStoreViewController>(
        container->tabBarViewController()->selectedViewController());
    ASSERT_TRUE(home);
    ASSERT_TRUE(waitFor([&] { return home->banners() && !home->banners()->empty(); }));
    walk();

    // The first banner: an own-store goods.
    ASSERT_TRUE(EventDriver::tap(home->headerView()->bannerView()));
    walk();
    auto page = top<ZTStoreGoodsInfoVC>();
    ASSERT_TRUE(page);
    ASSERT_TRUE(waitFor([&] { return page->completions() > 0; }));
    ASSERT_TRUE(page->goodsEntity() && page->goodsEntity()->id);
    const std::string goodsId = *page->goodsEntity()->id;

    // "立即购买", a style, one more, "确定".
    ASSERT_TRUE(EventDriver::tap(page->mutualView()->gotobuybtn()));
    advance(0.3);
    std::shared_ptr<ui::Button> styleButton;
    for (const auto& view : page->styleView()->stylesContent()->subviews())
        if (auto button = std::dynamic_pointer_cast<ui::Button>(view); button && button->currentTitle() == "雅黑")
            styleButton = button;
    ASSERT_TRUE(styleButton);
    ASSERT_TRUE(EventDriver::tap(styleButton));
    const std::int32_t styleIndex = page->styleView()->selected_style();
    ASSERT_NE(styleIndex, StyleView::kNoStyle);
    ASSERT_TRUE(EventDriver::tap(page->styleView()->addNumberButton()));
    ASSERT_TRUE(EventDriver::tap(page->styleView()->surebutton()));
    walk();

    // "确认订单", priced by the service; "提交订单".
    auto confirm = top<ZTSureOrderVC>();
    ASSERT_TRUE(confirm);
    EXPECT_EQ(confirm->sendArr(), (ZTGoodsLines{{goodsId, 2, styleIndex}}));
    ASSERT_TRUE(waitFor([&] { return confirm->contentEntity() != nullptr; }));
    ASSERT_TRUE(EventDriver::tap(confirm->submitButton()));
    walk();

    // The pay screen of the new order; Alipay pays it.
    auto pay = top<ZTOrderCompleteVC>();
    ASSERT_TRUE(pay);
    ASSERT_TRUE(pay->order_id());
    const std::string number = *pay->order_id();
    ASSERT_TRUE(EventDriver::tap(pay->alipayButton()));
    walk();
    pay.reset();
    confirm.reset();
    page.reset();
    ASSERT_TRUE(PaymentClient::finishPending(PaymentClient::Outcome::Paid));

    // Back on the side menu with "我的订单" on top, the order as the service has it now.
    ASSERT_TRUE(waitFor([&] {
        auto list = top<ZTPurchasedGoodsVC>();
        return list && !list->showOrderFrames().empty();
    }));
    walk();
    EXPECT_EQ(server->requests(Service::Community, "pay/pingpp_notify").size(), 1u);
    ASSERT_EQ(nav->viewControllers().size(), 3u);
    EXPECT_EQ(nav->viewControllers()[1], container);
    auto list = top<ZTPurchasedGoodsVC>();
    std::shared_ptr<ZTInnerOrderEntity> order;
    for (const auto& frame : list->showOrderFrames())
        if (frame->orderEntity() && frame->orderEntity()->extern_order_id == number)
            order = frame->orderEntity();
    ASSERT_TRUE(order) << "the new order is listed";
    EXPECT_EQ(list->showOrderFrames().front()->orderEntity(), order) << "newest first";
    EXPECT_EQ(order->status, 10);
    EXPECT_EQ(order->status_message, "待发货");
    ASSERT_EQ(order->details.size(), 1u);
    EXPECT_EQ(order->details[0]->good_id, goodsId);
    EXPECT_EQ(order->details[0]->num, 2);
    EXPECT_EQ(order->details[0]->style_index, styleIndex);
}

} // namespace
