// The goods list of a category and its header against the sandbox: the
// header's layouts, sort rules and strip; the requests of the full and the
// filtered reloads and of the next page; the rows; late pages; the banner.
#include "app/service/entity/ZTGoodsCategoryEntity.h"
#include "app/service/entity/ZTInnerGoodsEntity.h"
#include "app/service/entity/ZTStoreCategoryEntity.h"
#include "app/shell/BaseViewController.h"
#include "app/shell/categories/UIColor+RWColor.h"
#include "app/shell/kit/ZTCommonMethod.h"
#include "app/store/StoreScreens.h"
#include "app/store/ZTGoodsItemFrame.h"
#include "app/store/lists/ZTCategoryChooseCell.h"
#include "app/store/lists/ZTGoodsCategoryCell.h"
#include "app/store/lists/ZTGoodsCategoryHeader.h"
#include "app/store/lists/ZTGoodsListVC.h"
#include "app/store/lists/ZTGoodsShowView.h"
#include "platform/kit/Refresh.h"
#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/testing/EventDriver.h"
#include "tests/app_store/StoreTestSupport.h"

#include <cmath>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace {

using namespace storetest;
using sandbox::RecordedRequest;
using ui::testing::EventDriver;

// One path for the route and for the recorded requests, so both speak of the same endpoint.
constexpr std::string_view kGoods = "mall/goods";

ui::Rect app() { return ui::Screen::main().applicationFrame(); }
// The padding follows the height of the screen: 12 points at 640, 6 at 320.
double pad() { return 12 * app().height() / 640; }
// Height of a header with a banner and a closed strip: two paddings, the row of buttons and the
// banner. A frame of 360 by 640 gives 24 + 35 + 80 = 139. The cast to float matters, since a
// double could differ by more than the tolerance of sameRect().
double headerHeight() { return static_cast<float>(2 * pad() + 35 + 80 * app().width() / 360); }

// Built from JSON, the way entities come out of an answer, so ids and names pass through the same
// parsing.
std::shared_ptr<ZTGoodsCategoryEntity> subCategory(const std::string& id, const std::string& name)
{
    return ZTGoodsCategoryEntity::fromDictionary(Json{{"id", id}, {"name", name}});
}

// Frames are kept as centre and size: equal up to rounding.
::testing::AssertionResult sameRect(const ui::Rect& actual, const ui::Rect& expected)
{
    // Wide enough for the rounding of double arithmetic, yet far too narrow to hide a value that
    // was rounded to float on one side only. Expected values therefore repeat such casts.
    const double e = 1e-9;
    if (std::abs(actual.x() - expected.x()) < e && std::abs(actual.y() - expected.y()) < e &&
        std::abs(actual.width() - expected.width()) < e && std::abs(actual.height() - expected.height()) < e)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << actual.x() << ", " << actual.y() << ", " << actual.width() << ", "
                                         << actual.height() << ") is not (" << expected.x() << ", " << expected.y()
                                         << ", " << expected.width() << ", " << expected.height() << ")";
}

std::string imageName(const ui::Button& button, ui::ControlStates state) { return button.image(state).name(); }
// Expected names go through the same lookup as the header's pictures, so the comparison holds for
// whatever name the lookup returns.
std::string themed(std::string_view name) { return ZTCommonMethod::imageNamed(name).name(); }

// Every parameter a request carried.
std::map<std::string, std::string> sent(const RecordedRequest& request)
{
    // A map makes the order of the parameters irrelevant, and comparing it whole also catches a
    // parameter too many. A key sent twice keeps its last value.
    std::map<std::string, std::string> out;
    for (const auto& [key, value] : request.queryItems)
        out[key] = value;
    return out;
}

// The goods ids of the rows, left then right.
std::vector<std::string> shownIds(const ZTGoodsListVC& list)
{
    // Each row has a left tile; the right one is missing when an answer had an odd number of
    // goods. Goods without an id appear as an empty string, so the count stays right.
    std::vector<std::string> ids;
    for (const auto& row : list.frames()) {
        ids.push_back(row->LeftItemFrame()->goodsEntity->id.value_or(""));
        if (row->rightItemFrame())
            ids.push_back(row->rightItemFrame()->goodsEntity->id.value_or(""));
    }
    return ids;
}

// Fixture for the header alone and for the whole list. Tests of the list set their replies with
// answerGoods() or a route of their own, open the list, act on it and then read the recorded
// requests next to the rows. Without such a reply the sandbox answers from its own data.
class GoodsListTest : public StoreTest {
protected:
    // The list pushed over a plain root after `prepare` set it up.
    std::shared_ptr<ZTGoodsListVC> open(const std::function<void(ZTGoodsListVC&)>& prepare, bool answered = true)
    {
        nav = ui::NavigationController::withRoot(std::make_shared<BaseViewController>());
        window->setRootViewController(nav);
        pump();
        auto list = std::make_shared<ZTGoodsListVC>();
        // The category has to be set before the push, because the first request is built from it
        // once the list appears.
        prepare(*list);
        nav->pushViewController(list, false);
        // With `answered` false the test gets control back while the first request may still be
        // under way, and has to wait for what it needs.
        if (answered)
            settle();
        else
            pump();
        return list;
    }
    // As a store block opens it: the navigation id and its name.
    std::shared_ptr<ZTGoodsListVC> openDigital(bool answered = true)
    {
        return open(
            [](ZTGoodsListVC& list) {
                list.setCategory_id("n1");
                list.setCategoryName("数码");
            },
            answered);
    }
    std::vector<RecordedRequest> asked() const { return server->requests(sandbox::Service::Community, kGoods); }
    // Needs at least one recorded request, since back() of an empty vector is undefined.
    std::map<std::string, std::string> lastSent() const { return sent(asked().back()); }

