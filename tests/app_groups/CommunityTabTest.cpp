// The community tab against the sandbox: the tiles' layout, what the grid
// asks for, how answers replace the tiles, a tile's tap and the back rule.
#include "app/community/CommunityScreens.h"
#include "app/community/ZTColumnCollectionCell.h"
#include "app/community/ZTColumnViewController.h"
#include "app/community/group/ZTMyGroupDetailVC.h"
#include "app/service/entity/ZTRecomGroupEntity.h"
#include "app/shell/Storyboards.h"
#include "app/shell/categories/UIFont+height.h"
#include "tests/app_groups/GroupsTestSupport.h"

#include "platform/kit/Refresh.h"
#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/testing/EventDriver.h"

namespace {

using namespace groupstest;
using ui::testing::EventDriver;

// Works on a real tab shown in the fixture's window. open() comes first, since tile() and titles()
// read the tab it returns.
class CommunityTabTest : public GroupsTest {
protected:
    // The tests read the request log and the titles straight after this call, so the first
    // pull-down must be through when show() returns.
    std::shared_ptr<ZTColumnViewController> open()
    {
        auto tab = std::make_shared<ZTColumnViewController>();
        show(tab);
        return tab;
    }
    // Layout is forced first, so that tiles from the latest answer have their cells before the
    // grid is asked for one. The result is null when there is no cell or it is of another class,
    // so check it where the tile is in doubt.
    std::shared_ptr<ZTColumnCollectionCell> tile(ZTColumnViewController& tab, int item)
    {
        window->layoutIfNeeded();
        return std::dynamic_pointer_cast<ZTColumnCollectionCell>(tab.collectionView()->cellForItem({0, item}));
    }
    // A group without its object gives an empty string instead of being skipped, so the list stays
    // as long as showGroups() and a broken record shows up in a comparison.
    std::vector<std::string> titles(ZTColumnViewController& tab)
    {
        std::vector<std::string> out;
        for (const auto& group : tab.showGroups())
            out.push_back(group->object ? group->object->title.value_or("") : "");
        return out;
    }
};

TEST_F(CommunityTabTest, TilesFollowTheScreenWidthTwoPerRow)
{
    struct Case {
        double width;
        float tile; // (W - 36) / 2
    };
    // At 375 a tile is (375 - 36) / 2 = 169.5 wide and 169.5 * 135 / 162 + 64 = 205.25 high; at
    // 320 it is 142 wide. The 36 is three gaps of 12: left edge, middle and right edge.
    for (const Case c : {Case{375, 169.5f}, Case{320, 142.0f}}) {
        SCOPED_TRACE(c.width);
        ui::Screen::main().configure({c.width, 568}, 2);
        const ui::Size size = ZTColumnViewController::itemSize(c.width);
        EXPECT_FLOAT_EQ(static_cast<float>(size.width), c.tile);
        EXPECT_FLOAT_EQ(static_cast<float>(size.height), c.tile * 135 / 162 + 64);
        EXPECT_DOUBLE_EQ(12 + size.width + 12 + size.width + 12, c.width);

        // The cell is built by hand at the computed size, without a grid, so the frames below
        // depend on the tile size and the font metrics alone.
        auto cell = ZTColumnCollectionCell::make({{0, 0}, size});
        const double w = size.width;
        const double logo = w * 135 / 162;
        // Both corrections come from the font helper at run time, so the expected label positions
        // follow the font's metrics and need no fixed pixel values.
        const double r16 = UIFontHeight::repairHeightForYEdge(ui::Font::systemFont(16));
        const double r12 = UIFontHeight::repairHeightForYEdge(ui::Font::systemFont(12));
        const double l11 = ui::Font::systemFont(11).lineHeight();
        EXPECT_EQ(cell->backView()->frame(), ui::Rect({0, 0}, size));
        EXPECT_EQ(cell->iconView()->frame(), ui::Rect(0, 0, w, logo));
        const ui::Rect title = cell->titleLabel()->frame();
        EXPECT_DOUBLE_EQ(title.y(), logo + 2 + 12 - r16);
        EXPECT_EQ(title.x(), 9);
        EXPECT_DOUBLE_EQ(title.width(), w - 18);
        EXPECT_DOUBLE_EQ(cell->detailLabel()->frame().y(), title.maxY() + 12 - 2 - r16 - r12);
        // The bottom edge is measured up from the logo's: for a 169.5 wide tile the logo is 141.25
        // high and the count ends at 137.25.
        EXPECT_DOUBLE_EQ(cell->numberLabel()->frame().maxY(), logo - 4) << "the count sits inside the logo";
        EXPECT_DOUBLE_EQ(cell->numberLabel()->frame().height(), l11);
        // The lowest label must still end within the tile, which ties the 64 added in itemSize to
        // the label offsets: change one and the other has to follow.
        EXPECT_LE(cell->detailLabel()->frame().maxY(), size.height);
    }
}

TEST_F(CommunityTabTest, TheRecommendedGroupsFillTheGridAsTheServerOrdersThem)
{
    auto tab = open();
    const auto requests = asked("recommend/list");
    ASSERT_EQ(requests.size(), 1u) << "the pull-down begins at once";
    EXPECT_EQ(requests[0].queryValue("type"), "hot_group");
    // The grid asks for the whole list in one go; neither paging parameter is sent.
    EXPECT_FALSE(requests[0].queryValue("skip"));
    EXPECT_FALSE(requests[0].queryValue("limit"));
    EXPECT_EQ(titles(*tab), (std::vector<std::string>{"茶友会", "美食厨房", "摄影部落", "园艺小筑", "户外徒步"}));
    EXPECT_FALSE(kit::refreshHeader(*tab->collectionView())->isRefreshing());
    EXPECT_TRUE(EventDriver::findByText("墨维社区"));
    EXPECT_EQ(tab->collectionView()->frame(), ui::Rect(0, 64, 375, 667 - 64 - 49 - 1));

    auto first = tile(*tab, 0);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->titleLabel()->text(), "茶友会");
    EXPECT_EQ(first->numberLabel()->text(), "话题15");
    // The cell holds the very record from showGroups(), compared by identity, not a copy with
    // equal fields.
    EXPECT_EQ(first->groupEntity(), tab->showGroups()[0]);
    // Five tiles: the odd one opens the third row at the left.
    const ui::Size size = ZTColumnViewController::itemSize(375);
    // Item 1 is the right column: 12 + 169.5 + 12 = 193.5. Item 4 is row 4 / 2 = 2, column 0, so
    // it starts at x 12 and y 12 + 2 * (205.25 + 12) = 446.5.
    EXPECT_DOUBLE_EQ(tile(*tab, 1)->frame().x(), 12 + size.width + 12);
    EXPECT_DOUBLE_EQ(tile(*tab, 4)->frame().x(), 12);
    EXPECT_DOUBLE_EQ(tile(*tab, 4)->frame().y(), 12 + 2 * (size.height + 12));

