// The topic detail's bar: the more menu (its frames, its fades on the mask,
// its rows' actions), the hot, reverse and normal orders, the landlord-only
// switch, the jump dialog and the report, against the sandbox.
#include "app/community/detail/TableView.h"
#include "app/community/detail/ZTFloorChooseView.h"
#include "app/community/detail/ZTHomeDetailCellFrame.h"
#include "app/community/detail/ZTNavigationMore.h"
#include "app/service/entity/ZTPostEntity.h"
#include "app/shell/kit/RWAlertView.h"
#include "app/shell/kit/RWMasksView.h"
#include "tests/app_topic/TopicTestSupport.h"

#include "platform/kit/ProgressHUD.h"
#include "platform/ui/Screen.h"
#include "platform/ui/testing/EventDriver.h"

namespace {

using sandbox::Service;
using topictest::TopicTest;
using ui::testing::EventDriver;

// The frame test changes the shared screen's size, so the screen is reset before the base fixture
// takes its own set-up down.
class DetailMenuTest : public TopicTest {
protected:
    void TearDown() override
    {
        ui::Screen::main().reset();
        TopicTest::TearDown();
    }

    // Row 0 holds the header's frame, so counting starts at 1. Every later row must be a floor's
    // frame, as the result of the cast is used unchecked.
    std::vector<int> floorNumbers(const ZTHomeDetailVC& detail) const
    {
        std::vector<int> floors;
        for (std::size_t i = 1; i < detail.cellsFrameArray().size(); ++i)
            floors.push_back(
                std::dynamic_pointer_cast<ZTHomeDetailCellFrame>(detail.cellsFrameArray()[i])->postEntity()->floor);
        return floors;
    }
    // The body is found by its floor number and not by position, since hot and reverse order can
    // move it or leave it off the loaded pages. Null means it is not among the rows.
    std::shared_ptr<ZTHomeDetailCellFrame> bodyRow(const ZTHomeDetailVC& detail) const
    {
        for (std::size_t i = 1; i < detail.cellsFrameArray().size(); ++i) {
            auto row = std::dynamic_pointer_cast<ZTHomeDetailCellFrame>(detail.cellsFrameArray()[i]);
            if (row->postEntity()->floor == 1)
                return row;
        }
        return nullptr;
    }
    // Taps the bar's more button and lets the menu fade in.
    std::shared_ptr<ZTNavigationMore> openMenu(ZTHomeDetailVC& detail)
    {
        // A missing button is reported without ending the test, so a caller that needs the menu
        // checks the returned pointer itself.
        EXPECT_TRUE(EventDriver::tapIdentifier("detailMore"));
        advance(ZTHomeDetailVC::kMenuFadeSeconds);
        pump();
        return detail.navigationmore();
    }
    // A tap outside the rows, and the fade.
    void closeMenu()
    {
        // On a 320-wide screen the panel starts at x 216.5625 and its rows end near y 172, so this
        // point is both left of them and below them.
        EventDriver::tapAt({20, 400});
        advance(ZTHomeDetailVC::kMenuFadeSeconds);
        pump();
    }
    void tapLandlord()
    {
        ASSERT_TRUE(EventDriver::tapIdentifier("detailLandlord"));
        settle();
    }
    void tapRow(ZTHomeDetailVC& detail, int type)
    {
        // The row is looked up by its type, not its place, and the menu has to be open already.
        EXPECT_TRUE(EventDriver::tap(detail.navigationmore()->row(type)));
        settle();
    }
    // Messages that are attached to the window but no longer showing are left out, so an empty
    // result means that the member sees none.
    std::vector<std::string> shownTexts() const
    {
        std::vector<std::string> texts;
        for (const auto& hud : kit::ProgressHUD::allHUDsForView(window))
            if (hud->isShowing())
                texts.push_back(hud->labelText());
        return texts;
    }
};

// Two screen sizes show that the panel's width follows the height of the application frame, while
// the height of a row follows its width.
TEST_F(DetailMenuTest, MenuFramesFollowTheApplicationFrame)
{
    struct Case {
        ui::Size screen;
        double x, width, rowHeight;
    };
    // 320 x 460 and 375 x 667 application frames (the status bar is 20 high).
    for (const Case& c : {Case{{320, 480}, 216.5625, 93.4375, 320.0 * 40 / 360},
                          Case{{375, 687}, 375 - 667.0 * 130 / 640 - 10, 667.0 * 130 / 640, 375.0 * 40 / 360}}) {
        // The size is set before the menu is built, because the frames checked below are those it
        // gets on creation.
        ui::Screen::main().configure(c.screen, 2);
        auto menu = ZTNavigationMore::navigationmore();
        SCOPED_TRACE(c.screen.width);
        EXPECT_EQ(menu->frame(), (ui::Rect{0, 0, c.screen.width, c.screen.height - 20}));
        const ui::Rect panel = menu->backgroundView()->frame();
        // For 320 x 480 the usable height is 460, the panel 460 * 130 / 640 = 93.4375 wide, and
        // its x 320 - 93.4375 - 10 = 216.5625. A row is 320 * 40 / 360, about 35.6, high.
        EXPECT_DOUBLE_EQ(panel.x(), c.x);
        EXPECT_DOUBLE_EQ(panel.y(), 30);
        EXPECT_DOUBLE_EQ(panel.width(), c.width);
        EXPECT_DOUBLE_EQ(panel.height(), 4 * c.rowHeight);
        // The panel only draws the background and must let touches pass, as the rows take them.
        EXPECT_FALSE(menu->backgroundView()->isUserInteractionEnabled());
        ASSERT_EQ(menu->rows().size(), 4u);
        const std::vector<std::string> titles{"热帖", "倒序", "跳转", "举报"};
        for (int i = 0; i < 4; ++i) {
            const auto& row = menu->rows()[static_cast<std::size_t>(i)];
            // Row types start at 2, so the four rows carry 2 to 5 from top to bottom.
            EXPECT_EQ(row->moreType(), i + 2);
            EXPECT_EQ(row->currentTitle(), titles[static_cast<std::size_t>(i)]);
            EXPECT_NEAR(row->frame().x(), c.x, 1e-9);
            // Row frames share the menu's coordinates with the panel: the first row starts at y 30
            // as the panel does, not at 0.
            EXPECT_NEAR(row->frame().y(), 30 + i * c.rowHeight, 1e-9);
            EXPECT_NEAR(row->frame().width(), c.width, 1e-9);
            EXPECT_NEAR(row->frame().height(), c.rowHeight, 1e-9);
        }
    }
    auto built = ZTNavigationMore::navigationmore();
    // Selecting the order row also changes its title to the order that the next tap would bring.
    built->setSelectedForMoreType(ZTNavigationMore::kOrder, true);
    EXPECT_TRUE(built->row(ZTNavigationMore::kOrder)->isSelected());
    EXPECT_EQ(built->row(ZTNavigationMore::kOrder)->currentTitle(), "正序");
    // No row has type 9. Such a call must leave the order row selected and the others unselected.
    built->setSelectedForMoreType(9, true);
    for (const auto& row : built->rows())
        EXPECT_EQ(row->isSelected(), row->moreType() == ZTNavigationMore::kOrder);
}

// Opening and closing three times shows that each round attaches the mask and menu afresh and
// takes both off again. A fourth opening then checks that no earlier round left a second action on
// the rows.
TEST_F(DetailMenuTest, TheMenuFadesOverTheScreenAndARowActsOncePerTap)
{
    bind();
    auto detail = open("5001");
    for (int opening = 0; opening < 3; ++opening) {
        auto menu = openMenu(*detail);
        ASSERT_TRUE(menu);
        auto mask = detail->masksview()->mask();
        // The mask hangs on the application's window rather than on the detail's view, and the
        // menu sits inside the mask.
        EXPECT_EQ(mask->superview(), ui::Application::shared().windows().front());
        EXPECT_EQ(menu->superview(), mask);
        EXPECT_DOUBLE_EQ(menu->alpha(), 1);
        if (opening == 0)
            topictest::keep(render::renderScreen(2), "topic_more_menu.png");
        // Outside the rows: the menu fades, and its mask stays until the fade has finished.
        EventDriver::tapAt({20, 400});
        // The alpha already reads 0 when the fade starts, so it cannot tell whether the fade is
        // over. The mask's superview does that.
        EXPECT_DOUBLE_EQ(menu->alpha(), 0);
        // The clock stops 0.1 seconds short of the end and then covers the rest, which pins the
        // removal to the end of the fade.
        advance(ZTHomeDetailVC::kMenuFadeSeconds - 0.1);
        pump();
        EXPECT_TRUE(mask->superview()) << "still fading";
        advance(0.1);
        pump();
        EXPECT_FALSE(mask->superview());
        EXPECT_FALSE(menu->superview());
    }

    // The fourth opening: the report row reports once per tap, and the menu stays.
    openMenu(*detail);
    tapRow(*detail, ZTNavigationMore::kReport);
    auto reports = server->requests(Service::Community, "report/report");
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].queryValue("object_type"), "topic");
    EXPECT_EQ(reports[0].queryValue("object_id"), "5001");
    EXPECT_FALSE(reports[0].queryValue("reason"));
    EXPECT_EQ(shownTexts(), std::vector<std::string>{"举报成功"});
    EXPECT_TRUE(detail->masksview()->mask()->superview()) << "a row keeps the menu open";
    EXPECT_DOUBLE_EQ(detail->navigationmore()->alpha(), 1);
    tapRow(*detail, ZTNavigationMore::kReport);
    // Two taps make two requests in all. A row wired again at each opening would have sent more.
    EXPECT_EQ(server->requests(Service::Community, "report/report").size(), 2u);
}