    // "mall/goods" answers `count(request)` goods of its own, numbered from
    // the request's skip, under the navigation "数码潮品"; `hold` holds a reply.
    void answerGoods(std::function<int(const RecordedRequest&)> count,
                     std::function<bool(const RecordedRequest&)> hold = {})
    {
        // A later call takes the place of the earlier reply, which lets a test change the server
        // between two pages. Both functions are captured by value because the route outlives this
        // call.
        server->route(sandbox::Service::Community, "GET", std::string(kGoods),
                      [count, hold](const RecordedRequest& req, sandbox::Sandbox&) {
                          // A request without "skip" counts from 0, so the first page starts at
                          // f0; with a skip of 9 and three goods the ids are f9, f10 and f11.
                          const int skip = std::stoi(req.queryValue("skip").value_or("0"));
                          Json goods = Json::array();
                          // `count` is asked on each pass of the loop, so it must give the same
                          // number for the same request.
                          for (int i = 0; i < count(req); ++i)
                              goods.push_back({{"id", "f" + std::to_string(skip + i)},
                                               {"name", "商品" + std::to_string(skip + i)},
                                               {"price", 10 + i},
                                               {"platform", 2}});
                          // The name differs from the "数码" given by openDigital(), so the title
                          // shows whether the answer has arrived.
                          Json payload{{"goods", goods}, {"navigation", {{"id", "n1"}, {"name", "数码潮品"}}}};
                          auto reply = sandbox::Reply::json(sandbox::communityEnvelope(0, "", 0, payload));
                          // An empty `hold` is tested first, because calling an empty
                          // std::function throws.
                          reply.hold = hold && hold(req);
                          return reply;
                      });
    }

    static std::string title(const ZTGoodsListVC& list)
    {
        // A title view that is missing or no label reads as an empty title.
        auto label = std::dynamic_pointer_cast<ui::Label>(list.navigationbar()->titleView());
        return label ? label->text() : std::string();
    }

    std::shared_ptr<ui::NavigationController> nav;
};

TEST_F(GoodsListTest, TheHeaderLaysItsRowOutAtTheTopOrBelowTheBanner)
{
    auto header = ZTGoodsCategoryHeader::make();
    const double W = app().width();
    const double p = pad();
    // A third of the width, rounded to float as the header's buttons are; the second and third
    // button start at multiples of it.
    const double t = static_cast<float>(W / 3);
    const double separator = 20 * W / 360;
    EXPECT_FALSE(header->hasBanner()) << "built with the row at the top";
    // Back to false at the end, to show that the row also returns to the top after a banner was
    // there.
    for (bool hasBanner : {false, true, false}) {
        SCOPED_TRACE(hasBanner);
        header->setHasBanner(hasBanner);
        // Top of the button row. At 360 by 640 the banner and its paddings take 12 + 80 + 12 = 104
        // points; without a banner the row starts at 0.
        const double y0 = hasBanner ? p + 80 * W / 360 + p : 0;
        // The banner keeps its frame even while hidden; only the views below it move.
        EXPECT_TRUE(sameRect(header->banner()->frame(), {p, p, W - 2 * p, 80 * W / 360}));
        EXPECT_EQ(header->banner()->isHidden(), !hasBanner);
        EXPECT_TRUE(sameRect(header->categoryButton()->frame(), {0, y0, t, 34}));
        EXPECT_TRUE(sameRect(header->salesButton()->frame(), {t, y0, t, 34}));
        EXPECT_TRUE(sameRect(header->priceButton()->frame(), {2 * t, y0, t, 34}));
        // The separators have no accessor and are found by tag. They stand in the middle of the 35
        // points of the row: at a width of 360 they are 20 high and begin 7.5 below its top.
        EXPECT_TRUE(sameRect(header->viewWithTag(4367)->frame(), {t, y0 + (35 - separator) / 2, 1, separator}));
        EXPECT_TRUE(sameRect(header->viewWithTag(4376)->frame(), {2 * t, y0 + (35 - separator) / 2, 1, separator}));
        // The strip starts at the lower edge of the buttons, and its height scales with the width:
        // 40 points at 360.
        EXPECT_TRUE(sameRect(header->strip()->frame(), {0, y0 + 34, W, static_cast<float>(40 * W / 360)}));
    }
    EXPECT_TRUE(header->strip()->isHidden());
    EXPECT_FALSE(header->strip()->bounces());
    EXPECT_EQ(header->categoryButton()->currentTitle(), "全部分类");
    EXPECT_EQ(header->categoryButton()->imageEdgeInsets().left, 90);
    EXPECT_EQ(imageName(*header->categoryButton(), ui::ControlState::Selected), themed("zt_goods_list_showcategory_s"));
    for (const auto& button : {header->salesButton(), header->priceButton()}) {
        EXPECT_EQ(button->imageEdgeInsets().left, 70);
        EXPECT_EQ(button->titleEdgeInsets().left, -10);
        EXPECT_FALSE(button->adjustsImageWhenHighlighted());
        EXPECT_EQ(imageName(*button, ui::ControlState::Normal), themed("zt_goods_list_normal"));
    }
    EXPECT_EQ(header->salesButton()->currentTitle(), "销量");
    EXPECT_EQ(header->priceButton()->currentTitle(), "价格");
}

