// The cloud-buy tip over the issue detail: where it lies, its close for good,
// its way home to the cloud-buy list and its introduction page, against the
// sandbox.
#include "app/cloudbuy/ZTCloudAdContent.h"
#include "app/cloudbuy/ZTCloudbuyDetailVC.h"
#include "app/cloudbuy/ZTCloudbuyListVC.h"
#include "app/partner/ZTWebViewVC.h"
#include "app/service/entity/ZTCloudbuyEntity.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/kit/WebView.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/testing/EventDriver.h"
#include "platform/ui/testing/ScrollDriver.h"
#include "tests/app_cloudbuy/CloudbuyTestSupport.h"

#include <string>
#include <vector>

namespace {

using ui::testing::EventDriver;
using ui::testing::ScrollDriver;

class CloudTipTest : public cloudbuytest::RowSandboxTest {
protected:
    // A detail of the goods' current issue pushed on the stack as it stands.
    std::shared_ptr<ZTCloudbuyDetailVC> openDetail() { return RowSandboxTest::openDetail(issue); }
    // Looks only at the direct subviews of the detail's view, where the tip is laid over the
    // table. Null means there is no tip, which is what the test of closing expects from a newly
    // opened detail.
    static std::shared_ptr<ZTCloudAdContent> tipOf(ZTCloudbuyDetailVC& detail)
    {
        for (const auto& view : detail.view()->subviews())
            if (auto tip = std::dynamic_pointer_cast<ZTCloudAdContent>(view))
                return tip;
        return nullptr;
    }