// This is one long walk through the orders, and each step starts from the state the last one left.
// After each choice the test checks the request sent, the floors shown and the two rows'
// selection.
TEST_F(DetailMenuTest, OrdersLandlordAndJumpAskAndShowTheirFloors)
{
    bind();
    auto detail = open("5001");
    openMenu(*detail);
    // The two rows are fetched once and used to the end, so the later checks also need the menu to
    // keep the same row objects when it opens again.
    auto menu = detail->navigationmore();
    auto hotRow = menu->row(ZTNavigationMore::kHot);
    auto orderRow = menu->row(ZTNavigationMore::kOrder);

    // Hot on: the floors by likes.
    tapRow(*detail, ZTNavigationMore::kHot);
    auto asked = pages().back();
    EXPECT_EQ(asked.queryValue("is_contain_group"), "1");
    EXPECT_EQ(asked.queryValue("sort"), "stat.like_count_desc");
    for (const char* absent : {"skip", "begin_floor", "last_sort", "published_by"})
        EXPECT_FALSE(asked.queryValue(absent)) << absent;
    // Ten floors ordered by likes. The body, floor 1, is not among them.
    EXPECT_EQ(floorNumbers(*detail), (std::vector<int>{9, 7, 3, 11, 5, 8, 17, 24, 2, 19}));
    EXPECT_TRUE(hotRow->isSelected());
    EXPECT_FALSE(orderRow->isSelected());

    // The next hot page goes on after the ten floors shown.
    detail->footerRereshing();
    settle();
    // The hot order pages by how many floors are shown, as floor numbers say nothing about a place
    // in it.
    EXPECT_EQ(pages().back().queryValue("skip"), "10");
    EXPECT_EQ(floorNumbers(*detail).size(), 20u);

    // Landlord-only in hot order starts afresh: the creator's floors by likes.
    closeMenu();
    tapLandlord();
    asked = pages().back();
    EXPECT_EQ(asked.queryValue("published_by"), "20002");
    EXPECT_EQ(asked.queryValue("sort"), "stat.like_count_desc");
    // Twenty floors were on show, yet nothing is skipped: changing the filter starts the list
    // again.
    EXPECT_FALSE(asked.queryValue("skip"));
    EXPECT_FALSE(asked.queryValue("is_contain_group"));
    EXPECT_EQ(floorNumbers(*detail), (std::vector<int>{11, 17, 24, 4, 1}));
    EXPECT_TRUE(detail->isLandlordOnly());
    // A pull-down too.
    detail->headerRereshing();
    settle();
    EXPECT_FALSE(pages().back().queryValue("skip"));
    EXPECT_EQ(floorNumbers(*detail).size(), 5u);

    // Hot off, still the landlord's floors, in floor order.
    openMenu(*detail);
    tapRow(*detail, ZTNavigationMore::kHot);
    asked = pages().back();
    EXPECT_FALSE(asked.queryValue("sort"));
    EXPECT_EQ(asked.queryValue("published_by"), "20002");
    EXPECT_EQ(asked.queryValue("is_contain_group"), "1");
    // The same five floors as in hot order, now sorted by number.
    EXPECT_EQ(floorNumbers(*detail), (std::vector<int>{1, 4, 11, 17, 24}));
    EXPECT_FALSE(hotRow->isSelected());

    // Landlord off; then newest first: the order row reads "正序" and the body no group.
    closeMenu();
    tapLandlord();
    openMenu(*detail);
    EXPECT_FALSE(pages().back().queryValue("published_by"));
    EXPECT_EQ(floorNumbers(*detail).front(), 1);
    tapRow(*detail, ZTNavigationMore::kOrder);
    asked = pages().back();
    EXPECT_EQ(asked.queryValue("sort"), "pub_time_desc");
    EXPECT_EQ(asked.queryValue("is_contain_group"), "1");
    EXPECT_FALSE(asked.queryValue("begin_floor"));
    // With 25 floors, the first page of ten runs from 25 down to 16.
    EXPECT_EQ(floorNumbers(*detail), (std::vector<int>{25, 24, 23, 22, 21, 20, 19, 18, 17, 16}));
    EXPECT_TRUE(detail->isReverse());
    EXPECT_TRUE(orderRow->isSelected());
    EXPECT_EQ(orderRow->currentTitle(), "正序");
    // Its next page goes down from the last one shown.
    detail->footerRereshing();
    settle();
    // The request carries the topic's floor count, 25, while the last floor on show is 16. After
    // the second ten the list ends at 25 - 20 + 1 = 6.
    EXPECT_EQ(pages().back().queryValue("begin_floor"), std::to_string(detail->topicEntity()->floors));
    EXPECT_EQ(floorNumbers(*detail).back(), 6);

    // Hot from reverse: reverse goes off.
    tapRow(*detail, ZTNavigationMore::kHot);
    // Hot and reverse exclude each other, so choosing one has to clear both the state and the row
    // title of the other.
    EXPECT_FALSE(detail->isReverse());
    EXPECT_FALSE(orderRow->isSelected());
    EXPECT_EQ(orderRow->currentTitle(), "倒序");
    EXPECT_TRUE(hotRow->isSelected());
    // "倒序" in hot order: hot off, newest first; then "正序": floor order, the body with its group.
    tapRow(*detail, ZTNavigationMore::kOrder);
    EXPECT_FALSE(hotRow->isSelected());
    EXPECT_EQ(floorNumbers(*detail).front(), 25);
    EXPECT_FALSE(pages().back().queryValue("published_by"));
    tapRow(*detail, ZTNavigationMore::kOrder);
    asked = pages().back();
    EXPECT_FALSE(asked.queryValue("sort"));
    EXPECT_EQ(asked.queryValue("is_contain_group"), "1");
    EXPECT_EQ(floorNumbers(*detail).front(), 1);
    // The row must exist before its group is read, since bodyRow gives null when floor 1 is not
    // loaded.
    ASSERT_TRUE(bodyRow(*detail));
    EXPECT_TRUE(bodyRow(*detail)->groupEntity());
    EXPECT_FALSE(bodyRow(*detail)->goodsEntity);
    EXPECT_FALSE(orderRow->isSelected());
    EXPECT_EQ(orderRow->currentTitle(), "倒序");
}