    // Image names are compared only after the downloads have ended; earlier, a tile with a logo
    // could still lack its picture and the check on the first tile would prove nothing.
    waitForPictures();
    auto noLogo = tile(*tab, 4);
    EXPECT_EQ(noLogo->titleLabel()->text(), "户外徒步");
    ASSERT_TRUE(noLogo->iconView()->image());
    EXPECT_EQ(noLogo->iconView()->image().name(), "1") << "a group without logo";
    EXPECT_NE(first->iconView()->image().name(), "1") << "the logo arrived";

    auto image = render::renderScreen(2);
    keep(image, "community_tab.png");
    ASSERT_TRUE(image);
}

TEST_F(CommunityTabTest, AnAnswerReplacesEveryTileAndAFailureKeepsThem)
{
    // The outer record and its object carry different ids, 9 and 7, and the title sits in the
    // object. The zero topic count checks that the label prints 0 and does not stay blank.
    Json one = Json::array({{{"id", "9"}, {"object", {{"id", "7"}, {"title", "新组"}, {"stat", {{"topic_count", 0}}}}}}});
    // Three answers for three loads in this order: the opening pull-down, the pull-down started
    // below, and the direct loadData() call.
    script("recommend/list", {community({{"recommends", one}}), sandbox::Reply::text("down", "text/plain", 500),
                              community({{"recommends", Json::array()}})});
    auto tab = open();
    ASSERT_EQ(titles(*tab), std::vector<std::string>{"新组"});
    EXPECT_EQ(tile(*tab, 0)->numberLabel()->text(), "话题0");

    // Goes through the control, not loadData(), because the failure must also end the refreshing
    // state, which is checked below.
    kit::refreshHeader(*tab->collectionView())->beginRefreshing();
    advance(1);
    settle();
    EXPECT_EQ(titles(*tab), std::vector<std::string>{"新组"}) << "a failure keeps the tiles";
    EXPECT_FALSE(kit::refreshHeader(*tab->collectionView())->isRefreshing());

    tab->loadData();
    settle();
    EXPECT_TRUE(tab->showGroups().empty()) << "an empty answer empties the grid";
    EXPECT_EQ(tab->collectionView()->numberOfItemsInSection(0), 0);
}

