// The coupon exchange against the sandbox: the offers' layout, the
// confirmation, the request, and what success, refusal and lateness show.
#include "app/orders/coupon/ZTAcornView.h"
#include "app/orders/coupon/ZTExchangeCouponCell.h"
#include "app/orders/coupon/ZTExchangeCouponCellFrame.h"
#include "app/orders/coupon/ZTExchangeCouponVC.h"
#include "app/shell/kit/ZTCommonMethod.h"
#include "tests/app_coupons/CouponTestSupport.h"
#include "tests/support/Snapshots.h"

#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Font.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

namespace {

using namespace coupontest;

// Both the lookups in the request log and the scripted route of the late-answer test use this
// path, so they speak of the same endpoint.
constexpr std::string_view kExchange = "coin/exchange_coupon";

// Drives the exchange screen by row taps and alert buttons, and notes which toasts were up
// whenever a success notification was posted. Tests compare that record with shownTexts() after
// settle() to tell the order of post and toast.
class ExchangeTest : public CouponScreenTest {
protected:
    void SetUp() override
    {
        CouponScreenTest::SetUp();
        // Each post notes the toasts shown at that moment.
        observer = fnd::NotificationCenter::defaultCenter().addObserver(
            std::string(ZTExchangeCouponVC::kExchangeCouponSuccessNotification),
            [this](const fnd::Notification&) { toastsAtPost.push_back(shownTexts()); });
    }
    std::shared_ptr<ZTExchangeCouponVC> open()
    {
        return push<ZTExchangeCouponVC>([](ZTExchangeCouponVC&) {});
    }
    // Taps the offer and answers its confirmation with the button.
    void exchange(ZTExchangeCouponVC& screen, int row, const char* button = "确定")
    {
        // A failed ASSERT leaves only this helper, not the calling test, so the test's later
        // checks may then fail as a consequence.
        ASSERT_TRUE(screen.tableView()->tapRow({0, row}));
        auto alert = ui::AlertView::topAlert();
        ASSERT_TRUE(alert);
        ASSERT_TRUE(alert->pressButtonWithTitle(button));
    }

