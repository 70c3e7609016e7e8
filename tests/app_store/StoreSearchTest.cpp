// The goods search against the sandbox: the history file, the word layout,
// the sections of the word table, the requests of searches, sorts and
// pull-ups, the results layer, and the search's own stack.
#include "app/service/entity/ZTInnerGoodsEntity.h"
#include "app/service/entity/ZTKeyWordEntity.h"
#include "app/shell/BaseViewController.h"
#include "app/shell/CodeScreens.h"
#include "app/shell/NavigationController.h"
#include "app/shell/views/RWSearchBar.h"
#include "app/store/StoreScreens.h"
#include "app/store/ZTGoodsItemFrame.h"
#include "app/store/lists/ZTGoodsCategoryCell.h"
#include "app/store/lists/ZTGoodsCategoryHeader.h"
#include "app/store/lists/ZTGoodsShowView.h"
#include "app/store/lists/ZTSearchSectionView.h"
#include "app/store/search/ZTGoodsSearchHotWordCell.h"
#include "app/store/search/ZTGoodsSearchHotWordCellFrame.h"
#include "app/store/search/ZTSearchHistory.h"
#include "app/store/search/ZTStoreSearchVC.h"
#include "platform/foundation/FileIO.h"
#include "platform/foundation/PropertyList.h"
#include "platform/kit/Refresh.h"
#include "platform/render/Renderer.h"
#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Text.h"
#include "tests/app_store/StoreTestSupport.h"
#include "tests/support/LogCapture.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace {

using namespace storetest;
using sandbox::RecordedRequest;

// Two fixtures split the work. The first calls the history functions directly on a plist in the
// test's home directory, so entry keys and broken bytes can be chosen by hand. The second opens
// the real search screen in a navigation stack, drives it through its bar, buttons and delegate
// methods, and lets pending work settle. Results are then read from two sides: the screen's own
// state, and the requests the sandbox server recorded under this path. Screen tests call open()
// first, since the other helpers use the controller it stores.
constexpr std::string_view kSearch = "search";

// Flattened into a map so that a test can compare a whole query regardless of parameter order, or
// use count() to show that a parameter was left out. A key sent twice would keep its last value.
std::map<std::string, std::string> sent(const RecordedRequest& request)
{
    std::map<std::string, std::string> out;
    for (const auto& [key, value] : request.queryItems)
        out[key] = value;
    return out;
}

// numbered(1, 19) gives w1 to w19: the second argument is a count, not an end.
std::vector<std::string> numbered(int from, int count)
{
    std::vector<std::string> words;
    for (int i = from; i < from + count; ++i)
        words.push_back("w" + std::to_string(i));
    return words;
}

// ---- the history file

class SearchHistoryTest : public pgtest::Test {
protected:
    std::filesystem::path file() const { return home() / "Library" / "Caches" / "searchHistory.plist"; }
    // Entries under 13-digit keys, the first word the oldest.
    void write(const std::vector<std::string>& words)
    {
        // Keys lie one second apart in milliseconds: word 0 gets 1767225600000, word 24 gets
        // 1767225624000. All have 13 digits, so their order as strings is also their order in
        // time.
        Json dictionary = Json::object();
        for (std::size_t i = 0; i < words.size(); ++i)
            dictionary[std::to_string(1767225600000LL + static_cast<long long>(i) * 1000)] = words[i];
        std::filesystem::create_directories(file().parent_path());
        // A failed ASSERT here leaves just this helper; the calling test runs on.
        ASSERT_TRUE(fnd::PropertyList::write(file(), dictionary));
    }
};

