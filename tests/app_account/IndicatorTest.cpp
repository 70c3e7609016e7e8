// The shared loading box: one at a time, removed only from the view that holds it.
#include "app/shell/kit/VQActivityIndicatorView.h"
#include "tests/support/PlumgroveTest.h"

namespace {

// Shows and hides the shared loading box on plain views and checks which view holds it afterwards.
// The indicator is one object for the whole process, so TearDown resets it; the first test relies
// on that when it expects no box before the first show. Moving, replacing and removing are judged
// from the views' own subview lists.
class IndicatorTest : public pgtest::Test {
protected:
    void TearDown() override
    {
        VQActivityIndicatorView::resetForTesting();
        pgtest::Test::TearDown();
    }
    // Compares pointers and adds 1 for each match, so a different box left in the view would not
    // be counted.
    static std::size_t boxesIn(const std::shared_ptr<ui::View>& view, const std::shared_ptr<ui::View>& box)
    {
        std::size_t n = 0;
        for (const auto& sub : view->subviews())
            n += sub == box;
        return n;
    }
};

TEST_F(IndicatorTest, BoxSitsInTheMiddleWithASpinningWheel)
{
    auto page = ui::View::make(ui::Rect{0, 0, 320, 480});
    auto indicator = VQActivityIndicatorView::sharedIndicator();
    EXPECT_EQ(indicator, VQActivityIndicatorView::sharedIndicator());
    EXPECT_EQ(indicator->indicatorBox(), nullptr);

    indicator->showIndicatorInView(page);
    auto box = indicator->indicatorBox();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->superview(), page);
    // Centred in the 320 by 480 page: (320 - 100) / 2 = 110 and (480 - 100) / 2 = 190.
    EXPECT_EQ(box->frame(), (ui::Rect{110, 190, 100, 100}));
    EXPECT_EQ(box->layer().cornerRadius, 10);
    ASSERT_EQ(box->subviews().size(), 1u);
    auto wheel = std::dynamic_pointer_cast<ui::ActivityIndicatorView>(box->subviews().front());
    ASSERT_NE(wheel, nullptr);
    EXPECT_TRUE(wheel->isAnimating());
    EXPECT_EQ(wheel->style(), ui::ActivityIndicatorStyle::White);
    EXPECT_EQ(wheel->frame(), (ui::Rect{0, 1, 100, 100}));
}

TEST_F(IndicatorTest, TwoShowsAndOneHideLeaveNoBoxBehind)
{
    auto page = ui::View::make(ui::Rect{0, 0, 320, 480});
    auto indicator = VQActivityIndicatorView::sharedIndicator();
    indicator->showIndicatorInView(page);
    // Held here because the second show puts up a new box; the old one must then have no
    // superview.
    auto first = indicator->indicatorBox();
    indicator->showIndicatorInView(page);
    EXPECT_EQ(first->superview(), nullptr);
    EXPECT_EQ(page->subviews().size(), 1u);
    indicator->hideIndicatorInView(page);
    EXPECT_TRUE(page->subviews().empty());
}

TEST_F(IndicatorTest, HideWithAnotherViewLeavesTheBox)
{
    auto page = ui::View::make(ui::Rect{0, 0, 320, 480});
    auto search = ui::View::make(ui::Rect{0, 0, 320, 480});
    auto indicator = VQActivityIndicatorView::sharedIndicator();
    indicator->showIndicatorInView(page);
    indicator->hideIndicatorInView(search);
    // A null view does not match the holder either, so the box stays.
    indicator->hideIndicatorInView(nullptr);
    EXPECT_EQ(boxesIn(page, indicator->indicatorBox()), 1u);

    // A show elsewhere moves the one box.
    indicator->showIndicatorInView(search);
    EXPECT_TRUE(page->subviews().empty());
    EXPECT_EQ(boxesIn(search, indicator->indicatorBox()), 1u);
}

} // namespace
