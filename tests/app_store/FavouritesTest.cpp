// The favourite goods page against the sandbox: its pages, the empty state,
// edit mode with its marks and the remove button, removing and the row taps.
#include "app/service/entity/ZTInnerGoodsEntity.h"
#include "app/shell/BaseViewController.h"
#include "app/store/ZTCollectedCellFrame.h"
#include "app/store/goods/ZTGoodsInfoVC.h"
#include "app/store/goods/ZTStoreGoodsInfoVC.h"
#include "app/store/lists/ZTCollectedCell.h"
#include "app/store/lists/ZTCollectedGoodsVC.h"

#include "platform/foundation/JsonFull.h"
#include "platform/kit/Refresh.h"
#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/testing/EventDriver.h"
#include "tests/app_store/StoreTestSupport.h"

#include <string>
#include <vector>

namespace {

using sandbox::Json;
using ui::testing::EventDriver;

// Shared ground for the tests of the page: a navigation controller over a plain root, and helpers
// that open the page, wait for its rows and tap its controls. Replies set with answerFavourites()
// must be in place before open(), because the page asks as soon as it appears.
class FavouritesTest : public storetest::StoreTest {
protected:
    // The base set-up comes first, since the window used here belongs to it.
    void SetUp() override
    {
        StoreTest::SetUp();
        nav = ui::NavigationController::withRoot(std::make_shared<BaseViewController>());
        window->setRootViewController(nav);
        pump();
    }
    // The page pushed, once its first page has come.
    std::shared_ptr<ZTCollectedGoodsVC> open()
    {
        auto p = std::make_shared<ZTCollectedGoodsVC>();
        nav->pushViewController(p, false);
        loaded(*p);
        return p;
    }
    // The pull-down begun on appearance asks once its animation has run; the
    // page is loaded when the control has ended over rows or the empty state.
    void loaded(ZTCollectedGoodsVC& p)
    {
        // The order matters when the page is reloaded: its old rows already meet the row condition
        // below, so the pull-down has to be running before the wait starts, or the wait would end
        // at once.
        pump();
        advance(kit::RefreshComponent::kFastAnimationDuration);
        // A timeout is recorded without stopping the test, so later checks still run on whatever
        // the page shows.
        EXPECT_TRUE(waitFor([&p] {
            // The picture may not exist before the first empty answer, so a null one counts as
            // "not empty".
            const bool empty = p.noGoodSignImgView() && !p.noGoodSignImgView()->isHidden();
            return !kit::refreshHeader(*p.tableView())->isRefreshing() &&
                   (empty || p.tableView()->numberOfRowsInSection(0) > 0);
        }));
        settle();
        window->layoutIfNeeded();
    }
    std::vector<sandbox::RecordedRequest> asked()
    {
        return server->requests(sandbox::Service::Community, "mall/favored_goods");
    }
    // Favourites of goods with these ids and platforms, in this order.
    void answerFavourites(const std::vector<std::pair<std::string, int>>& goods)
    {
        // The favourite and its goods get different ids, so a test can tell which of the two the
        // page sends: {"3", 2} becomes favourite "f3" of goods "3" on platform 2.
        Json favors = Json::array();
        for (const auto& [id, platform] : goods)
            favors.push_back({{"id", "f" + id},
                              {"good_id", id},
                              {"good", {{"id", id}, {"name", "商品" + id}, {"platform", platform}, {"price", 9.9}}}});
        answer("GET", "mall/favored_goods",
               sandbox::Reply::json(sandbox::communityEnvelope(0, "", long(favors.size()), Json{{"favors", favors}})));
    }
    std::shared_ptr<ZTCollectedCell> row(ZTCollectedGoodsVC& p, int index)
    {
        // Scrolling and layout come first so that a cell exists for a row that began off screen.
        // The result is null when there is none or it has another type.
        p.tableView()->scrollToRow({0, index}, ui::TableViewScrollPosition::None, false);
        window->layoutIfNeeded();
        return std::dynamic_pointer_cast<ZTCollectedCell>(p.tableView()->cellForRow({0, index}));
    }
    // A tap turns the mark round, so marking the same row twice takes the mark away. A failed
    // assertion here leaves only this helper; the calling test carries on.
    void mark(ZTCollectedGoodsVC& p, int index)
    {
        auto cell = row(p, index);
        ASSERT_TRUE(cell);
        ASSERT_TRUE(EventDriver::tap(cell->selectedbtn())) << index;
    }
    // The same button enters and leaves edit mode. The animation is run to its end so that the
    // mark buttons are in place for the next tap.
    void edit()
    {
        ASSERT_TRUE(EventDriver::tapIdentifier("favouritesEdit"));
        advance(ZTCollectedCell::kEditingSeconds);
        window->layoutIfNeeded();
    }
    // The page may keep the button after taking it off the screen, so being shown means having a
    // superview.
    bool removeShown(ZTCollectedGoodsVC& p) { return p.unfavorbutton() && p.unfavorbutton()->superview(); }
    double tableHeight(ZTCollectedGoodsVC& p) { return p.tableView()->frame().height(); }