TEST_F(SearchHistoryTest, SavesNewestFirstAtMostTwentyOnceEach)
{
    EXPECT_EQ(ZTSearchHistory::path(), file());
    EXPECT_FALSE(ZTSearchHistory::read(file())) << "no file: nothing to read";

    std::vector<std::string> saved;
    // Three searches for one word under rising keys. Saving must remove the word's earlier entry,
    // or the file would hold abc three times.
    for (const char* key : {"1767225601000", "1767225602000", "1767225603000"})
        saved = ZTSearchHistory::save(file(), "abc", key);
    EXPECT_EQ(saved, std::vector<std::string>{"abc"});
    const auto stored = fnd::PropertyList::read(file());
    ASSERT_TRUE(stored);
    EXPECT_EQ(*stored, (Json{{"1767225603000", "abc"}})) << "one entry under the last search's key";

    const struct {
        const char* name;
        std::vector<std::string> before;
        std::string keyword;
        std::vector<std::string> after; // newest first
    } cases[] = {
        {"a new word drops the oldest", numbered(0, 20), "new", [] {
             auto w = numbered(1, 19);
             std::reverse(w.begin(), w.end());
             w.insert(w.begin(), "new");
             return w;
         }()},
        {"a repeated word moves to the top", numbered(0, 20), "w5", [] {
             auto w = numbered(0, 20);
             w.erase(w.begin() + 5);
             std::reverse(w.begin(), w.end());
             w.insert(w.begin(), "w5");
             return w;
         }()},
        {"a longer file is cut to twenty", numbered(0, 25), "new", [] {
             auto w = numbered(6, 19);
             std::reverse(w.begin(), w.end());
             w.insert(w.begin(), "new");
             return w;
         }()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Rewriting the file for each case keeps the cases independent. The key passed to save,
        // 1767230000000, is later than any key write() produces, so the saved word has to come out
        // first.
        write(c.before);
        EXPECT_EQ(ZTSearchHistory::save(file(), c.keyword, "1767230000000"), c.after);
        EXPECT_EQ(ZTSearchHistory::read(file()), c.after);
    }
}

TEST_F(SearchHistoryTest, AnUnreadableFileIsSetAsideAndAFailedWriteKeepsTheOldOne)
{
    // The copies of the file set aside as unreadable.
    auto aside = [this] {
        std::vector<std::filesystem::path> copies;
        for (const auto& entry : std::filesystem::directory_iterator(file().parent_path()))
            if (entry.path().filename().string().starts_with("searchHistory.plist.unreadable-"))
                copies.push_back(entry.path());
        return copies;
    };
    // The directory must exist beforehand: an ofstream does not create it, and directory_iterator
    // throws when it is missing.
    std::filesystem::create_directories(file().parent_path());
    // Three ways to be unreadable: XML cut off in the middle, a sound plist whose root is an array
    // instead of a dictionary, and a file one byte over the size limit.
    const std::string broken[] = {"<plist><dict><key>1767",
                                  "<plist version=\"1.0\"><array><string>abc</string></array></plist>",
                                  std::string(ZTSearchHistory::kMaxFileBytes + 1, ' ')};
    for (const auto& bytes : broken) {
        SCOPED_TRACE(bytes.substr(0, 30));
        // The temporary stream is destroyed at the end of the statement, which flushes and closes
        // the file before read() opens it.
        std::ofstream(file()) << bytes;
        pgtest::LogCapture log;
        EXPECT_EQ(ZTSearchHistory::read(file()), std::nullopt) << "as if there were none";
        ASSERT_EQ(aside().size(), 1u);
        // Equal size shows that the copy set aside holds the full content, even for the file over
        // the limit.
        EXPECT_EQ(std::filesystem::file_size(aside().front()), bytes.size());
        ASSERT_FALSE(log.lines().empty());
        EXPECT_NE(log.lines().front().find("searchHistory.plist"), std::string::npos);
        // Removing the copy lets the next round expect exactly one again.
        std::filesystem::remove(aside().front());
    }
    // The last broken file counts as no history, so the new word stands alone and saving works as
    // usual.
    EXPECT_EQ(ZTSearchHistory::save(file(), "abc", "1767225601000"), std::vector<std::string>{"abc"});
    EXPECT_EQ(ZTSearchHistory::read(file()), std::vector<std::string>{"abc"});

    // A write that fails leaves the old file whole.
    fnd::setWriteFaultForTesting([this](const std::filesystem::path& p) { return p == file(); });
    ZTSearchHistory::save(file(), "def", "1767225602000");
    // The hook is set through a free function and its predicate captures this fixture, so it has
    // to be cleared before the fixture goes away and before other writes are expected to succeed.
    fnd::setWriteFaultForTesting(nullptr);
    EXPECT_EQ(ZTSearchHistory::read(file()), std::vector<std::string>{"abc"});

    EXPECT_TRUE(ZTSearchHistory::clear(file()));
    EXPECT_FALSE(ZTSearchHistory::clear(file())) << "nothing left to delete";
}

// ---- the screen

ui::Rect app() { return ui::Screen::main().applicationFrame(); }
// Twelve points on a 640-point frame, scaled with the height: 480 would give 9. The detour through
// float matters, because a value such as 10.275 changes slightly when rounded to float, and
// EXPECT_DOUBLE_EQ would notice a difference from the layout's own numbers.
double gap() { return static_cast<float>(12 * app().height() / 640); }

std::shared_ptr<ZTKeyWordEntity> word(const std::string& text)
{
    auto entity = std::make_shared<ZTKeyWordEntity>();
    entity->object_id = text;
    return entity;
}

class StoreSearchTest : public StoreTest {
protected:
    // Presented as the store home presents it: the root of a stack of its own.
    std::shared_ptr<ZTStoreSearchVC> open()
    {
        // Registration comes first because the controller is made from its class name below.
        StoreScreens::registerScreens();
        root = std::make_shared<BaseViewController>();
        window->setRootViewController(root);
        pump();
        search = std::dynamic_pointer_cast<ZTStoreSearchVC>(CodeScreens::make(ZTStoreSearchVC::kClassName));
        // Not an ASSERT, because a fatal assertion cannot be used in a function that returns a
        // value.
        EXPECT_TRUE(search);
        stack = ui::NavigationController::withRoot<NavigationController>(search);
        stack->view()->setFrame(ui::Screen::main().bounds());
        root->presentViewController(stack, true);
        settle();
        advance(1);
        return search;
    }
    void type(const std::string& text)
    {
        // The text is set and the search called directly, so no editing callbacks of the bar are
        // involved. After settle() the request and its reply can be checked.
        search->searchbar()->setText(text);
        search->searchMethod();
        settle();
    }
    // Filtered by service and path, so that the hot word request does not count as a search.
    // lastSent() takes the last of these and needs at least one.
    std::vector<RecordedRequest> asked() const { return server->requests(sandbox::Service::Account, kSearch); }
    std::map<std::string, std::string> lastSent() const { return sent(asked().back()); }
    std::vector<std::string> shownIds() const
    {
        std::vector<std::string> ids;
        // Reads the tiles row by row, left before right, which gives the order of the goods. With
        // an odd number the last row has no right tile: three goods make two rows.
        for (const auto& row : search->showResultFrames()) {
            ids.push_back(row->LeftItemFrame()->goodsEntity->id.value_or(""));
            if (row->rightItemFrame())
                ids.push_back(row->rightItemFrame()->goodsEntity->id.value_or(""));
        }
        return ids;
    }
    std::string sectionTitle(int section)
    {
        auto header = std::dynamic_pointer_cast<ZTSearchSectionView>(
            search->viewForHeader(*search->tableView(), section));
        return header ? header->titleLabel()->text() : std::string();
    }
    bool sectionHasDelete(int section)
    {
        auto header = std::dynamic_pointer_cast<ZTSearchSectionView>(
            search->viewForHeader(*search->tableView(), section));
        // False also stands for a section without such a header, so the tests check sectionTitle()
        // for the same section first.
        return header && !header->deleteButton()->isHidden();
    }

    std::shared_ptr<BaseViewController> root;
    std::shared_ptr<NavigationController> stack;
    std::shared_ptr<ZTStoreSearchVC> search;
};

TEST_F(StoreSearchTest, AFirstWordTooWideForTheFirstRowStartsOnTheSecond)
{
    const double W = app().width();
    const double g = gap();
    const ui::Font font = ui::Font::systemFont(14);
    // A button is as wide as its text plus 20 points.
    auto width = [&font](const std::string& text) { return ui::measureText(text, font).width + 20; };

    ZTGoodsSearchHotWordCellFrame layout;
    layout.setKeywords({});
    // Even without words the height is that of one row: 24 for the buttons and one gap.
    EXPECT_DOUBLE_EQ(layout.cellHeight, g + 24);

    layout.setKeywords({word("耳机"), word("龙井")});
    ASSERT_EQ(layout.wordRects.size(), 2u);
    EXPECT_DOUBLE_EQ(layout.wordRects[0].x(), g);
    EXPECT_DOUBLE_EQ(layout.wordRects[0].width(), width("耳机"));
    EXPECT_DOUBLE_EQ(layout.wordRects[1].x(), g + width("耳机") + g);
    EXPECT_DOUBLE_EQ(layout.wordRects[1].y(), 0);
    EXPECT_DOUBLE_EQ(layout.cellHeight, g + 24);

    // Grows the text until it just exceeds the limit. Starting at x = g, such a word ends beyond W
    // - 3g, which leaves less than three gaps beside it.
    std::string wide;
    while (width(wide) <= W - 4 * g)
        wide += "宽";
    layout.setKeywords({word(wide), word("耳机")});
    EXPECT_DOUBLE_EQ(layout.wordRects[0].x(), g);
    EXPECT_DOUBLE_EQ(layout.wordRects[0].y(), g + 24) << "the first row left empty";
    EXPECT_DOUBLE_EQ(layout.wordRects[1].y(), 2 * (g + 24));
    // Rows are g + 24 apart. With g = 12 the words stand at y = 36 and y = 72, and the height is
    // 72 + 24 + 12 = 108, the empty first row included.
    EXPECT_DOUBLE_EQ(layout.cellHeight, g + 2 * (g + 24) + 24);

    auto cell = std::make_shared<ZTGoodsSearchHotWordCell>();
    auto shared = std::make_shared<ZTGoodsSearchHotWordCellFrame>(layout);
    cell->setCellFrame(shared);
    // Set twice on purpose: a reused cell must replace its buttons, and four subviews would mean
    // that the first pair had stayed.
    cell->setCellFrame(shared);
    ASSERT_EQ(cell->buttons().size(), 2u);
    EXPECT_EQ(cell->contentView()->subviews().size(), 2u) << "the old buttons went";
    EXPECT_EQ(cell->buttons()[1]->currentTitle(), "耳机");
    EXPECT_EQ(cell->buttons()[1]->frame(), layout.wordRects[1]);
    EXPECT_DOUBLE_EQ(cell->buttons()[1]->layer().borderWidth, 0.8);
}

TEST_F(StoreSearchTest, TheWordTableHasASectionForHotWordsAndOneForTheHistory)
{
    // No hot words: the service fails them.
    server->route(sandbox::Service::Account, "GET", "datamining/stat",
                  [](const RecordedRequest&, sandbox::Sandbox&) { return sandbox::Reply::text("", "text/html", 500); });
    // The failing route has to be in place before this call, since the hot words are requested
    // while the screen opens.
    open();
    EXPECT_EQ(search->numberOfSections(*search->tableView()), 0) << "neither hot words nor history";
    EXPECT_TRUE(search->searchbar()->textField()->isFirstResponder());
    EXPECT_EQ(search->searchbar()->placeholder(), "搜索更多神器宝贝");
    // No bar shows it: the search bar is the view's first row, below the
    // status bar; the words lie under it, as far down as the keyboard.
    const ui::Rect bounds = search->view()->bounds();
    EXPECT_EQ(search->searchbar()->superview(), search->view());
    EXPECT_EQ(search->searchbar()->frame(), (ui::Rect{0, 20, 320, 40}));
    EXPECT_EQ(search->tableView()->frame().y(), 60);
    EXPECT_EQ(search->tableView()->frame().maxY(), bounds.height() - ui::Keyboard::kHeight);

    // The search itself is what puts the word into the history, so the table gains its first
    // section here.
    type("耳机");
    // The keyboard gone, the words and the results reach the bottom.
    EXPECT_EQ(search->tableView()->frame(), (ui::Rect{0, 60, bounds.width(), bounds.height() - 60}));
    ASSERT_TRUE(search->baseView());
    EXPECT_EQ(search->baseView()->frame(), search->tableView()->frame());
    EXPECT_EQ(search->numberOfSections(*search->tableView()), 1);
    EXPECT_EQ(sectionTitle(0), "历史记录");
    EXPECT_FALSE(sectionHasDelete(0)) << "a history shown without hot words has no delete button";
}

TEST_F(StoreSearchTest, HotWordsThenHistoryAndClearingIt)
{
    open();
    ASSERT_EQ(search->keywords().size(), 10u) << "limit 10";
    EXPECT_EQ(search->keywords()[0]->object_id, "耳机");
    EXPECT_EQ(search->numberOfSections(*search->tableView()), 1);
    EXPECT_EQ(sectionTitle(0), "热门搜索");
    EXPECT_FALSE(sectionHasDelete(0));

    // A hot word's button searches it.
    auto cell = std::dynamic_pointer_cast<ZTGoodsSearchHotWordCell>(
        search->cellForRow(*search->tableView(), ui::IndexPath{0, 0}));
    ASSERT_TRUE(cell);
    cell->buttons()[1]->sendActions(ui::ControlEvent::TouchUpInside);
    settle();
    EXPECT_EQ(search->searchbar()->text(), "龙井");
    EXPECT_EQ(lastSent().at("keyword"), "龙井");
    EXPECT_FALSE(search->searchbar()->textField()->isFirstResponder());

    // The clock moves on between the two searches so that the second entry is clearly the later
    // one; the order checked below depends on it.
    advance(1);
    type("耳机");
    EXPECT_EQ(search->historys(), (std::vector<std::string>{"耳机", "龙井"}));
    EXPECT_EQ(search->numberOfSections(*search->tableView()), 2);
    EXPECT_EQ(sectionTitle(1), "历史记录");
    EXPECT_TRUE(sectionHasDelete(1));

    // Beginning to edit hides the results and reads the history again.
    EXPECT_FALSE(search->baseView()->isHidden());
    search->searchBarTextDidBeginEditing(*search->searchbar());
    EXPECT_TRUE(search->baseView()->isHidden());
    EXPECT_EQ(search->historyCellFrame()->keywords().front()->object_id, "耳机");

    // Section 1 is the history because the hot words take section 0. Its delete button reacts to
    // TouchDown, unlike the word buttons, which react to TouchUpInside.
    auto header = std::dynamic_pointer_cast<ZTSearchSectionView>(search->viewForHeader(*search->tableView(), 1));
    header->deleteButton()->sendActions(ui::ControlEvent::TouchDown);
    EXPECT_TRUE(search->historys().empty());
    EXPECT_FALSE(std::filesystem::exists(ZTSearchHistory::path()));
    EXPECT_EQ(search->numberOfSections(*search->tableView()), 1);
}

TEST_F(StoreSearchTest, SearchesSortsAndPullUpsAskAsTheyShould)
{
    open();
    type("");
    EXPECT_TRUE(asked().empty()) << "an empty bar searches nothing";
    EXPECT_TRUE(search->searchbar()->textField()->isFirstResponder()) << "and the keyboard stays";

    type("自营"); // 22 goods
    // Comparing the whole map also proves that a first search sends neither skip nor sort.
    EXPECT_EQ(lastSent(), (std::map<std::string, std::string>{{"keyword", "自营"}, {"type", "good"}, {"limit", "10"}}));
    EXPECT_EQ(search->results().size(), 10u);
    // Two tiles to a row: ten goods fill five rows.
    EXPECT_EQ(search->showResultFrames().size(), 5u);
    const auto first = shownIds();

    // The bar's text changes; the pull-up still continues the search shown.
    search->searchbar()->setText("耳机");
    search->footerRereshing();
    settle();
    // The skip value equals the number of goods already held, here 10.
    EXPECT_EQ(lastSent(), (std::map<std::string, std::string>{
                              {"keyword", "自营"}, {"type", "good"}, {"skip", "10"}, {"limit", "10"}}));
    EXPECT_EQ(search->results().size(), 20u);
    const auto both = shownIds();
    // The first ten ids are unchanged, so the pull-up appended its page and did not replace or
    // reorder the list.
    EXPECT_EQ(std::vector<std::string>(both.begin(), both.begin() + 10), first);

    search->searchbar()->setText("自营");
    const auto& header = search->categoryHeader();
    header->salesButton()->sendActions(ui::ControlEvent::TouchUpInside);
    settle();
    EXPECT_EQ(lastSent().at("sort"), "month_sales_desc");
    EXPECT_EQ(lastSent().count("skip"), 0u);
    EXPECT_EQ(search->results().size(), 10u) << "a sort starts the list afresh";
    EXPECT_FALSE(header->categoryButton()->isSelected());

    header->priceButton()->sendActions(ui::ControlEvent::TouchUpInside);
    settle();
    EXPECT_EQ(lastSent().at("sort"), "price_asc");
    search->footerRereshing();
    settle();
    // The next page must carry the same sort as the first, or its goods would not continue the
    // list shown.
    EXPECT_EQ(lastSent().at("sort"), "price_asc");
    EXPECT_EQ(lastSent().at("skip"), "10");

    // A new search keeps the sort.
    advance(1);
    type("手机");
    EXPECT_EQ(lastSent().at("sort"), "price_asc");

    const auto count = asked().size();
    header->categoryButton()->sendActions(ui::ControlEvent::TouchUpInside);
    settle();
    ASSERT_EQ(asked().size(), count + 1);
    // The default order is expressed by leaving the parameter out, matching the empty sortType()
    // below.
    EXPECT_EQ(lastSent().count("sort"), 0u);
    EXPECT_FALSE(search->sortType());
    EXPECT_TRUE(header->categoryButton()->isSelected());
    header->categoryButton()->sendActions(ui::ControlEvent::TouchUpInside);
    settle();
    EXPECT_EQ(asked().size(), count + 1) << "already selected: nothing asked";
}

TEST_F(StoreSearchTest, NoHitsShowThePictureAndALaterEmptyPageAppendsNothing)
{
    open();
    type("没有这种东西");
    ASSERT_TRUE(search->baseView());
    EXPECT_FALSE(search->noResultView()->isHidden());
    EXPECT_FALSE(search->noResultTip()->isHidden());
    EXPECT_EQ(search->noResultTip()->text(), "未匹配到结果");
    EXPECT_TRUE(search->categoryHeader()->isHidden());
    EXPECT_TRUE(search->resultTable()->isHidden());

    type("耳机"); // three goods
    EXPECT_EQ(search->results().size(), 3u);
    EXPECT_TRUE(search->noResultView()->isHidden());
    EXPECT_FALSE(search->categoryHeader()->isHidden());
    EXPECT_EQ(search->categoryHeader()->categoryButton()->currentTitle(), "综合排序");
    // All three goods are already shown, so this request skips 3 and brings back nothing. An empty
    // page shows the no-result picture for a fresh search, but here the existing tiles must
    // survive.
    search->footerRereshing();
    settle();
    EXPECT_EQ(lastSent().at("skip"), "3");
    EXPECT_EQ(search->results().size(), 3u);
    EXPECT_FALSE(search->resultTable()->isHidden()) << "the tiles stay";

    const auto png = home() / "search.png";
    // Checks that the screen can be drawn and saved; the picture is not compared with anything.
    EXPECT_TRUE(render::snapshotScreen(png));
}

TEST_F(StoreSearchTest, ATilePushesInsideTheSearchsStackAndCancelClosesIt)
{
    open();
    type("耳机");
    auto cell = std::dynamic_pointer_cast<ZTGoodsCategoryCell>(
        search->cellForRow(*search->resultTable(), ui::IndexPath{0, 0}));
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->reuseIdentifier(), "goodsCell");
    cell->leftItemView()->showGoodsDetail();
    settle();
    // The search screen and the detail screen: the push went to the stack that was presented, not
    // to the controller underneath.
    EXPECT_EQ(stack->viewControllers().size(), 2u);

    // Back to the search screen first, without animation, so that cancel is tried from the stack's
    // root.
    stack->popViewController(false);
    pump();
    search->searchBarCancelButtonClicked(*search->searchbar());
    settle();
    advance(1);
    // Cancel has to dismiss the whole presented stack, which is why the check is made on the
    // presenting controller.
    EXPECT_FALSE(root->presentedViewController());
}

} // namespace