TEST_F(GoodsListTest, TheCategoryTitleMovesItsPictureByItsLength)
{
    auto header = ZTGoodsCategoryHeader::make();
    // Two characters put the picture at 40 and four at 80, which is 20 for each; five give 90 and
    // not 100.
    const struct {
        const char* title;
        double imageInset;
    } cases[] = {{"综合排序", 80}, {"全部子分类", 90}, {"耳机", 40}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        header->setCategoryChoose(true);
        header->setChooseTitle(c.title);
        EXPECT_EQ(header->categoryButton()->currentTitle(), c.title);
        EXPECT_EQ(header->categoryButton()->imageEdgeInsets().left, c.imageInset);
        EXPECT_EQ(header->categoryButton()->titleEdgeInsets().left, -20);
        EXPECT_FALSE(header->categoryButton()->isSelected());
    }
    // Despite its name this sets something: true gives the button its picture, false clears it for
    // the normal and the selected state.
    header->isShowCategoryImage(true);
    EXPECT_FALSE(header->categoryButton()->image(ui::ControlState::Normal).isNull());
    header->isShowCategoryImage(false);
    EXPECT_TRUE(header->categoryButton()->image(ui::ControlState::Normal).isNull());
    EXPECT_TRUE(header->categoryButton()->image(ui::ControlState::Selected).isNull());
}

TEST_F(GoodsListTest, SortButtonsStartDescendingOrAscendingAndTurnRoundOnEveryFurtherTap)
{
    auto header = ZTGoodsCategoryHeader::make();
    auto& sales = *header->salesButton();
    auto& price = *header->priceButton();
    // 1 is descending and 0 ascending, as the pictures in the steps below show. Sales start with
    // the highest, prices with the lowest.
    EXPECT_EQ(sales.sort, 1);
    EXPECT_EQ(price.sort, 0);
    // The state of both buttons after each tap; the steps build on each other. The first tap on a
    // button selects it with its starting order, and further taps turn the order round. Moving to
    // the other button puts the one left behind back to its starting order, so the last tap on
    // sales finds 1 again.
    const struct {
        SortButton* tapped;
        bool salesSelected;
        int salesSort;
        bool priceSelected;
        int priceSort;
        const char* image;
    } steps[] = {
        {&sales, true, 1, false, 0, "zt_goods_list_desc"},  {&sales, true, 0, false, 0, "zt_goods_list_asc"},
        {&sales, true, 1, false, 0, "zt_goods_list_desc"},  {&price, false, 1, true, 0, "zt_goods_list_asc"},
        {&price, false, 1, true, 1, "zt_goods_list_desc"},  {&sales, true, 1, false, 0, "zt_goods_list_desc"},
    };
    int i = 0;
    for (const auto& s : steps) {
        SCOPED_TRACE(i++);
        // The header is in no window here, so the action is sent directly and no touch is needed.
        s.tapped->sendActions(ui::ControlEvent::TouchUpInside);
        EXPECT_EQ(sales.isSelected(), s.salesSelected);
        EXPECT_EQ(sales.sort, s.salesSort);
        EXPECT_EQ(price.isSelected(), s.priceSelected);
        EXPECT_EQ(price.sort, s.priceSort);
        EXPECT_EQ(imageName(*s.tapped, ui::ControlState::Selected), themed(s.image));
    }

    // The search's links: the category button resets both, a sort deselects it.
    header->isNoCategory(true);
    // Starts the category button unselected, while sales are still selected from the last step, so
    // the reset of the sort buttons can be seen.
    header->categoryButton()->setSelected(false);
    header->categoryButton()->sendActions(ui::ControlEvent::TouchUpInside);
    EXPECT_FALSE(sales.isSelected());
    EXPECT_EQ(sales.sort, 1);
    EXPECT_FALSE(price.isSelected());
    EXPECT_EQ(price.sort, 0);
    // Puts the category button into its chosen state first, so that the tap on price has something
    // to undo.
    header->setCategoryChoose(true);
    price.sendActions(ui::ControlEvent::TouchUpInside);
    EXPECT_FALSE(header->categoryButton()->isSelected());
    header->isNoCategory(false);
    // Switching the links off must take the extra action away again and leave the sort's own, or
    // one tap would act twice.
    EXPECT_EQ(price.actionCount(ui::ControlEvent::TouchUpInside), 1u);
}

