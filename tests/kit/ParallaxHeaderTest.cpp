// The parallax cover header: the picture's frame as the table is pulled and
// scrolled, the refresh on release, and how it looks.
#include "tests/support/KeyWindow.h"
#include "tests/support/Snapshots.h"

#include "platform/kit/ParallaxHeaderView.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/testing/ScrollDriver.h"

namespace {

// A 30-row table that hands its scroll events to the cover, as an owner does.
class CoverTable : public ui::TableViewDataSource, public ui::TableViewDelegate {
public:
    // Held weakly so that the event source does not keep the cover alive. Once the cover is gone,
    // the forwarding methods below do nothing.
    std::weak_ptr<kit::ParallaxHeaderView> cover;

    int numberOfRows(ui::TableView&, int) override { return 30; }
    std::shared_ptr<ui::TableViewCell> cellForRow(ui::TableView& table, const ui::IndexPath& path) override
    {
        auto cell = table.dequeueReusableCell("row");
        // A new cell gets the same "row" identifier that is asked for above, which is what lets it
        // be found again for reuse. The text is set on both paths because a reused cell still
        // shows its old row.
        if (!cell)
            cell = std::make_shared<ui::TableViewCell>("row");
        cell->textLabel()->setText("第" + std::to_string(path.row + 1) + "行");
        return cell;
    }
    void scrollViewDidScroll(ui::ScrollView& s) override
    {
        if (auto c = cover.lock())
            c->scrollViewDidScroll(s);
    }
    void scrollViewWillBeginDragging(ui::ScrollView& s) override
    {
        if (auto c = cover.lock())
            c->scrollViewWillBeginDragging(s);
    }
    void scrollViewDidEndDragging(ui::ScrollView& s, bool decelerate) override
    {
        if (auto c = cover.lock())
            c->scrollViewDidEndDragging(s, decelerate);
    }
    void scrollViewDidEndDecelerating(ui::ScrollView& s) override
    {
        if (auto c = cover.lock())
            c->scrollViewDidEndDecelerating(s);
    }
};

// Builds a table with a 150-point cover as its header and routes the table's scroll events through
// CoverTable to the cover. Tests then drive the table alone and read the result from the picture's
// frame and the refresh count.
class ParallaxHeaderTest : public pgtest::WindowTest {
protected:
    void SetUp() override
    {
        pgtest::WindowTest::SetUp();
        table = ui::TableView::make({0, 20, 375, 647});
        cover = kit::ParallaxHeaderView::make({0, 0, 375, 150});
        cover->setBackgroundImage(ui::Image::named("account_center_bg"));
        cover->setZoomEnabled(true);
        cover->setParallaxHeight(20);
        avatar = ui::ImageView::make({20, 67.5, 60, 60});
        avatar->setImage(ui::Image::named("slider_userheader"));
        cover->addSubview(avatar);
        auto nick = ui::Label::make({80, 67.5, 200, 20});
        nick->setText("竹影清风");
        nick->setTextColor(ui::Color::white());
        cover->addSubview(nick);
        // Stands in for an owner that may disappear before its handler runs. The handler holds a
        // weak pointer to alive, so resetting that member is enough to silence it.
        std::weak_ptr<int> owner = alive;
        cover->setRefreshHandler([owner, this] {
            if (owner.lock())
                ++refreshes;
        });
        // Set before the table gets its delegate and header, so a scroll event raised by the later
        // setup calls would already reach the cover.
        events->cover = cover;
        table->setDataSource(events);
        table->setDelegate(events);
        table->setTableHeaderView(cover);
        window->addSubview(table);
        table->layoutIfNeeded();
    }
    ui::Rect picture() const { return cover->backgroundImageView()->frame(); }
    // A finger on the table pulling it down by `pull` points (past the top the
    // content follows at half speed), not yet lifted.
    void holdPulled(double pull)
    {
        table->beginDragging();
        // The finger travels twice the wanted distance because of the half speed: a pull of 80
        // drags by 160 and leaves the content offset at -80.
        table->dragTo({0, 2 * pull});
    }