// Reverse order is reached with a working service, then the page request is made to fail. The
// state, the row's title and the floors must all still be those of reverse order.
TEST_F(DetailMenuTest, AFailedNormalOrderChoiceChangesNothingElse)
{
    bind();
    auto detail = open("5001");
    openMenu(*detail);
    tapRow(*detail, ZTNavigationMore::kOrder);
    ASSERT_TRUE(detail->isReverse());
    // The route is replaced only now, so that opening the topic and the first change of order
    // still get real answers.
    server->route(Service::Community, "GET", "apppage/topic_posts", [](const sandbox::RecordedRequest&, sandbox::Sandbox&) {
        return sandbox::Reply::json(sandbox::communityEnvelope(500, "服务器忙", 0));
    });
    tapRow(*detail, ZTNavigationMore::kOrder);
    EXPECT_TRUE(detail->isReverse()) << "set only by an answer";
    EXPECT_EQ(detail->navigationmore()->row(ZTNavigationMore::kOrder)->currentTitle(), "正序");
    // The refused answer must not clear or replace the rows: floor 25 is still the first.
    EXPECT_EQ(floorNumbers(*detail).front(), 25);
}

TEST_F(DetailMenuTest, AJumpShowsItsFloorAtTheTopAndAnotherOrderItsStart)
{
    bind();
    auto detail = open("5001");
    auto table = detail->detailView();
    ASSERT_TRUE(table);
    // Scrolling away first matters: a list already at its start would pass the checks below even
    // if nothing moved it.
    const auto scrolledDown = [&] {
        table->setContentOffset({0, 500});
        pump();
    };
    // The distance of a row's top from the top of the list's visible area.
    const auto fromTop = [&](int row) {
        // With a row at 160, an offset of 96 and an inset of 64 the result is 0: the row touches
        // the top of the visible area. A negative result means it is partly or wholly above.
        return table->rectForRow({0, row}).minY() - table->contentOffset().y - table->contentInset().top;
    };

    scrolledDown();
    // The jump is called directly here; the dialog and its input checks have their own test.
    detail->jumpMethod(12);
    settle();
    ASSERT_EQ(floorNumbers(*detail).front(), 12);
    EXPECT_DOUBLE_EQ(fromTop(1), 0) << "floor 12 first, the header above it";

    // Newest first, and back: each order from its start, the header showing.
    for (const int first : {25, 1}) {
        SCOPED_TRACE(first);
        scrolledDown();
        openMenu(*detail);
        tapRow(*detail, ZTNavigationMore::kOrder);
        closeMenu();
        ASSERT_EQ(floorNumbers(*detail).front(), first);
        EXPECT_DOUBLE_EQ(fromTop(0), 0);
    }

    // A further page keeps where the member scrolled to.
    scrolledDown();
    detail->footerRereshing();
    settle();
    // Rows are added below, so the offset set by scrolledDown must be untouched.
    EXPECT_DOUBLE_EQ(table->contentOffset().y, 500);
}