TEST_F(GoodsListTest, TheStripHasAButtonPerEntryAndItsContentEndsWithOneGap)
{
    auto header = ZTGoodsCategoryHeader::make();
    // The null entry stands for all sub-categories and gets the text "全部分类".
    header->setCategories({nullptr, subCategory("c11", "手机配件"), subCategory("c12", "耳机音箱")});
    // The same list is handed in again to force a second layout.
    header->setCategories(header->categories());
    const auto& buttons = header->stripButtons();
    ASSERT_EQ(buttons.size(), 3u);
    EXPECT_EQ(header->strip()->subviews().size(), 3u) << "a second layout replaces the buttons";
    // These three repeat the header's own measures; the strip height and the gap are floats there,
    // so they are cast here too.
    const double L = ui::Font::systemFont(14).lineHeight();
    const double s = static_cast<float>(40 * app().width() / 360);
    const double gap = static_cast<float>(pad());
    double x = gap;
    const char* texts[] = {"全部分类", "手机配件", "耳机音箱"};
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        SCOPED_TRACE(i);
        const auto& b = *buttons[i];
        EXPECT_EQ(b.currentTitle(), texts[i]);
        EXPECT_EQ(b.tag(), static_cast<int>(i));
        // Each button starts one gap after the one before. With a gap of 12 and widths of 60, 70
        // and 80 they would start at 12, 84 and 166, and the content would end at 258.
        EXPECT_DOUBLE_EQ(b.frame().x(), x);
        // The button is one line of text plus 8 points high and is centred in the strip.
        EXPECT_DOUBLE_EQ(b.frame().y(), (s - L - 8) / 2);
        EXPECT_DOUBLE_EQ(b.frame().height(), L + 8);
        // Only a lower bound, because the width follows the text.
        EXPECT_GT(b.frame().width(), 20);
        EXPECT_EQ(b.layer().borderWidth, 0.8);
        EXPECT_EQ(b.layer().cornerRadius, 3);
        // Before any choice the first entry, which means all, is the highlighted one.
        const bool chosen = i == 0;
        EXPECT_EQ(b.layer().borderColor, RWColor::colorWithHex(chosen ? "f7943d" : "b4b4b4", 1));
        EXPECT_EQ(b.currentTitleColor(), RWColor::colorWithHex(chosen ? "f7943d" : "a0a0a0", 1));
        x += gap + b.frame().width();
    }
    // After the last button x has moved on by its width and one more gap, so the content ends with
    // the same margin it began with.
    EXPECT_DOUBLE_EQ(header->strip()->contentSize().width, x);
}

TEST_F(GoodsListTest, TheFirstLoadFillsRowsChooserBannerAndTitle)
{
    // Every reply is held, so the title can be read before the answer has any effect.
    answerGoods([](const RecordedRequest&) { return 9; }, [](const RecordedRequest&) { return true; });
    auto list = openDigital(false);
    // The request must have reached the server before held replies are released.
    ASSERT_TRUE(waitFor([&] { return asked().size() == 1; }));
    EXPECT_EQ(title(*list), "数码") << "the given name until the answer";
    server->releaseHeldReplies();
    settle();
    EXPECT_EQ(title(*list), "数码潮品");
    // Nine goods: the fifth row holds one tile.
    ASSERT_EQ(list->frames().size(), 5u);
    // Two goods make a row, so nine need five rows and the last has no right tile.
    EXPECT_FALSE(list->frames().back()->rightItemFrame());
    EXPECT_EQ(list->tableView()->numberOfRowsInSection(0), 5);
    // Counts goods and not rows: 9 in five rows.
    EXPECT_EQ(list->goodsShown(), 9);
}

TEST_F(GoodsListTest, AFirstAnswerThatCannotBeReadLeavesTheChooserToTheNextReload)
{
    // The first answer is no record; the ones after it carry two sub-categories.
    auto calls = std::make_shared<int>(0);
    server->route(sandbox::Service::Community, "GET", std::string(kGoods),
                  [calls](const RecordedRequest&, sandbox::Sandbox&) {
                      // The counter is raised after the comparison, so only the first request sees
                      // 0 and gets a bare array in place of the envelope.
                      if ((*calls)++ == 0)
                          return sandbox::Reply::json(Json::array({1, 2}));
                      // No goods are needed here, since the test looks only at the chooser.
                      Json payload{{"goods", Json::array()},
                                   {"navigation", {{"id", "n1"}, {"name", "数码潮品"}}},
                                   {"categories", Json::array({{{"id", "c11"}, {"name", "手机配件"}},
                                                               {{"id", "c12"}, {"name", "耳机音箱"}}})}};
                      return sandbox::Reply::json(sandbox::communityEnvelope(0, "", 0, payload));
                  });
    auto list = openDigital();
    // The entry for all sub-categories is there even when the answer gave none.
    ASSERT_EQ(list->chooserEntries().size(), 1u);
    EXPECT_EQ(ZTGoodsCategoryHeader::entryTitle(list->chooserEntries()[0]), "全部分类");

    // The pull-down's answer fills the chooser, and the one after it keeps it.
    for (int pull = 0; pull < 2; ++pull) {
        // Called directly, without the pull-down control and its animation.
        list->headerRefreshing();
        settle();
        // One entry for all plus two sub-categories. The second pull must leave it at three;
        // appending again would give five.
        ASSERT_EQ(list->chooserEntries().size(), 3u);
        EXPECT_FALSE(list->chooserEntries()[0]);
        EXPECT_EQ(list->chooserEntries()[1]->name, "手机配件");
        EXPECT_EQ(list->header()->categories(), list->chooserEntries());
    }
}