    fnd::Observer observer;
    // One entry per post. An empty inner list means that the post came while no toast was up; an
    // empty outer list means that nothing was posted.
    std::vector<std::vector<std::string>> toastsAtPost;
};

TEST_F(ExchangeTest, OffersAreLaidOutByTheMeasurer)
{
    auto screen = open();
    const double w = ui::Screen::main().applicationFrame().width();
    auto title = std::dynamic_pointer_cast<ui::Label>(screen->navigationbar()->titleView());
    ASSERT_TRUE(title);
    EXPECT_EQ(title->text(), "兑换代金券");
    auto table = screen->tableView();
    EXPECT_EQ(table->frame(), ui::Rect(0, 64, screen->view()->bounds().width(), screen->view()->bounds().height() - 64));
    ASSERT_EQ(table->numberOfRowsInSection(0), 3);

    // Taken from the image itself, so the expected frames follow the artwork's size.
    const ui::Size acorn = ZTCommonMethod::imageNamed(ZTAcornView::kAcornImage).size();
    const ui::Font f22 = ui::Font::systemFont(22);
    // The icon count goes with the digits of the cost: 10 and 50 take two acorns, 100 takes three.
    struct Case {
        std::string name;
        std::string cost;
        int icons;
    };
    const std::vector<Case> cases{{"￥1.00", "10", 2}, {"￥5.00", "50", 2}, {"￥10.00", "100", 3}};
    for (int row = 0; row < 3; ++row) {
        const auto& c = cases[static_cast<std::size_t>(row)];
        SCOPED_TRACE(c.name);
        const auto& f = *screen->cellFrames()[static_cast<std::size_t>(row)];
        EXPECT_EQ(f.contentFrame, ui::Rect(5, 5, w - 10, 84));
        EXPECT_EQ(f.nameLabelFrame, ui::Rect(10, 12, f22.widthOf(c.name), f22.lineHeight()));
        // The block sits flush with the right edge of the content, which is w - 10 wide. For w =
        // 320 it starts at 242 and ends at 310.
        EXPECT_EQ(f.baseViewFrame, ui::Rect(w - 10 - 68, 0, 68, 84));
        EXPECT_EQ(f.numberLabelFrame, ui::Rect(0, 15, 68, f22.lineHeight()));
        EXPECT_EQ(f.acornViewFrame, ui::Rect(0, 15 + f22.lineHeight() + 4, 68, acorn.height));
        EXPECT_EQ(f.vaildLabelFrame.minX(), f.rangeLabelFrame.maxX() + 5);
        // The 5 points above the content plus its 84 points make 89, so nothing is left below it
        // and the gap between rows comes from the next row's top margin.
        EXPECT_EQ(f.cellHeight, 89);
        EXPECT_EQ(table->rectForRow({0, row}).height(), 89);

        auto cell = std::dynamic_pointer_cast<ZTExchangeCouponCell>(table->cellForRow({0, row}));
        ASSERT_TRUE(cell);
        EXPECT_EQ(cell->nameLabel()->text(), c.name);
        EXPECT_EQ(cell->numberLabel()->text(), c.cost);
        EXPECT_EQ(cell->styleLabel()->text(), "代金券");
        EXPECT_EQ(cell->baseView()->backgroundColor(), ui::Color::rgb(252, 89, 32));
        // The icons, a × b each, 2 points apart, centred in the block.
        const auto& icons = cell->acornView()->subviews();
        ASSERT_EQ(icons.size(), static_cast<std::size_t>(c.icons));
        // What the icons and the gaps between them leave of the 68 points, halved. Three icons 12
        // points wide would leave 68 - 36 - 4 = 28, so the first would start at 14.
        const double x0 = (68 - c.icons * acorn.width - 2 * (c.icons - 1)) / 2;
        for (std::size_t i = 0; i < icons.size(); ++i)
            EXPECT_EQ(icons[i]->frame(), ui::Rect(x0 + (acorn.width + 2) * static_cast<double>(i), 0, acorn.width,
                                                  acorn.height));
        // Filled again, the row keeps its count of icons.
        cell->setCellFrame(cell->cellFrame());
        EXPECT_EQ(cell->acornView()->subviews().size(), icons.size());
    }
    pgtest::snapshotScreen(home(), "coupon-exchange.png");
}

// The acorns read on the orange block, by day and by night: every pixel of
// their ink stands out from the block by a contrast of at least 3:1.
TEST_F(ExchangeTest, TheAcornsReadOnTheOrangeBlock)
{
    auto screen = open();
    auto cell = std::dynamic_pointer_cast<ZTExchangeCouponCell>(screen->tableView()->cellForRow({0, 0}));
    ASSERT_TRUE(cell);
    const ui::Color block = cell->baseView()->backgroundColor();
    // Relative luminance, as contrast ratios measure it.
    auto luminance = [](const ui::Color& c) {
        // Undoes the sRGB transfer curve, which is linear near black and a power above that.
        // Channels are expected between 0 and 1.
        auto linear = [](double v) { return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
        return 0.2126 * linear(c.r) + 0.7152 * linear(c.g) + 0.0722 * linear(c.b);
    };
    const double ground = luminance(block);
    for (const bool night : {false, true}) {
        SCOPED_TRACE(night ? "night" : "day");
        // The flag is set before the image is asked for, and the image is fetched anew in each
        // pass, so the lookup runs under the mode being measured.
        fnd::UserDefaults::standard().setBool(ZTCommonMethod::kNightKey, night);
        const ui::Image acorn = ZTCommonMethod::imageNamed(ZTAcornView::kAcornImage);
        const ui::Size pixels = acorn.pixelSize();
        int ink = 0;
        // The highest ratio there is, white against black: 1.05 / 0.05 = 21. The first ink pixel
        // can therefore only keep or lower it.
        double weakest = 21;
        for (int y = 0; y < static_cast<int>(pixels.height); ++y)
            for (int x = 0; x < static_cast<int>(pixels.width); ++x) {
                const ui::Color c = acorn.pixel(x, y);
                // Translucent pixels, such as softened edges, blend with the block and have no
                // contrast of their own to measure.
                if (c.a < 0.9)
                    continue;
                ++ink;
                const double l = luminance(c);
                // The lighter goes over the darker, so the ratio is at least 1 whichever of the
                // two the ink is. White on a ground of 0.28 gives 1.05 / 0.33, about 3.2.
                weakest = std::min(weakest, (std::max(l, ground) + 0.05) / (std::min(l, ground) + 0.05));
            }
        // Without ink the weakest contrast would stay at 21 and the next check would pass on an
        // empty image.
        EXPECT_GT(ink, 20);
        EXPECT_GE(weakest, 3.0);
    }
}

TEST_F(ExchangeTest, OnlyTheConfirmationSendsTheWholeYuanAndSuccessPostsBeforeItsToast)
{
    auto screen = open();
    ASSERT_TRUE(screen->tableView()->tapRow({0, 1}));
    auto alert = ui::AlertView::topAlert();
    ASSERT_TRUE(alert);
    EXPECT_FALSE(alert->title());
    EXPECT_EQ(alert->message(), "您兑换的是5元代金券");
    EXPECT_EQ(alert->buttonTitleAtIndex(0), "取消");
    EXPECT_EQ(alert->buttonTitleAtIndex(1), "确定");
    EXPECT_EQ(screen->exchange_row(), 1);
    alert->pressButtonWithTitle("取消");
    // Settling first gives a request sent by mistake the time to reach the log before the log is
    // found empty.
    settle();
    EXPECT_TRUE(asked(kExchange).empty());

    exchange(*screen, 1);
    settle();
    const auto sent = asked(kExchange);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].method, "POST");
    // The value is the coupon's worth in whole yuan, 5 for the row named ￥5.00, and not its cost
    // of 50 acorns.
    EXPECT_EQ(sent[0].formValue("value"), "5");
    EXPECT_EQ(sent[0].formValue("number"), "1");
    // Exactly one post, made while no toast was up. The cancelled attempt added none.
    EXPECT_EQ(toastsAtPost, (std::vector<std::vector<std::string>>{{}}));
    EXPECT_EQ(shownTexts(screen->view()), std::vector<std::string>{"兑换成功"});
    server->withState([](Json& s) { EXPECT_EQ(s["store"]["coins"], 1800 - 50); });
    EXPECT_EQ(nav->topViewController(), screen);
}