// Each input goes through the real dialog. Unusable input keeps the dialog open, a floor beyond
// the last closes it with a message, and the rest closes it and asks for a page.
TEST_F(DetailMenuTest, JumpInputs)
{
    bind();
    auto detail = open("5001");
    const int floors = detail->topicEntity()->floors;
    // The cases 25 and 26 are the last floor and the one after it, so they only mean something
    // while the topic has exactly 25 floors.
    ASSERT_EQ(floors, 25);
    struct Case {
        std::string input;
        std::optional<std::string> toast;
        bool stays;
        std::optional<std::string> beginFloor; // none: no jump asked; "" : asked from the start
    };
    // Fractions are cut, not rounded: 2.9 asks for 2. 0.5 is above 0 and so accepted, but becomes
    // 0 and is asked without a first floor. 1e40 fits no int and must still end like 26.
    const std::vector<Case> cases{
        {"", "请输入您要跳转的楼层！", true, std::nullopt},
        {"abc", "无效楼层", true, std::nullopt},
        {"0", "无效楼层", true, std::nullopt},
        {"-3", "无效楼层", true, std::nullopt},
        {"0.5", std::nullopt, false, ""},
        {"2.9", std::nullopt, false, "2"},
        {"25", std::nullopt, false, "25"},
        {"26", "该楼不存在，请重新输入！", false, std::nullopt},
        {"1e40", "该楼不存在，请重新输入！", false, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.input);
        openMenu(*detail);
        tapRow(*detail, ZTNavigationMore::kJump);
        auto panel = detail->floorChooseView();
        ASSERT_TRUE(panel);
        EXPECT_EQ(panel->totalLabel()->text(), "共25楼");
        ASSERT_TRUE(detail->alertview()->superview());
        // The resting position is read before the field gets focus, to measure the lift and later
        // the return.
        const double resting = panel->frame().y();
        ASSERT_TRUE(EventDriver::tap(panel->textfield()));
        advance(ZTFloorChooseView::kLiftSeconds);
        pump();
        EXPECT_DOUBLE_EQ(panel->frame().y(), resting - 100) << "out of the keyboard's way";
        if (c.input == "2.9")
            topictest::keep(render::renderScreen(2), "topic_jump_dialog.png");
        panel->textfield()->setText(c.input); // pasted: the phone pad types digits only
        // The count is taken before the button is pressed, so the pages asked by earlier rounds do
        // not matter.
        const std::size_t before = pages().size();
        ASSERT_TRUE(EventDriver::tap(panel->sureButton()));
        settle();
        EXPECT_FALSE(panel->textfield()->isFirstResponder());
        EXPECT_DOUBLE_EQ(panel->frame().y(), resting);
        EXPECT_EQ(shownTexts(), c.toast ? std::vector<std::string>{*c.toast} : std::vector<std::string>{});
        EXPECT_EQ(static_cast<bool>(detail->alertview()->superview()), c.stays);
        if (c.beginFloor) {
            ASSERT_EQ(pages().size(), before + 1);
            // A missing parameter and an empty one are treated alike here, which lets "" in the
            // table stand for a request without begin_floor.
            EXPECT_EQ(pages().back().queryValue("begin_floor").value_or(""), *c.beginFloor);
            EXPECT_EQ(pages().back().queryValue("is_contain_group"), "1");
            const int first = c.beginFloor->empty() ? 1 : std::stoi(*c.beginFloor);
            EXPECT_EQ(floorNumbers(*detail).front(), first);
        } else {
            // Refused input must not reach the service at all.
            EXPECT_EQ(pages().size(), before);
        }
        // A message still on show would otherwise be read again by shownTexts in the next round.
        kit::ProgressHUD::hideAllHUDsForView(window, false);
        advance(ZTFloorChooseView::kLiftSeconds);
        pump();
        // Only a dialog that stayed open needs its cancel button. After that, every case must end
        // with the dialog gone.
        if (c.stays) {
            EXPECT_TRUE(EventDriver::tap(panel->cancelButton()));
        }
        EXPECT_FALSE(detail->alertview()->superview());
        closeMenu();
    }
}

} // namespace