TEST_F(GoodsListTest, TheDropDownRowShowsItsEntryAndTheChosenOne)
{
    const double W = app().width(), h = ZTCategoryChooseCell::kHeight;
    const std::vector<ZTGoodsCategoryHeader::Entry> entries = {nullptr, subCategory("c11", "手机配件"),
                                                               subCategory("c12", "耳机音箱")};
    // Exactly as high as its three rows, so the picture taken below shows them without a margin.
    auto dropDown = ui::View::make({0, 0, W, h * entries.size()});
    dropDown->setBackgroundColor(ui::Color::white());
    std::vector<std::shared_ptr<ZTCategoryChooseCell>> rows;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        auto row = std::make_shared<ZTCategoryChooseCell>();
        row->setFrame({0, h * i, W, h});
        row->setCategory(entries[i]);
        row->setChosen(i == 1);
        dropDown->addSubview(row);
        // Label and line get their frames in the layout pass, which has to run before those frames
        // are read.
        row->layoutIfNeeded();
        rows.push_back(row);
    }
    const char* texts[] = {"全部分类", "手机配件", "耳机音箱"};
    for (std::size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(i);
        const auto& row = *rows[i];
        EXPECT_EQ(row.reuseIdentifier(), "CategoryChooseCell");
        EXPECT_EQ(row.category(), entries[i]);
        EXPECT_EQ(row.nameLabel()->text(), texts[i]);
        EXPECT_EQ(row.nameLabel()->font().pointSize(), 14);
        EXPECT_EQ(row.nameLabel()->textColor(), RWColor::colorWithHex(i == 1 ? "f7943d" : "3c3c3c", 1));
        // The label keeps 12 points free on both sides and leaves the last point of the height to
        // the line. The line starts at the same 12 points but runs to the right edge, so it is W -
        // 12 wide.
        EXPECT_EQ(row.nameLabel()->frame(), ui::Rect(12, 0, W - 24, h - 1));
        EXPECT_EQ(row.lineView()->frame(), ui::Rect(12, h - 1, W - 12, 1));
        EXPECT_EQ(row.lineView()->backgroundColor(), RWColor::colorWithHex("e6e6e6", 1));
    }
    snapshotWithPictures(*dropDown, "category-choose-rows.png");
    // Cells are used again for other entries, so taking the choice back must restore the plain
    // colour.
    rows[1]->setChosen(false);
    EXPECT_EQ(rows[1]->nameLabel()->textColor(), RWColor::colorWithHex("3c3c3c", 1));
}

TEST_F(GoodsListTest, RequestsCarryTheSortTheSubCategoryAndTheSkip)
{
    auto list = openDigital();
    ASSERT_EQ(asked().size(), 1u);
    // The whole map is compared: the first request carries neither a sort, a skip nor a
    // sub-category.
    EXPECT_EQ(lastSent(), (std::map<std::string, std::string>{
                              {"navigation_id", "n1"}, {"contain_categories", "1"}, {"limit", "10"}}));
    EXPECT_EQ(shownIds(*list).size(), 10u);
    // The entry for all plus the three sub-categories of the answer.
    ASSERT_EQ(list->chooserEntries().size(), 4u);
    EXPECT_FALSE(list->chooserEntries()[0]);
    EXPECT_EQ(list->chooserEntries()[1]->name, "手机配件");
    EXPECT_EQ(list->header()->categories(), list->chooserEntries());
    ASSERT_TRUE(list->navigation());
    EXPECT_EQ(list->header()->navigation(), list->navigation());
    EXPECT_EQ(title(*list), "数码潮品");

    auto& header = *list->header();
    using Params = std::map<std::string, std::string>;
    // The steps run on one list and each starts from the state the last one left, so their order
    // matters. The sort survives a change of sub-category and the sub-category survives a new
    // sort, while both start again at the first page. "contain_categories" goes along when no
    // sub-category is chosen and with every pull-down.
    const struct {
        const char* what;
        std::function<void()> act;
        Params params;
        // Goods shown after the step. A next page adds to them, 10 + 10 = 20, and a reload starts
        // over with 10. Sub-category c11 has three goods after its first page, hence 13.
        std::size_t goods;
    } steps[] = {
        // The screen's handler reads the sort the header has just set.
        {"sales", [&] { EventDriver::tap(header.salesButton()); },
         {{"navigation_id", "n1"}, {"contain_categories", "1"}, {"limit", "10"}, {"sort", "month_sales_desc"}}, 10},
        {"sales again", [&] { EventDriver::tap(header.salesButton()); },
         {{"navigation_id", "n1"}, {"contain_categories", "1"}, {"limit", "10"}, {"sort", "month_sales_asc"}}, 10},
        {"next page", [&] { list->footerRefreshing(); },
         {{"navigation_id", "n1"}, {"contain_categories", "1"}, {"skip", "10"}, {"limit", "10"}, {"sort", "month_sales_asc"}}, 20},
        {"sub-category", [&] { list->setCategoryId(std::string("c11")); },
         {{"navigation_id", "n1"}, {"category_id", "c11"}, {"limit", "10"}, {"sort", "month_sales_asc"}}, 10},
        {"its next page", [&] { list->footerRefreshing(); },
         {{"navigation_id", "n1"}, {"category_id", "c11"}, {"skip", "10"}, {"limit", "10"}, {"sort", "month_sales_asc"}}, 13},
        {"price", [&] { EventDriver::tap(header.priceButton()); },
         {{"navigation_id", "n1"}, {"category_id", "c11"}, {"limit", "10"}, {"sort", "price_asc"}}, 10},
        // A pull-down keeps both and asks for the sub-categories again.
        {"pull-down", [&] { list->headerRefreshing(); },
         {{"navigation_id", "n1"}, {"contain_categories", "1"}, {"category_id", "c11"}, {"limit", "10"}, {"sort", "price_asc"}}, 10},
        {"all sub-categories", [&] { list->setCategoryId(std::nullopt); },
         {{"navigation_id", "n1"}, {"contain_categories", "1"}, {"limit", "10"}, {"sort", "price_asc"}}, 10},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.what);
        // Taken before the action, so the check below proves that one action sends exactly one
        // request.
        const auto before = asked().size();
        step.act();
        settle();
        ASSERT_EQ(asked().size(), before + 1);
        EXPECT_EQ(lastSent(), step.params);
        EXPECT_EQ(list->goodsShown(), static_cast<std::int32_t>(step.goods));
    }
    // Several of the answers above carried sub-categories, yet the chooser still has the entries
    // of the first.
    EXPECT_EQ(list->chooserEntries().size(), 4u) << "filled once";
    EXPECT_EQ(list->header()->stripButtons().size(), 4u);

    // Sorted: the cheapest first.
    const auto& rows = list->frames();
    // Reads the rows as they are seen, left, right, then the next row, which is the order the
    // server sent.
    EXPECT_LE(rows[0]->LeftItemFrame()->goodsEntity->price, rows[0]->rightItemFrame()->goodsEntity->price);
    EXPECT_LE(rows[0]->rightItemFrame()->goodsEntity->price, rows[1]->LeftItemFrame()->goodsEntity->price);
}