    // Carries nothing but the id, enough to name the goods; it is made once per test and shared by
    // every detail that test opens.
    std::shared_ptr<ZTCloudbuyEntity> issue = [] {
        auto cloud = std::make_shared<ZTCloudbuyEntity>();
        cloud->id = "cg01";
        return cloud;
    }();
};

// Follows the tip through its life: its place above the table, the room the table keeps for it,
// the close button, and a second detail that must open without it.
TEST_F(CloudTipTest, LiesOverTheDetailsBottomUntilClosedForGood)
{
    auto detail = openDetail();
    auto tip = tipOf(*detail);
    ASSERT_TRUE(tip);
    const double viewHeight = detail->view()->bounds().height();
    EXPECT_EQ(tip->frame(), (ui::Rect{0, viewHeight - 80 - 64, 375, 80}));
    EXPECT_EQ(tip->frame().maxY(), detail->tableView()->frame().maxY()) << "over the table's bottom";
    EXPECT_EQ(detail->view()->subviews().back(), tip);
    EXPECT_EQ(tip->parentVC(), detail);
    // The picture, at its own size, is as wide as the widest screen.
    EXPECT_EQ(tip->bgView()->frame(), (ui::Rect{0, 0, 414, 80}));
    const std::vector<ui::Rect> buttons = {tip->closeButton()->frame(), tip->detailButton()->frame(),
                                           tip->mainButton()->frame()};
    EXPECT_EQ(buttons, (std::vector<ui::Rect>{{170, 0, 60, 60}, {70, 20, 100, 40}, {170, 60, 60, 20}}));

    // The table's last row scrolls up above the tip while the tip shows.
    auto& table = *detail->tableView();
    // Equal to the tip's height, so the end of the list can be scrolled clear of it. The inset has
    // to go back to 0 with the tip, as checked after the tap.
    EXPECT_EQ(table.contentInset().bottom, 80);
    const int section = table.numberOfSections() - 1;
    const ui::IndexPath last{section, table.numberOfRowsInSection(section) - 1};
    ScrollDriver::pullUpToEnd(table);
    ASSERT_TRUE(ScrollDriver::rest(table));
    // Brought into the coordinates of the detail's view, the same ones the tip's frame uses; in
    // the table's own coordinates the comparison would ignore the scrolling. The small tolerance
    // below absorbs rounding.
    const ui::Rect lastRow = table.convertRect(table.rectForRow(last), detail->view().get());
    EXPECT_LE(lastRow.maxY(), tip->frame().minY() + 1e-6);

    ASSERT_TRUE(EventDriver::tap(tip->closeButton()));
    finish();
    EXPECT_FALSE(tip->superview());
    EXPECT_EQ(table.contentInset().bottom, 0) << "no room kept for a tip that is gone";
    EXPECT_EQ(nav->topViewController(), detail);
    // Kept across launches.
    fnd::UserDefaults::standard().reload();
    EXPECT_TRUE(fnd::UserDefaults::standard().boolean(ZTCloudAdContent::kTipCloseKey));
    // A new detail is pushed while the first is still on the stack, so the tip is kept away by the
    // stored flag and not by the state of the old screen.
    EXPECT_FALSE(tipOf(*openDetail()));
}

// `kept` counts the screens that stay under the list, the root included. With list, screen, list
// below the detail it is 1: three screens are popped and the root and the lower list remain, a
// stack of 2. With another screen under the list it is 2, and the stack ends at 3.
TEST_F(CloudTipTest, HomeGoesBackToTheLowestListOrOpensOne)
{
    const auto list = [] { return std::make_shared<ZTCloudbuyListVC>(); };
    struct Case {
        const char* name;
        std::vector<std::shared_ptr<ui::ViewController>> below; // between the root and the detail
        std::size_t kept;                                       // screens left under the list gone back to
    };
    const std::vector<Case> cases = {
        {"from a list", {list()}, 1},
        {"from the lower of two lists", {list(), std::make_shared<BaseViewController>(), list()}, 1},
        {"from a list over other screens", {std::make_shared<BaseViewController>(), list()}, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (const auto& screen : c.below)
            nav->pushViewController(screen, false);
        auto detail = openDetail();
        ASSERT_TRUE(EventDriver::tap(tipOf(*detail)->mainButton()));
        finish();
        const auto stack = nav->viewControllers();
        ASSERT_EQ(stack.size(), c.kept + 1);
        // `below` does not contain the root while `kept` does, hence the index one lower: `kept` 2
        // gives below[1], the list above the other screen.
        EXPECT_EQ(stack.back(), c.below[c.kept - 1]);
        // The next round, and the part after the loop, count from a stack with the root alone; a
        // screen left over would shift every size and index.
        back();
    }

    // None on the stack: a new list over the detail.
    auto detail = openDetail();
    ASSERT_TRUE(EventDriver::tap(tipOf(*detail)->mainButton()));
    finish();
    const auto stack = nav->viewControllers();
    ASSERT_EQ(stack.size(), 3u);
    EXPECT_EQ(stack[1], detail);
    EXPECT_TRUE(std::dynamic_pointer_cast<ZTCloudbuyListVC>(stack[2]));
}

// One detail and one tip serve all the hosts: the flag is changed while they are on screen, so the
// address must be worked out at each tap and not when the tip is made.
TEST_F(CloudTipTest, AboutOpensTheIntroductionOnTheHostTheFlagPicks)
{
    auto detail = openDetail();
    auto tip = tipOf(*detail);
    const auto settings = server->settings();
    for (const auto& c : cloudbuytest::kWebHosts) {
        SCOPED_TRACE(c.name());
        c.apply();
        // Emptied in every round, so the single request expected below can only come from this
        // tap.
        server->clearLog();
        ASSERT_TRUE(EventDriver::tap(tip->detailButton()));
        finish();
        auto page = std::dynamic_pointer_cast<ZTWebViewVC>(nav->topViewController());
        ASSERT_TRUE(page);
        EXPECT_EQ(page->showTitle(), "了解云购");
        EXPECT_EQ(page->showURL(), settings[c.setting].get<std::string>() + "webapp/mall/cloud_intro.html");
        // Waits for the page to finish loading before the log is read; the request has then
        // reached the service the flag picked.
        ASSERT_TRUE(waitFor([&] { return !page->webView()->isLoading(); }));
        EXPECT_EQ(server->requests(c.service, "webapp/mall/cloud_intro.html").size(), 1u);
        nav->popViewController(false);
        finish();
        EXPECT_EQ(tip->superview(), detail->view()) << "the tip stays";
    }
}

} // namespace