    std::shared_ptr<ui::NavigationController> nav;
};

TEST_F(FavouritesTest, PagesOfTenAsTheSandboxReceivedThem)
{
    auto p = open();
    ASSERT_EQ(asked().size(), 1u);
    // The first page leaves "skip" out altogether instead of sending 0.
    EXPECT_FALSE(asked()[0].queryValue("skip"));
    EXPECT_EQ(asked()[0].queryValue("limit"), "10");
    EXPECT_EQ(p->collections().size(), 10u);
    EXPECT_EQ(p->tableView()->numberOfRowsInSection(0), 10);
    EXPECT_EQ(p->tableView()->frame(), (ui::Rect{0, 64, 375, 667 - 64}));
    EXPECT_FALSE(p->tableView()->isHidden());
    EXPECT_EQ(p->editbtn()->frame().size, (ui::Size{60, 40}));
    EXPECT_EQ(p->editbtn()->title(ui::ControlState::Normal), "编辑");
    EXPECT_EQ(p->editbtn()->title(ui::ControlState::Selected), "取消");
    EXPECT_TRUE(EventDriver::findByText("我收藏的宝贝"));

    auto footer = kit::refreshFooter(*p->tableView());
    footer->beginRefreshing();
    advance(kit::RefreshComponent::kFastAnimationDuration);
    ASSERT_TRUE(waitFor([this] { return asked().size() == 2; }));
    settle();
    // The skip is the number of goods already held: 10 are loaded, the second page brings 2 more,
    // which makes 12.
    EXPECT_EQ(asked()[1].queryValue("skip"), "10");
    EXPECT_EQ(asked()[1].queryValue("limit"), "10");
    EXPECT_EQ(p->collections().size(), 12u);
    EXPECT_FALSE(footer->isRefreshing());
    snapshotWithPictures(*window, "favourites-page.png");

    // Each appearance starts from the first page again.
    nav->pushViewController(std::make_shared<BaseViewController>(), false);
    // Going back makes the page appear again. The new first page replaces the 12 goods, so 10 are
    // left and not 22.
    nav->popViewController(false);
    loaded(*p);
    ASSERT_EQ(asked().size(), 3u);
    EXPECT_FALSE(asked()[2].queryValue("skip"));
    EXPECT_EQ(p->collections().size(), 10u);
}

TEST_F(FavouritesTest, WithoutFavouritesTheEmptyStateShowsAndEditOnlySaysSo)
{
    answerFavourites({});
    auto p = open();
    EXPECT_TRUE(p->tableView()->isHidden());
    ASSERT_TRUE(p->noGoodSignImgView() && p->noGoodsTipLbl());
    const double L = ui::Font::systemFont(12).lineHeight();
    // 24 points on a width of 360 make 25 on 375.
    const double gap = 24.0 / 360 * 375;
    // Pushed, without a parent screen: 49 less than the room below the bar.
    const double A = 647 - 64 - 49;
    // Picture, gap and one line of text are centred together in the height A. With A = 534 and a
    // gap of 25 the top is (534 - 25 - L - 100) / 2 = (409 - L) / 2.
    EXPECT_EQ(p->noGoodSignImgView()->frame(), (ui::Rect{(375 - 120 - L) / 2, (A - gap - L - 100) / 2, 120, 100}));
    EXPECT_EQ(p->noGoodsTipLbl()->text(), "还没有收藏哦，快去集市逛逛吧~");
    EXPECT_EQ(p->noGoodsTipLbl()->frame(), (ui::Rect{0, p->noGoodSignImgView()->frame().maxY() + gap, 375, L}));
    snapshotWithPictures(*window, "favourites-empty.png");
    // Inside another screen the whole room below the bar counts.
    auto host = std::make_shared<BaseViewController>();
    p->setParentVC(host);
    p->showNoGoodsSign();
    // With 583 instead of 534 points of room the picture sits half the difference, 24.5 points,
    // lower.
    EXPECT_EQ(p->noGoodSignImgView()->frame().y(), (A + 49 - gap - L - 100) / 2);
    p->setParentVC(nullptr);

    // The tap lands, but with nothing to edit the page only shows its message and stays out of
    // edit mode.
    edit();
    EXPECT_EQ(shownTexts(), std::vector<std::string>{"暂时没有收藏的商品"});
    EXPECT_FALSE(p->editbtn()->isSelected());
    EXPECT_FALSE(p->tableView()->isEditing());
}

TEST_F(FavouritesTest, MarksBringTheRemoveButtonAndTakeItAway)
{
    auto p = open();
    edit();
    EXPECT_TRUE(p->editbtn()->isSelected());
    EXPECT_TRUE(p->tableView()->isEditing());
    EXPECT_FALSE(row(*p, 0)->selectedbtn()->isHidden());

    struct Step {
        int row;
        std::vector<std::string> marked;
        bool button;
        double height;
    };
    // Ids are read from the loaded page, so the test does not depend on which goods the sandbox
    // lists first.
    const auto id = [&p](int index) { return *p->collections()[static_cast<std::size_t>(index)]->goodsEntity->id; };
    const std::string first = id(0), second = id(1);
    // Rows 0 and 1 are marked, then unmarked in the same order. The button stays while one mark is
    // left, and the table is 40 points shorter for as long as it is there.
    for (const Step& s : {Step{0, {first}, true, 647 - 40}, Step{1, {first, second}, true, 647 - 40},
                          Step{0, {second}, true, 647 - 40}, Step{1, {}, false, 647}}) {
        SCOPED_TRACE(s.row);
        mark(*p, s.row);
        EXPECT_EQ(p->unfavorcollections(), s.marked);
        EXPECT_EQ(removeShown(*p), s.button);
        EXPECT_EQ(tableHeight(*p), s.height);
    }
    // The button as it was made, over the container of the page.
    mark(*p, 2);
    ASSERT_TRUE(removeShown(*p));
    const auto& button = p->unfavorbutton();
    // The button is a sibling of the page's view and not inside it, so it does not go away with
    // that view by itself.
    EXPECT_EQ(button->superview(), p->view()->superview());
    EXPECT_EQ(button->frame(), (ui::Rect{10, 647 - 40, 375 - 20, 40}));
    EXPECT_EQ(button->tag(), ZTCollectedGoodsVC::kRemoveTag);
    EXPECT_EQ(button->title(ui::ControlState::Normal), "取消收藏");
    snapshotWithPictures(*window, "favourites-marked.png");

    // A row configured again shows its mark; "取消" drops the marks.
    p->tableView()->reloadData();
    // The mark has to come from the collected ids, because a reload configures the cells anew.
    EXPECT_TRUE(row(*p, 2)->selectedbtn()->isSelected());
    EXPECT_FALSE(row(*p, 1)->selectedbtn()->isSelected());
    // Called only for its scrolling: going to the last row and back gives cells the chance to be
    // reused for other rows.
    row(*p, 9);
    EXPECT_TRUE(row(*p, 2)->selectedbtn()->isSelected());
    edit();
    EXPECT_FALSE(p->editbtn()->isSelected());
    EXPECT_TRUE(p->unfavorcollections().empty());
    EXPECT_FALSE(removeShown(*p));
    EXPECT_FALSE(p->tableView()->isEditing());
}

TEST_F(FavouritesTest, RemovingSendsTheIdsInMarkingOrderAndEndsEditingWhenNoneAreLeft)
{
    answerFavourites({{"3", 2}, {"5", 1}, {"7", 1}});
    // This reply changes nothing in the list answered above, which would still hold three goods.
    // The single row awaited below therefore comes from the page dropping the removed goods
    // itself.
    answer("POST", "mall/unfavor_goods", sandbox::Reply::json(sandbox::communityEnvelope(0, "", 0)));
    auto p = open();
    edit();
    // Row 2 before row 0, so that the ids sent, "7,3", differ from the order of the list.
    mark(*p, 2);
    mark(*p, 0);
    ASSERT_TRUE(EventDriver::tap(p->unfavorbutton()));
    ASSERT_TRUE(waitFor([p] { return p->collections().size() == 1; }));
    auto sent = server->lastRequest(sandbox::Service::Community, "mall/unfavor_goods");
    ASSERT_TRUE(sent);
    EXPECT_EQ(sent->formValue("good_ids"), "7,3");
    EXPECT_FALSE(removeShown(*p));
    EXPECT_TRUE(p->unfavorcollections().empty());
    EXPECT_TRUE(p->editbtn()->isSelected()) << "goods are left";
    EXPECT_EQ(tableHeight(*p), 647);

    // Row 0 is now goods "5", the only one left.
    mark(*p, 0);
    ASSERT_TRUE(EventDriver::tap(p->unfavorbutton()));
    ASSERT_TRUE(waitFor([p] { return p->collections().empty(); }));
    EXPECT_FALSE(p->editbtn()->isSelected());
    EXPECT_FALSE(p->tableView()->isEditing());
    EXPECT_TRUE(p->tableView()->isHidden());
    EXPECT_FALSE(p->noGoodSignImgView()->isHidden());
    EXPECT_FALSE(removeShown(*p));
}

TEST_F(FavouritesTest, ARefusedRemovalKeepsMarksRowsAndButton)
{
    auto p = open();
    edit();
    mark(*p, 1);
    // A copy, taken before the request, to compare with the marks after the refusal.
    const auto marked = p->unfavorcollections();
    // The sandbox refuses goods that are not favoured.
    server->withState([](Json& s) { s["store"]["favors"] = Json::array(); });
    ASSERT_TRUE(EventDriver::tap(p->unfavorbutton()));
    ASSERT_TRUE(waitFor([this] { return showsText("这些商品不在您的收藏中"); }));
    settle();
    // A removal drops rows only after the server has agreed; here the page still holds all ten.
    EXPECT_EQ(p->collections().size(), 10u);
    EXPECT_EQ(p->unfavorcollections(), marked);
    EXPECT_TRUE(removeShown(*p));
    EXPECT_TRUE(row(*p, 1)->selectedbtn()->isSelected());
}

TEST_F(FavouritesTest, TheRemoveButtonLeavesWithThePage)
{
    auto p = open();
    edit();
    mark(*p, 0);
    ASSERT_TRUE(removeShown(*p));
    // "前往购买" of a row pushes a goods page over the list.
    ASSERT_TRUE(EventDriver::tap(row(*p, 1)->wentToBuy()));
    settle();
    // The buy button of a row works in edit mode too, unlike a tap on the row itself.
    ASSERT_NE(nav->topViewController(), p);
    EXPECT_FALSE(removeShown(*p));
    nav->popViewController(false);
    pump();
    // One pump is enough: the button is back on appearance, before the reload has been waited for.
    EXPECT_TRUE(removeShown(*p));
    // The reload on appearance keeps the marks.
    loaded(*p);
    ASSERT_EQ(asked().size(), 2u);
    EXPECT_EQ(p->unfavorcollections().size(), 1u);
    EXPECT_TRUE(row(*p, 0)->selectedbtn()->isSelected());
}

TEST_F(FavouritesTest, ARowOpensTheGoodsPageOfItsPlatform)
{
    answerFavourites({{"g1001", 2}, {"g1004", 1}, {"g9", 0}});
    auto p = open();
    struct Case {
        int row;
        const char* page;
    };
    for (const Case& c : {Case{0, "ZTStoreGoodsInfoVC"}, Case{1, "ZTGoodsInfoVC"}, Case{2, nullptr}}) {
        SCOPED_TRACE(c.row);
        // The tap is accepted for the last row too, although nothing opens for platform 0.
        ASSERT_TRUE(p->tableView()->tapRow({0, c.row}));
        settle();
        // Nothing was pushed, so there is nothing to pop; a pop here would take the list itself
        // away.
        if (!c.page) {
            EXPECT_EQ(nav->topViewController(), p);
            continue;
        }
        auto page = storetest::goodsPageOf(nav->topViewController());
        ASSERT_TRUE(page);
        EXPECT_EQ(page->name, c.page);
        nav->popViewController(false);
        // The list reloads when it appears again, and its rows must be there before the next one
        // is tapped.
        loaded(*p);
    }
    // Not while editing.
    edit();
    // Row 0 opened a page above, so staying on the list now is due to edit mode alone.
    p->tableView()->tapRow({0, 0});
    settle();
    EXPECT_EQ(nav->topViewController(), p);
}

} // namespace