TEST_F(GoodsListTest, APageOfNineIsFollowedBySkipNineInANewRow)
{
    // Only a request for a further page has "skip", so its presence tells the two kinds apart.
    answerGoods([](const RecordedRequest& req) { return req.queryValue("skip") ? 3 : 9; });
    auto list = openDigital();
    ASSERT_EQ(list->frames().size(), 5u);
    list->footerRefreshing();
    settle();
    // The skip follows the goods received and not the limit of 10, so a short page does not leave
    // a gap.
    EXPECT_EQ(asked().back().queryValue("skip"), "9");
    EXPECT_EQ(asked().back().queryValue("contain_categories"), "1");
    // The next answer pairs afresh: f9 and f10, then f11 alone.
    ASSERT_EQ(list->frames().size(), 7u);
    // The fifth row keeps its empty half, so 12 goods take 5 + 2 = 7 rows and not 6.
    EXPECT_EQ(list->frames()[5]->LeftItemFrame()->goodsEntity->id, "f9");
    EXPECT_EQ(list->frames()[5]->rightItemFrame()->goodsEntity->id, "f10");
    EXPECT_FALSE(list->frames()[6]->rightItemFrame());
    EXPECT_EQ(list->goodsShown(), 12);

    // Past the end nothing is added and the control stops.
    answerGoods([](const RecordedRequest& req) { return req.queryValue("skip") ? 0 : 9; });
    // This time the control itself is started, because the test also has to see it stop.
    kit::refreshFooter(*list->tableView())->beginRefreshing();
    advance(kit::RefreshComponent::kFastAnimationDuration);
    settle();
    EXPECT_EQ(asked().back().queryValue("skip"), "12");
    EXPECT_EQ(list->goodsShown(), 12);
    EXPECT_FALSE(kit::refreshFooter(*list->tableView())->isRefreshing());

    // A failed pull-down keeps the rows and stops its control.
    server->route(sandbox::Service::Community, "GET", std::string(kGoods), [](const RecordedRequest&, sandbox::Sandbox&) {
        // A plain text reply with status 500, so there is neither success nor an envelope to read.
        return sandbox::Reply::text("down", "text/plain", 500);
    });
    kit::refreshHeader(*list->tableView())->beginRefreshing();
    advance(kit::RefreshComponent::kFastAnimationDuration);
    settle();
    // The rows may be replaced only by a good answer; clearing them when the pull-down starts
    // would lose them here.
    EXPECT_EQ(list->goodsShown(), 12);
    EXPECT_FALSE(kit::refreshHeader(*list->tableView())->isRefreshing());
}

TEST_F(GoodsListTest, APageAskedBeforeANewerReloadIsDropped)
{
    // A further page has four goods and its reply is held; first pages are answered at once.
    answerGoods([](const RecordedRequest& req) { return req.queryValue("skip") ? 4 : 10; },
                [](const RecordedRequest& req) { return req.queryValue("skip").has_value(); });
    auto list = openDigital();
    list->footerRefreshing();
    // Makes sure the page was asked for before the sort changes; otherwise it would not be a late
    // one.
    ASSERT_TRUE(waitFor([&] { return asked().size() == 2; }));
    // The loading heads-up takes the touches meanwhile; the action itself still sorts.
    list->header()->priceButton()->sendActions(ui::ControlEvent::TouchUpInside);
    ASSERT_TRUE(waitFor([&] { return asked().size() == 3 && list->sortValue() == "price_asc"; }));
    // One running task means the sorted reload has finished and only the held page is still open.
    ASSERT_TRUE(waitFor([&] { return net::runningTaskCount() == 1; }));
    pump();
    // Checked before the release, so that the same number afterwards shows the late page was
    // dropped. Appended, it would make 14.
    ASSERT_EQ(list->goodsShown(), 10);
    server->releaseHeldReplies();
    settle();
    EXPECT_EQ(list->goodsShown(), 10) << "the late page of the old order is not appended";
    // A dropped answer still has to end the control, or it would go on turning.
    EXPECT_FALSE(kit::refreshFooter(*list->tableView())->isRefreshing());
}