    std::shared_ptr<CoverTable> events = std::make_shared<CoverTable>();
    std::shared_ptr<ui::TableView> table;
    std::shared_ptr<kit::ParallaxHeaderView> cover;
    std::shared_ptr<ui::ImageView> avatar;
    std::shared_ptr<int> alive = std::make_shared<int>(0);
    int refreshes = 0;
};

TEST_F(ParallaxHeaderTest, ThePictureStretchesFromTheBottomAndSlidesAtHalfSpeed)
{
    struct Case {
        double offset;
        ui::Rect frame;
    };
    const double w = 375, h = 150;
    // Pulling down by 40 makes the picture 190 tall, a factor of 190 / 150, so its width grows
    // from 375 to 475. Half of the extra 100 goes to each side, giving x = -50, and y = -40 keeps
    // the bottom edge at 150. Scrolling up by 30 moves it 15; at 100 the half would be 50, but the
    // parallax height stops it at 20.
    const Case cases[] = {
        {0, {0, 0, w, h}},
        {-40, {-40 * w / (2 * h), -40, w + 40 * w / h, h + 40}},
        {-150, {-150 * w / (2 * h), -150, w + 150 * w / h, h + 150}},
        {30, {0, 15, w, h}},
        {100, {0, 20, w, h}}, // at most the parallax height
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.offset);
        table->setContentOffset({0, c.offset});
        EXPECT_EQ(picture(), c.frame);
        EXPECT_EQ(avatar->frame(), ui::Rect(20, 67.5, 60, 60)); // the owner's views stay
    }

    // Without zoom the picture only grows taller.
    cover->setZoomEnabled(false);
    // The same pull as in the table above, now with x still 0 and the width still 375; the height
    // alone reaches 190.
    table->setContentOffset({0, -40});
    EXPECT_EQ(picture(), ui::Rect(0, -40, w, h + 40));
    table->setContentOffset({0, 0});
    EXPECT_EQ(picture(), ui::Rect(0, 0, w, h));
}

TEST_F(ParallaxHeaderTest, ARefreshOnceForAReleaseAtSixtyPoints)
{
    holdPulled(80);
    EXPECT_EQ(picture().y(), -80);
    EXPECT_EQ(refreshes, 0); // still dragging
    // The refresh fires on release itself, before the table springs back.
    table->endDragging({});
    EXPECT_EQ(refreshes, 1);
    // Runs the spring-back to its end. The offset passes through the threshold again on the way,
    // and the count must stay at 1.
    ui::testing::ScrollDriver::rest(*table);
    EXPECT_EQ(refreshes, 1);
    EXPECT_EQ(picture(), ui::Rect(0, 0, 375, 150)); // sprung back, no refreshing state

    // These two values sit on either side of the threshold and show that it is inclusive: 59 does
    // not refresh, 60 does.
    for (double pull : {59.0, 60.0}) {
        SCOPED_TRACE(pull);
        refreshes = 0;
        holdPulled(pull);
        table->endDragging({});
        ui::testing::ScrollDriver::rest(*table);
        EXPECT_EQ(refreshes, pull >= 60 ? 1 : 0);
    }

    // The owner's block holds it weakly: once it is gone, nothing runs.
    refreshes = 0;
    // This drops the one strong reference. The pull of 100 that follows is well past the
    // threshold, so a count of 0 can be put down to the missing owner.
    alive.reset();
    holdPulled(100);
    table->endDragging({});
    EXPECT_EQ(refreshes, 0);
}

TEST_F(ParallaxHeaderTest, Snapshots)
{
    ASSERT_NO_FATAL_FAILURE(pgtest::snapshotScreen(home(), "parallax-header-rest.png"));
    holdPulled(90);
    ASSERT_NO_FATAL_FAILURE(pgtest::snapshotScreen(home(), "parallax-header-pulled.png"));
    table->endDragging({});
}

} // namespace