TEST_F(CommunityTabTest, ATileOpensItsGroupOnTheRootStackWithoutTheTabBar)
{
    auto tab = open();
    // Item 2 is the third group in the server's order, so the page must carry id 302 and that
    // group's title.
    ASSERT_TRUE(tab->collectionView()->tapItem({0, 2}));
    advance(1);
    auto page = std::dynamic_pointer_cast<ZTMyGroupDetailVC>(nav->topViewController());
    ASSERT_TRUE(page);
    EXPECT_EQ(page->groupID(), "302");
    EXPECT_EQ(page->group()->title, "摄影部落");
    EXPECT_TRUE(page->hidesBottomBarWhenPushed());
}

TEST_F(CommunityTabTest, TheStoryboardMakesTheTabAndItsBarHasOnlyTheUserButton)
{
    // The storyboard finds the screen by its name, so the community screens are registered before
    // it is asked for one.
    registerCommunityScreens();
    auto made = Storyboards::instantiateAs<ZTColumnViewController>(Storyboards::kHome, "ZTColumnViewController");
    ASSERT_TRUE(made);
    auto tab = open();
    EXPECT_TRUE(tab->navigationbar()->rightItems().empty());
    EXPECT_FALSE(tab->navigationbar()->leftItem() == nullptr);
    // Compared by identity: the bar item has to wrap the tab's own user button. The cast only
    // brings both pointers to the same type.
    EXPECT_EQ(tab->navigationbar()->leftItem()->customView(), std::static_pointer_cast<ui::View>(tab->userButton()));
}

// Stands in for the partner home. The class name is all that sets it apart from
// BaseViewController, so the string has to stay exactly as the back rule expects it.
class HomeViewController : public BaseViewController {
public:
    const char* className() const override { return "HomeViewController"; }
};

TEST_F(CommunityTabTest, BackPopsOrFromTheNicknameReturnsToThePartnerHome)
{
    auto root = std::make_shared<BaseViewController>();
    show(root);
    auto home = std::make_shared<HomeViewController>();
    auto between = std::make_shared<BaseViewController>();
    auto tab = std::make_shared<ZTColumnViewController>();
    // One screen lies between home and the tab, so a plain pop and a return to the home end on
    // different screens.
    nav->setViewControllers({root, home, between, tab}, false);
    pump();
    EXPECT_TRUE(nav->interactivePopGestureRecognizer()->isEnabled());

    tab->backAction();
    advance(1);
    EXPECT_EQ(nav->topViewController(), between) << "a plain pop";

    nav->pushViewController(tab, false);
    tab->setIsFromNick(true);
    // The flag is set after the push, so the appearance hook is called by hand to let it take
    // effect on the gesture.
    tab->viewWillAppear(false);
    EXPECT_FALSE(nav->interactivePopGestureRecognizer()->isEnabled());
    // The swipe recognizer belongs to the navigation controller and is shared by its screens, so
    // the tab must turn it on again when it leaves.
    tab->viewWillDisappear(false);
    EXPECT_TRUE(nav->interactivePopGestureRecognizer()->isEnabled());
    tab->backAction();
    advance(1);
    EXPECT_EQ(nav->topViewController(), home);

    // The same tab still has its nickname flag set, but the stack now holds no home. Landing on
    // the root, not on the screen just below, shows that this is no plain pop.
    nav->setViewControllers({root, between, tab}, false);
    pump();
    tab->backAction();
    advance(1);
    EXPECT_EQ(nav->topViewController(), root) << "no partner home: the root";
}

} // namespace
