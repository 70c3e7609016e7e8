// The store product sheet: loading by item id on the run loop's clock,
// "获取" and "完成", and how it looks.
#include "tests/support/KeyWindow.h"
#include "tests/support/Snapshots.h"

#include "platform/kit/StoreProductViewController.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/testing/EventDriver.h"

namespace {

// Checks a product sheet that answers a load by item id after a set delay, through its completion,
// the ids it records and taps on its buttons. The fixture puts a navigation controller in the
// window; present() shows a sheet and starts a load, whose result lands in outcomes once advance()
// reaches kLoadDelay. The recorded ids are read from the sheet's class, not from one sheet.
// Finisher counts the delegate's calls, which shows that "完成" only notifies: the sheet stays until
// its presenter dismisses it.
class Finisher : public kit::StoreProductViewControllerDelegate {
public:
    int finishes = 0;
    void productViewControllerDidFinish(kit::StoreProductViewController&) override { ++finishes; }
};

class StoreProductTest : public pgtest::WindowTest {
protected:
    void SetUp() override
    {
        // Runs first because the window used below comes from the base fixture.
        pgtest::WindowTest::SetUp();
        nav = std::make_shared<ui::NavigationController>();
        nav->pushViewController(std::make_shared<ui::ViewController>(), false);
        window->setRootViewController(nav);
    }
    // A sheet presented as a screen does, loading `id`; the outcome once it came.
    std::shared_ptr<kit::StoreProductViewController> present(const std::string& id)
    {
        auto sheet = std::make_shared<kit::StoreProductViewController>();
        sheet->setDelegate(finisher);
        nav->presentViewController(sheet, true);
        // The completion captures the fixture and appends, so a load that answered twice would
        // show as two entries.
        sheet->loadProductWithParameters({{std::string(kit::kStoreItemIdentifierKey), id}},
                                         [this](bool loaded, const std::optional<fnd::Error>& error) {
                                             outcomes.push_back({loaded, error});
                                         });
        return sheet;
    }

    std::shared_ptr<ui::NavigationController> nav;
    // The fixture's pointer is the one strong hold on the delegate, which lets a test end its life
    // with reset().
    std::shared_ptr<Finisher> finisher = std::make_shared<Finisher>();
    std::vector<std::pair<bool, std::optional<fnd::Error>>> outcomes;
};

TEST_F(StoreProductTest, AnIdOfDigitsLoadsAfterHalfASecondAndOthersFail)
{
    auto sheet = present("1089012345");
    // Stops 0.01 s short of the delay, and the next 0.01 s lands on it, so an early answer fails
    // the empty check.
    advance(kit::StoreProductViewController::kLoadDelay - 0.01);
    EXPECT_TRUE(outcomes.empty());
    EXPECT_FALSE(sheet->itemIdentifier());
    advance(0.01);
    ASSERT_EQ(outcomes.size(), 1u);
    EXPECT_TRUE(outcomes[0].first);
    EXPECT_FALSE(outcomes[0].second);
    EXPECT_EQ(sheet->itemIdentifier(), "1089012345");
    EXPECT_TRUE(ui::testing::EventDriver::findByText("应用 1089012345", sheet->view()));
    EXPECT_EQ(kit::StoreProductViewController::loadedItemIds(), std::vector<std::string>{"1089012345"});

    // Besides the empty id, "12a4" starts with digits and "-12" reads as a number, yet both must
    // fail: each character has to be a digit.
    for (const char* id : {"", "abc", "12a4", "-12"}) {
        SCOPED_TRACE(id);
        outcomes.clear();
        sheet->loadProductWithParameters({{std::string(kit::kStoreItemIdentifierKey), id}},
                                         [this](bool loaded, const std::optional<fnd::Error>& error) {
                                             outcomes.push_back({loaded, error});
                                         });
        advance(kit::StoreProductViewController::kLoadDelay);
        ASSERT_EQ(outcomes.size(), 1u);
        EXPECT_FALSE(outcomes[0].first);
        ASSERT_TRUE(outcomes[0].second);
        EXPECT_EQ(outcomes[0].second->domain, kit::kStoreProductErrorDomain);
        EXPECT_EQ(outcomes[0].second->code, 0);
        // The sheet had loaded "1089012345" before this loop, so a failed load must also clear the
        // earlier id.
        EXPECT_FALSE(sheet->itemIdentifier());
    }
    // No parameter at all fails too; a forced result wins once.
    outcomes.clear();
    sheet->loadProductWithParameters({}, [this](bool loaded, const std::optional<fnd::Error>& error) {
        outcomes.push_back({loaded, error});
    });
    kit::StoreProductViewController::setNextLoadResult(false);
    // "42" is all digits and would load by itself, so its failure comes from the forced result.
    // Both loads wait together, and one advance must answer both.
    sheet->loadProductWithParameters({{std::string(kit::kStoreItemIdentifierKey), "42"}},
                                     [this](bool loaded, const std::optional<fnd::Error>& error) {
                                         outcomes.push_back({loaded, error});
                                     });
    advance(kit::StoreProductViewController::kLoadDelay);
    ASSERT_EQ(outcomes.size(), 2u);
    EXPECT_FALSE(outcomes[0].first);
    EXPECT_FALSE(outcomes[1].first);
    // Still the one id from the start of the test: failed loads, the forced one too, are not
    // recorded.
    EXPECT_EQ(kit::StoreProductViewController::loadedItemIds().size(), 1u);
}

TEST_F(StoreProductTest, GetIsRecordedAndDoneReachesTheDelegateWithTheSheetLeftUp)
{
    auto sheet = present("1089012345");
    sheet->pressGet(); // nothing loaded yet
    EXPECT_TRUE(kit::StoreProductViewController::requestedItemIds().empty());
    // The load and the presentation began together, so the sum of their times covers both.
    advance(kit::StoreProductViewController::kLoadDelay + ui::ViewController::kPresentDuration);
    ASSERT_TRUE(sheet->isVisible());

    ASSERT_TRUE(ui::testing::EventDriver::tapText("获取"));
    EXPECT_EQ(kit::StoreProductViewController::requestedItemIds(), std::vector<std::string>{"1089012345"});
    // A fatal failure inside the helper returns only from the helper; this wrapper ends the test
    // as well.
    ASSERT_NO_FATAL_FAILURE(pgtest::snapshotScreen(home(), "store-product-sheet.png"));

    ASSERT_TRUE(ui::testing::EventDriver::tapText("完成"));
    EXPECT_EQ(finisher->finishes, 1);
    // Leaves time for a dismissal to finish, had the sheet started one itself.
    advance(1);
    EXPECT_EQ(nav->presentedViewController(), sheet);
    EXPECT_TRUE(sheet->isVisible());

    // The delegate is held weakly.
    finisher.reset();
    // With its delegate gone, the press must still be harmless; no count is left to check, so the
    // test only has to get past it.
    sheet->pressDone();
    nav->dismissViewController(true);
    advance(1);
    EXPECT_FALSE(nav->presentedViewController());
}

} // namespace