TEST_F(GoodsListTest, TheStripOpensClosesAndChoosesASubCategory)
{
    auto list = openDigital();
    auto& header = *list->header();
    auto table = list->tableView();
    // Closed height of the header; the table begins right below it, after the 64 points of the
    // bars.
    const double h = headerHeight();
    const double W = app().width();
    EXPECT_TRUE(sameRect(header.frame(), {0, 64, W, h}));
    EXPECT_DOUBLE_EQ(table->frame().y(), h + 64);
    // Remembered from the closed state, as the measure for opening and closing.
    const double tableHeight = table->frame().height();
    EXPECT_DOUBLE_EQ(tableHeight, list->view()->bounds().height() - (h + 64));

    // Open: the header grows by the strip, the table gives way.
    ASSERT_TRUE(EventDriver::tap(header.categoryButton()));
    // The strip takes 0.4 seconds to open or close; frames are compared once that is over.
    advance(0.4);
    EXPECT_TRUE(header.isOpen());
    EXPECT_TRUE(header.categoryButton()->isSelected());
    EXPECT_TRUE(sameRect(header.frame(), {0, 64, W, h + 40}));
    // The table starts 40 points lower, at h + 64 + 40, and is 40 points shorter, so its lower
    // edge does not move.
    EXPECT_TRUE(sameRect(table->frame(), {0, h + 104, W, tableHeight - 40}));
    EXPECT_FALSE(header.strip()->isHidden());
    EXPECT_EQ(header.strip()->alpha(), 1);

    // A choice closes the strip, names the button and narrows the list.
    const auto before = asked().size();
    ASSERT_TRUE(EventDriver::tap(header.stripButtons()[1]));
    // State and title change with the tap at once, while the fade and the frames take their time
    // below.
    EXPECT_FALSE(header.isOpen());
    EXPECT_FALSE(header.categoryButton()->isSelected());
    EXPECT_EQ(header.categoryButton()->currentTitle(), "手机配件");
    EXPECT_EQ(header.selectTag(), 1);
    // Stops just before the end of the fade: the strip must still be visible at 0.39 and hidden at
    // 0.4.
    advance(0.39);
    EXPECT_FALSE(header.strip()->isHidden()) << "hidden when the fade ends";
    advance(0.01);
    EXPECT_TRUE(header.strip()->isHidden());
    EXPECT_TRUE(sameRect(header.frame(), {0, 64, W, h}));
    EXPECT_TRUE(sameRect(table->frame(), {0, h + 64, W, tableHeight}));
    settle();
    ASSERT_EQ(asked().size(), before + 1);
    EXPECT_EQ(list->chosenCategoryId(), "c11");
    EXPECT_EQ(asked().back().queryValue("category_id"), "c11");
    // With a sub-category chosen the request no longer asks for the list of them.
    EXPECT_FALSE(asked().back().queryValue("contain_categories"));
    for (const auto& row : list->frames())
        EXPECT_EQ(row->LeftItemFrame()->goodsEntity->category_id, "c11");

    // A sort while the strip is open closes it before the sorted reload.
    ASSERT_TRUE(EventDriver::tap(header.categoryButton()));
    advance(0.4);
    // The table has to move back up as well as reload, so both the frames and the request are
    // checked.
    ASSERT_TRUE(EventDriver::tap(header.salesButton()));
    advance(0.4);
    EXPECT_FALSE(header.categoryButton()->isSelected());
    EXPECT_TRUE(header.strip()->isHidden());
    EXPECT_DOUBLE_EQ(header.frame().height(), h);
    EXPECT_DOUBLE_EQ(table->frame().y(), h + 64);
    settle();
    EXPECT_EQ(asked().back().queryValue("sort"), "month_sales_desc");

    // Opened again before the fade ended, the strip stays shown.
    for (int i = 0; i < 3; ++i)
        header.categoryButton()->sendActions(ui::ControlEvent::TouchUpInside);
    // The three taps open, close and open again without any time between them. The end of the
    // middle fade must not hide a strip that is open once more.
    advance(0.4);
    EXPECT_FALSE(header.strip()->isHidden());
    EXPECT_DOUBLE_EQ(header.frame().height(), h + 40);

    // "全部分类" chooses none.
    ASSERT_TRUE(EventDriver::tap(header.stripButtons()[0]));
    settle();
    EXPECT_FALSE(list->chosenCategoryId());
    EXPECT_FALSE(asked().back().queryValue("category_id"));
    EXPECT_EQ(asked().back().queryValue("contain_categories"), "1");
    EXPECT_EQ(header.categoryButton()->currentTitle(), "全部分类");

    // Lets the strip finish closing, so the picture shows the list at rest.
    advance(0.4);
    snapshotWithPictures(*list->view(), "goods-list.png");
}