TEST_F(ExchangeTest, ARefusalIsTheServersToastAlone)
{
    auto screen = open();
    exchange(*screen, 0); // makes the store's state: 1800 - 10
    settle();
    // The first exchange succeeded and left its own post here; without clearing, the check for no
    // posts would fail whatever the refusal did.
    toastsAtPost.clear();
    // 40 acorns are fewer than the 50 that row 1 costs, so the sandbox refuses and the balance
    // must stay at 40.
    setAcorns(40);
    exchange(*screen, 1);
    settle();
    EXPECT_TRUE(toastsAtPost.empty());
    EXPECT_EQ(shownTexts(), std::vector<std::string>{"橡果不足，兑换需要50橡果"});
    server->withState([](Json& s) { EXPECT_EQ(s["store"]["coins"], 40); });
}

TEST_F(ExchangeTest, TwoQuickConfirmationsSendTwoRequestsAndALateAnswerStillPosts)
{
    auto screen = open();
    // Replaces the sandbox's own answer by a success that is held back, so both requests stay open
    // until releaseHeldReplies().
    server->route(Service::Community, "POST", std::string(kExchange),
                  [](const sandbox::RecordedRequest&, sandbox::Sandbox&) {
                      auto reply = sandbox::Reply::json(Json{{"code", 0}, {"message", "兑换成功"}});
                      reply.hold = true;
                      return reply;
                  });
    exchange(*screen, 2);
    // Confirmed while the first request is still unanswered: a pending exchange must not block or
    // swallow the next.
    exchange(*screen, 0);
    ASSERT_TRUE(waitFor([&] { return asked(kExchange).size() == 2; }));
    // Two connections: the server may take them in either order.
    std::multiset<std::string> values;
    for (const auto& request : asked(kExchange))
        values.insert(request.formValue("value").value_or(""));
    EXPECT_EQ(values, (std::multiset<std::string>{"1", "10"}));

    // Gone before the answers come.
    std::weak_ptr<ZTExchangeCouponVC> weak = screen;
    // Popping without animation and dropping the test's own pointer should leave no owner. The
    // weak pointer then shows that the open requests don't keep the screen alive.
    nav->popViewController(false);
    screen.reset();
    pump();
    EXPECT_TRUE(weak.expired());
    server->releaseHeldReplies();
    settle();
    // Both answers post although the screen is gone, so the handling of an answer must not depend
    // on the screen still existing.
    EXPECT_EQ(toastsAtPost.size(), 2u);
    EXPECT_EQ(shownTexts(), std::vector<std::string>{"兑换成功"});
}

} // namespace