TEST_F(GoodsListTest, TheBannerOpensTheGoodsPageOfItsPlatform)
{
    auto list = openDigital();
    auto header = list->header();
    // Checked step by step, because the lines after it go through both pointers.
    ASSERT_TRUE(header->navigation() && header->navigation()->banner_good);
    ASSERT_TRUE(header->navigation()->banner_good->small_poster);
    EXPECT_EQ(header->navigation()->banner_good->small_poster->get_pixel_size(), (ui::Size{720, 160}));

    using Page = std::shared_ptr<ui::ViewController>;
    using GoodsOf = std::function<std::shared_ptr<ZTInnerGoodsEntity>(const Page&)>;
    // The goods a page of that kind was handed; none for another kind of screen.
    const GoodsOf ownStore = [](const Page& vc) {
        // The cast gives null for another kind of page, so the goods test below fails if the wrong
        // one was opened.
        auto page = std::dynamic_pointer_cast<ZTStoreGoodsInfoVC>(vc);
        return page ? page->goodsEntity() : nullptr;
    };
    const GoodsOf outside = [](const Page& vc) {
        auto page = std::dynamic_pointer_cast<ZTGoodsInfoVC>(vc);
        return page ? page->goodsEntity() : nullptr;
    };
    // Platform 2 belongs to the store's own page and 1 to the outside one. An empty function marks
    // the cases where the list must stay on top: a platform with no page, and a navigation without
    // banner goods.
    const struct {
        std::optional<int> platform;
        GoodsOf opened;
    } cases[] = {{2, ownStore}, {1, outside}, {3, {}}, {std::nullopt, {}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.platform.value_or(0));
        // Built anew for each case, so the last one really has no "banner_good" left over.
        Json navigation{{"id", "n1"}, {"name", "数码潮品"}};
        if (c.platform)
            navigation["banner_good"] = Json{{"id", "gb"}, {"platform", *c.platform}};
        header->setNavigation(ZTStoreCategoryEntity::fromDictionary(navigation));
        // The tap has to reach the banner in each case, also where nothing opens.
        ASSERT_TRUE(EventDriver::tap(header->banner()));
        // Gives the push time to finish before the top screen is read.
        advance(1);
        if (!c.opened) {
            // Nothing was pushed, so the pop at the end of the loop must be skipped; it would
            // remove the list.
            EXPECT_EQ(nav->topViewController(), list);
            continue;
        }
        auto goods = c.opened(nav->topViewController());
        ASSERT_TRUE(goods);
        // The page must be handed the goods of this navigation and not those the list was loaded
        // with.
        EXPECT_EQ(goods->id, "gb");
        nav->popViewController(false);
        pump();
    }
}

TEST_F(GoodsListTest, AListOpenedWithoutACategorySendsNothing)
{
    // Only a name is set, so there is no id to ask with.
    auto list = open([](ZTGoodsListVC& l) { l.setCategoryName("数码"); });
    // Both ways to load are tried, since each builds a request of its own.
    list->headerRefreshing();
    list->footerRefreshing();
    settle();
    EXPECT_TRUE(asked().empty());
    EXPECT_EQ(title(*list), "数码");
    // Without a request no answer will come to end the control, so it has to be at rest already.
    EXPECT_FALSE(kit::refreshHeader(*list->tableView())->isRefreshing());

    // A category record names the list by itself.
    auto record = ZTStoreCategoryEntity::fromDictionary(Json{{"id", "n2"}, {"name", "茶饮"}});
    // open() builds a new navigation controller, so the first list does not get in the way.
    auto tea = open([&](ZTGoodsListVC& l) {
        l.setCategory(record);
        l.setCategory_id("n1");
    });
    // The id of the record wins over the one set after it: "n2" is sent and not "n1".
    EXPECT_EQ(asked().back().queryValue("navigation_id"), "n2");
    // The title is neither empty nor the record's "茶饮": the name in the answer has replaced it.
    EXPECT_EQ(title(*tea), "茶饮食品");
}

TEST_F(GoodsListTest, RowsAreTwoTileCellsGivenTheScreen)
{
    auto list = openDigital();
    auto table = list->tableView();
    // Cells are made during layout, so it has to run before one is asked for.
    table->layoutIfNeeded();
    auto cell = std::dynamic_pointer_cast<ZTGoodsCategoryCell>(table->cellForRow({0, 0}));
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->reuseIdentifier(), "GoodsCategoryCell");
    // The cell needs the screen in order to open a goods page from a tile.
    EXPECT_EQ(cell->parentVC(), list);
    // Cell and list share one frame object, so the height the table uses below is the one the cell
    // is laid out with.
    EXPECT_EQ(cell->cellFrame(), list->frames()[0]);
    EXPECT_EQ(table->rectForRow({0, 0}).height(), list->frames()[0]->cellHeight);
    // The footer leaves a margin below the last row that scales with the width: 12 points at 360.
    EXPECT_DOUBLE_EQ(table->tableFooterView()->frame().height(), 12 * app().width() / 360);
    // The right tile is used, which exists because the first row is full.
    ASSERT_TRUE(EventDriver::tap(cell->rightItemView()));
    advance(1);
    EXPECT_NE(nav->topViewController(), list) << "a tile opens its goods page";
}

} // namespace
