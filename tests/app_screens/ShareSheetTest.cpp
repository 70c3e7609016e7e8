// The share sheet: its layout, showing and hiding over the mask, the share
// data of goods, topics and dictionaries, and what the share service does
// with them (pasteboard, composer).
#include "tests/app_screens/ScreensTestSupport.h"

#include "app/service/ZTConfig.h"
#include "app/service/client/ZTCommunityClient.h"
#include "app/service/client/ZTStoreClient.h"
#include "app/service/entity/ZTInnerGoodsEntity.h"
#include "app/service/entity/ZTTopicEntity.h"
#include "app/service/entity/ZTTopicInfoEntity.h"
#include "app/shell/kit/RWActionSheet.h"
#include "app/shell/kit/RWMasksView.h"
#include "app/shell/kit/RWShareFunction.h"
#include "app/shell/kit/ZTShareView.h"

#include "platform/foundation/Settings.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/kit/ShareComposer.h"
#include "platform/render/Renderer.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Pasteboard.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/testing/EventDriver.h"
#include "tests/support/ClientSandboxTest.h"

#include <any>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

using ui::testing::EventDriver;
using Data = RWActionSheet::ShareData;
using Text = std::optional<std::string>;

// Checks sharing from the sheet on screen down to what reaches the pasteboard or the composer. A
// test wraps goods, a topic or a dictionary in std::any and hands it to a sheet; a tapped tile
// gives a share type, which maps to a platform number, and that number decides how title, text and
// link are filled in. RWShareFunction is a singleton that keeps records between calls, so both
// fixtures reset it before and after each test. Sheets slide for 0.3 seconds, so tests advance the
// clock before tapping a tile or expecting the mask to be gone.
constexpr const char* kSentence = "我在竹溪会发现一个不错的商品，赶紧来看吧";

// Snapshots also go to $PLUMGROVE_KEEP_SNAPSHOTS when it names a folder, to be looked at.
void keepShare(const ui::Image& image, const std::string& name)
{
    // With the variable unset getenv returns null and nothing is written, so ordinary runs leave
    // no files behind.
    if (const char* dir = std::getenv("PLUMGROVE_KEEP_SNAPSHOTS"))
        render::writePNG(image, std::filesystem::path(dir) / name);
}

std::shared_ptr<ZTImageEntity> picture(std::string url)
{
    auto image = std::make_shared<ZTImageEntity>();
    image->url = std::move(url);
    return image;
}

// The platform number picks the link: 2 leads to a page on the configured web site built from the
// id, while 1 uses detailsUrl. With platform 2 the detailsUrl can stay empty.
std::shared_ptr<ZTInnerGoodsEntity> goods(Text id, std::int32_t platform, Text detailsUrl = std::nullopt)
{
    auto g = std::make_shared<ZTInnerGoodsEntity>();
    g->id = std::move(id);
    g->name = "竹韵耳机";
    g->platform = platform;
    g->details_url = std::move(detailsUrl);
    // Two pictures, so that expecting g1.png proves the first one is shared.
    g->images = {picture("http://img/g1.png"), picture("http://img/g2.png")};
    return g;
}

std::shared_ptr<ZTTopicEntity> topic(Text id)
{
    auto t = std::make_shared<ZTTopicEntity>();
    t->id = std::move(id);
    t->title = "明前龙井";
    t->content = "芽头很整齐";
    t->images = {picture("http://img/t1.png")};
    return t;
}

class ShareSheetTest : public screenstest::Test {
protected:
    void SetUp() override
    {
        // The base class goes first because it provides the window used a few lines down.
        screenstest::Test::SetUp();
        RWShareFunction::share().resetForTesting();
        fnd::Settings::set(ZTConfig::kWebURLKey, "http://web/");
        fnd::Settings::set(ZTConfig::kWebTestURLKey, "http://web-test/");
        screen = std::make_shared<ui::ViewController>();
        window->setRootViewController(screen);
        pump();
    }
    void TearDown() override
    {
        // Cleared while the window still exists, before the base class takes its state down.
        RWShareFunction::share().resetForTesting();
        screenstest::Test::TearDown();
    }

    // As the callers make it: no title, "取消", the panel at its content size.
    std::shared_ptr<RWActionSheet> makeSheet(std::any object, Text title = std::nullopt)
    {
        auto sheet = RWActionSheet::initWithTitle(std::move(title), "取消");
        auto panel = ZTShareView::init();
        // The panel reports its own content size, and the sheet's expected height is derived from
        // that same size.
        panel->setFrame({{0, 0}, panel->contentSize()});
        sheet->setContentView(panel);
        // std::any remembers the exact type, so callers must pass the shared pointer type that
        // shareData looks for; a plain string, for instance, gives empty share data.
        sheet->setShareObject(std::move(object));
        // This is the screen that a composer is later presented from.
        sheet->setBaseController(screen);
        return sheet;
    }

    std::shared_ptr<ui::ViewController> screen;
};

// ---- Layout

TEST_F(ShareSheetTest, SheetLayoutWithAndWithoutATitle)
{
    for (const bool titled : {false, true}) {
        auto sheet = makeSheet(topic("5001"), titled ? Text("分享到") : std::nullopt);
        EXPECT_EQ(sheet->frame(), ui::Screen::main().bounds());
        const double panel = sheet->contentView()->contentSize().height;
        // The 41 is the 1 point line plus the 40 point cancel button, and a title adds another 40.
        // With a panel of 100 points the sheet is 141 high without a title and 181 with one, so
        // its top lies at 526 or 486 on the 667 point screen.
        const double g = panel + 41 + (titled ? 40 : 0);
        EXPECT_EQ(sheet->baseView()->frame(), ui::Rect(0, 667 - g, 375, g)) << titled;
        // Without a title the label keeps an empty frame and the panel starts at 0 instead of 40.
        EXPECT_EQ(sheet->titleLabel()->frame(), titled ? ui::Rect(0, 0, 375, 40) : ui::Rect()) << titled;
        EXPECT_EQ(sheet->contentView()->frame(), ui::Rect(0, titled ? 40 : 0, 375, panel)) << titled;
        EXPECT_EQ(sheet->lineView()->frame(), ui::Rect(0, g - 41, 375, 1));
        EXPECT_EQ(sheet->cancelButton()->frame(), ui::Rect(0, g - 40, 375, 40));
        EXPECT_EQ(sheet->cancelButton()->title(ui::ControlState::Normal), "取消");
        EXPECT_EQ(sheet->cancelButton()->titleLabel()->font().pointSize(), 14);
        EXPECT_EQ(sheet->baseView()->backgroundColor(), ui::Color::white());
        EXPECT_EQ(sheet->lineView()->backgroundColor(), ui::Color::hex(0xc6c6c6));
        EXPECT_EQ(sheet->cancelButton()->backgroundColor(), ui::Color::hex(0xf5f5f5));
    }
}

TEST_F(ShareSheetTest, PanelOfFourTilesInOneRowFor320Points)
{
    // The screen has to be narrowed before the panel is made, since the panel takes its width and
    // tile positions from it.
    ui::Screen::main().configure({320, 568}, 2);
    auto panel = ZTShareView::init();
    const auto& items = panel->itemViews();
    ASSERT_EQ(items.size(), 4u);
    const std::vector<std::string> names{"Twitter", "短信", "邮件", "复制链接"};
    // Four tiles of 60 take 240 of the 320 points, and the remaining 80 split into five gaps of
    // 16. Each tile therefore starts 76 after the one before: 16, 92, 168, 244, with 16 left over
    // at the right edge.
    const std::vector<double> xs{16, 92, 168, 244};
    const std::vector<std::int32_t> types{20006, 20007, 20008, 20009};
    // Taken from the font rather than written as a number, so the expected heights follow the
    // font's real metrics.
    const double label = ui::Font::systemFont(10).lineHeight();
    for (std::size_t i = 0; i < items.size(); ++i) {
        EXPECT_EQ(items[i]->frame(), ui::Rect(xs[i], 10, 60, 54 + label)) << i;
        EXPECT_EQ(items[i]->titleLabel()->text(), names[i]);
        EXPECT_EQ(items[i]->shareType(), types[i]);
        // A 50 point icon in a 60 point tile leaves 5 on each side. The label starts at 54, 4
        // points below the icon.
        EXPECT_EQ(items[i]->iconView()->frame(), ui::Rect(5, 0, 50, 50));
        EXPECT_EQ(items[i]->titleLabel()->frame(), ui::Rect(0, 54, 60, label));
        EXPECT_TRUE(items[i]->iconView()->image());
    }
    // The 20 is 10 points above the row, matching the tiles' y, and 10 below it.
    EXPECT_EQ(panel->contentSize(), ui::Size(320, 54 + label + 20));
}

TEST_F(ShareSheetTest, ShareTypesToPlatformNumbers)
{
    // The mapping does not follow the order of the types: 20007 gives 5 but 20008 gives 4. Note
    // the six digits of 200010, which gives 9, while the five digit 20010 is unknown and gives 0
    // like any other type outside the list.
    const std::vector<std::pair<std::int32_t, int>> table{
        {20002, 1}, {20003, 2}, {20004, 3}, {20005, 6}, {20006, 8}, {20007, 5},
        {20008, 4}, {20009, 7}, {200010, 9}, {20010, 0}, {20001, 0}, {0, 0},
    };
    for (const auto& [type, platform] : table)
        EXPECT_EQ(RWActionSheet::sharePlatform(type), platform) << type;
}

// ---- Showing and hiding

TEST_F(ShareSheetTest, SlidesUpOverTheMaskAndCloseOnlyByATapAboveIt)
{
    auto sheet = makeSheet(topic("5001"));
    // Saved before showing, because hiding moves the base view and the later checks need the
    // resting position.
    const ui::Rect shown = sheet->baseView()->frame();
    sheet->show();
    auto mask = sheet->masksview()->mask();
    ASSERT_TRUE(mask);
    EXPECT_EQ(mask->superview(), window);
    EXPECT_EQ(mask->backgroundColor(), ui::Color::white(0, 0.6));
    EXPECT_EQ(sheet->baseView()->superview(), mask);
    EXPECT_EQ(sheet->baseView()->frame(), shown);

    // Taps on the mask count only once the sheet is up.
    EventDriver::tapAt({100, 100});
    EXPECT_TRUE(mask->superview());
    advance(0.3);
    // The panel's background (left of the first tile) is not above the sheet.
    EventDriver::tapAt({5, shown.minY() + 30});
    advance(0.3);
    EXPECT_TRUE(mask->superview());
    // No record means that the tap on the panel's background did not reach a tile either.
    EXPECT_TRUE(RWShareFunction::share().records().empty());

    EventDriver::tapAt({100, 100});
    // The frame already holds its final value, one sheet height lower, while the slide is still
    // running. The mask's superview is what tells whether the animation has ended.
    EXPECT_EQ(sheet->baseView()->frame(), shown.offsetBy(0, shown.height()));
    EXPECT_TRUE(mask->superview()); // slides down first
    advance(0.3);
    EXPECT_FALSE(mask->superview());
    EXPECT_FALSE(sheet->baseView()->superview());

    // Each show makes a new mask handle.
    const auto first = sheet->masksview();
    // Hiding left the base view one sheet height too low, so it is put back before the same sheet
    // is shown again.
    sheet->baseView()->setFrame(shown);
    sheet->show();
    EXPECT_NE(sheet->masksview(), first);
    advance(0.3);
    // The cancel button closes the sheet by the same slide, hence the same wait before the mask is
    // checked.
    ASSERT_TRUE(EventDriver::tapText("取消"));
    advance(0.3);
    EXPECT_FALSE(sheet->masksview()->mask()->superview());
}

// ---- Share data

TEST_F(ShareSheetTest, ShareDataOfEveryKindOfObject)
{
    const auto own = goods("g1001", 2);
    const auto outside = goods("g1004", 1, "https://m.partnershop.example/item/1004");
    // An address that is not a web link must be dropped, so copying these goods gives neither a
    // link nor text, only title and picture.
    const auto unsafe = goods("g1006", 1, "javascript:alert(1)");
    // The slash, question mark and space would change the meaning of the link, so they are
    // expected as %2F, %3F and %20, which keeps the id a single path segment.
    const auto oddId = goods("a/b?c d", 2);
    const auto noPictures = goods("g1", 2);
    noPictures->images.clear();
    const auto aTopic = topic("5001");
    // Dictionaries carry their text and link under these two keys and have no picture.
    const RWActionSheet::Dictionary invitation{{"content", "快来竹溪会"}, {"shareURL", "http://web/register?c=1"}};

    struct Case {
        const char* what;
        std::any object;
        int platform;
        Data data;
        // Chooses the web site for links built from an id; false means the normal one.
        bool isTest = false;
    };
    // Each expected value lists title, text, link and picture. For goods, platforms 2 and 5
    // replace the title with the sentence, and 7 replaces the text with the link. A dictionary's
    // title depends on the platform: its own text for 1, the fixed name for 3 and 6, none for 5
    // and 7. An unknown type, an empty std::any and a null pointer inside a filled std::any all
    // give four empty values.
    const std::vector<Case> cases{
        {"own goods, e-mail", own, 4, {"竹韵耳机", kSentence, "http://web/good/g1001", "http://img/g1.png"}},
        {"own goods, SMS", own, 5, {kSentence, kSentence, "http://web/good/g1001", "http://img/g1.png"}},
        {"own goods, platform 2", own, 2, {kSentence, kSentence, "http://web/good/g1001", "http://img/g1.png"}},
        {"own goods, copy", own, 7, {"竹韵耳机", "http://web/good/g1001", "http://web/good/g1001", "http://img/g1.png"}},
        {"own goods, test site", own, 7,
         {"竹韵耳机", "http://web-test/good/g1001", "http://web-test/good/g1001", "http://img/g1.png"}, true},
        {"odd id", oddId, 8, {"竹韵耳机", kSentence, "http://web/good/a%2Fb%3Fc%20d", "http://img/g1.png"}},
        {"no pictures", noPictures, 8, {"竹韵耳机", kSentence, "http://web/good/g1", std::nullopt}},
        {"outside goods, copy", outside, 7,
         {"竹韵耳机", "https://m.partnershop.example/item/1004", "https://m.partnershop.example/item/1004",
          "http://img/g1.png"}},
        {"outside goods, SMS", outside, 5,
         {kSentence, kSentence, "https://m.partnershop.example/item/1004", "http://img/g1.png"}},
        {"outside goods, not a web address", unsafe, 7, {"竹韵耳机", std::nullopt, std::nullopt, "http://img/g1.png"}},
        {"topic, e-mail", aTopic, 4, {"明前龙井", "芽头很整齐", "http://web/topic/5001", "http://img/t1.png"}},
        {"topic, copy", aTopic, 7, {"明前龙井", "http://web/topic/5001", "http://web/topic/5001", "http://img/t1.png"}},
        {"topic, test site", aTopic, 8,
         {"明前龙井", "芽头很整齐", "http://web-test/topic/5001", "http://img/t1.png"}, true},
        {"invitation, platform 1", invitation, 1, {"快来竹溪会", "快来竹溪会", "http://web/register?c=1", std::nullopt}},
        {"invitation, SMS", invitation, 5, {std::nullopt, "快来竹溪会", "http://web/register?c=1", std::nullopt}},
        {"invitation, copy", invitation, 7, {std::nullopt, "快来竹溪会", "http://web/register?c=1", std::nullopt}},
        {"invitation, platform 3", invitation, 3, {"竹溪会", "快来竹溪会", "http://web/register?c=1", std::nullopt}},
        {"invitation, platform 6", invitation, 6, {"竹溪会", "快来竹溪会", "http://web/register?c=1", std::nullopt}},
        {"something else", std::string("goods"), 7, {}},
        {"nothing", std::any(), 5, {}},
        {"a null topic", std::shared_ptr<ZTTopicEntity>(), 7, {}},
    };
    for (const auto& c : cases) {
        // Written for every case, false included, so that a test site case cannot carry over into
        // the next one.
        fnd::UserDefaults::standard().setBool(ZTConfig::kIsTestKey, c.isTest);
        const Data data = RWActionSheet::shareData(c.object, c.platform);
        EXPECT_EQ(data.title, c.data.title) << c.what;
        EXPECT_EQ(data.content, c.data.content) << c.what;
        EXPECT_EQ(data.url, c.data.url) << c.what;
        EXPECT_EQ(data.imageUrl, c.data.imageUrl) << c.what;
    }
}

// ---- The share service

TEST_F(ShareSheetTest, CopyLinkPutsTheLinkOnThePasteboardAfterTheSheetCloses)
{
    auto sheet = makeSheet(goods("g1004", 1, "https://m.partnershop.example/item/1004"));
    sheet->show();
    advance(0.3);
    ASSERT_TRUE(EventDriver::tapText("复制链接"));
    // There is no advance between the tap and these checks: link, notice and record are expected
    // at once, and the mask is looked at only after the slide has had its 0.3 seconds.
    EXPECT_EQ(ui::Pasteboard::general().string(), "https://m.partnershop.example/item/1004");
    EXPECT_TRUE(EventDriver::findByText(RWShareFunction::kCopiedText));
    ASSERT_EQ(RWShareFunction::share().records().size(), 1u);
    const auto& record = RWShareFunction::share().records().front();
    EXPECT_EQ(record.sharePlateForm, 7);
    EXPECT_EQ(record.content, "https://m.partnershop.example/item/1004");
    // The goods do have pictures, but the record is expected to show no image for a copied link.
    EXPECT_FALSE(record.hasImage);
    EXPECT_TRUE(record.hasViewController);
    advance(0.3);
    EXPECT_FALSE(sheet->masksview()->mask()->superview());

    // Without a link the text is copied; with neither, nothing.
    RWShareFunction::share().shareWithImage({}, std::nullopt, std::nullopt, std::nullopt, "邀请你", 7, nullptr);
    EXPECT_EQ(ui::Pasteboard::general().string(), "邀请你");
    // The change count is compared because the string alone would look the same if "邀请你" were
    // written a second time.
    const int changes = ui::Pasteboard::general().changeCount();
    RWShareFunction::share().shareWithImage({}, std::nullopt, std::nullopt, std::nullopt, std::nullopt, 7, nullptr);
    EXPECT_EQ(ui::Pasteboard::general().changeCount(), changes);
    // The share that copied nothing is recorded as well, which makes three with the one from the
    // sheet.
    EXPECT_EQ(RWShareFunction::share().records().size(), 3u);
}

TEST_F(ShareSheetTest, SmsEmailAndTwitterOpenTheComposerOverTheBaseScreen)
{
    struct Case {
        const char* tile;
        kit::ShareComposer::Kind kind;
        // Only SMS expects the sentence as its title; the other two keep the name of the goods.
        // Text, link and picture are the same for all three and are checked against fixed values
        // in the loop.
        Text title;
    };
    const std::vector<Case> cases{
        {"短信", kit::ShareComposer::Kind::SMS, kSentence},
        {"邮件", kit::ShareComposer::Kind::Email, "竹韵耳机"},
        {"Twitter", kit::ShareComposer::Kind::Twitter, "竹韵耳机"},
    };
    for (const auto& c : cases) {
        auto sheet = makeSheet(goods("g1001", 2));
        sheet->show();
        advance(0.3);
        ASSERT_TRUE(EventDriver::tapText(c.tile)) << c.tile;
        // Lets the presentation take place, so that the composer can be found as the front one.
        pump();
        auto composer = kit::ShareComposer::front();
        ASSERT_TRUE(composer) << c.tile;
        EXPECT_EQ(composer->presentingViewController(), screen);
        const auto& record = composer->record();
        EXPECT_EQ(record.kind, c.kind);
        EXPECT_EQ(record.title, c.title);
        EXPECT_EQ(record.text, kSentence);
        EXPECT_EQ(record.url, "http://web/good/g1001");
        EXPECT_EQ(record.imageURL, "http://img/g1.png");
        // The composer has to be gone before the next round, or front() could return the old one
        // and the base screen would still be presenting.
        composer->cancel();
        advance(1);
    }
    // Both counts cover the whole loop: one composer and one share record for each tile.
    EXPECT_EQ(kit::ShareComposer::records().size(), 3u);
    EXPECT_EQ(RWShareFunction::share().records().size(), 3u);
}

TEST_F(ShareSheetTest, OnlyTheLatestSharesAreKept)
{
    const std::size_t limit = RWShareFunction::kRecordLimit;
    // Shares are numbered from 0 to limit + 9, ten more than fit. With a limit of 50 that would be
    // 0 to 59, of which 10 to 59 remain, oldest first.
    for (std::size_t i = 0; i < limit + 10; ++i)
        RWShareFunction::share().shareWithImage({}, std::nullopt, std::nullopt, std::nullopt, std::to_string(i), 1,
                                                nullptr);
    const auto& records = RWShareFunction::share().records();
    ASSERT_EQ(records.size(), limit);
    EXPECT_EQ(records.front().content, std::to_string(10));
    EXPECT_EQ(records.back().content, std::to_string(limit + 9));
}

// ---- With the sandbox's data

class ShareSheetSnapshotTest : public pgtest::ClientWindowTest {
protected:
    void SetUp() override
    {
        pgtest::ClientWindowTest::SetUp();
        // A failed ASSERT in the base SetUp only leaves that function, so without this check the
        // code below would go on to use a window that may not exist.
        if (HasFatalFailure())
            return;
        RWShareFunction::share().resetForTesting();
        screen = std::make_shared<ui::ViewController>();
        // Gives the snapshots a plain background behind the mask.
        screen->view()->setBackgroundColor(ui::Color::white());
        window->setRootViewController(screen);
        pump();
    }
    void TearDown() override
    {
        RWShareFunction::share().resetForTesting();
        pgtest::ClientWindowTest::TearDown();
    }
    void showSheet(std::any object)
    {
        sheet = RWActionSheet::initWithTitle(std::nullopt, "取消");
        auto panel = ZTShareView::init();
        panel->setFrame({{0, 0}, panel->contentSize()});
        sheet->setContentView(panel);
        sheet->setShareObject(std::move(object));
        sheet->setBaseController(screen);
        sheet->show();
        // Waits out the slide, so that callers can tap tiles and take pictures of the sheet at
        // rest.
        advance(0.3);
    }
    std::shared_ptr<ui::ViewController> screen;
    // Held by the fixture so that the sheet outlives showSheet. The next call replaces it.
    std::shared_ptr<RWActionSheet> sheet;
};

TEST_F(ShareSheetSnapshotTest, TopicSheetAndTheOutsideGoodsComposer)
{
    std::shared_ptr<ZTTopicEntity> shared;
    // The answer arrives later and is written to a local by reference, so settle has to run before
    // the test goes on. The error callback does nothing: a failed request leaves the pointer null,
    // which the assertion after settle reports.
    ZTCommunityClient::requestForGetTopicInfo(
        std::string("5001"), [&](std::shared_ptr<ZTTopicInfoEntity> info) { shared = info ? info->topic : nullptr; },
        [](const fnd::Error&) {});
    settle();
    ASSERT_TRUE(shared);
    showSheet(shared);
    auto image = render::renderScreen(2);
    keepShare(image, "share_sheet_topic.png");
    ASSERT_TRUE(image);
    ASSERT_TRUE(EventDriver::tapText("复制链接"));
    // The link is compared with the sandbox's own web address, since this fixture does not set the
    // addresses itself.
    EXPECT_EQ(ui::Pasteboard::general().string(), server->baseURL(sandbox::Service::Web) + "topic/5001");
    // Leaves time for the sheet to slide away before the second one is shown over the same screen.
    advance(2);

    std::shared_ptr<ZTInnerGoodsEntity> outside;
    ZTStoreClient::requestForGetGoodsInfoWithGoodsId(
        "g1004", [&](std::shared_ptr<ZTInnerGoodsEntity> g) { outside = std::move(g); }, [](const fnd::Error&) {});
    settle();
    ASSERT_TRUE(outside);
    showSheet(outside);
    ASSERT_TRUE(EventDriver::tapText("短信"));
    advance(1);
    auto composer = kit::ShareComposer::front();
    ASSERT_TRUE(composer);
    EXPECT_EQ(composer->record().title, kSentence);
    EXPECT_EQ(composer->record().text, kSentence);
    // Compared with the address the server sent, so the test holds for whatever link these goods
    // carry. It must reach the composer unchanged.
    EXPECT_EQ(composer->record().url, outside->details_url);
    image = render::renderScreen(2);
    keepShare(image, "share_composer_outside_goods.png");
    ASSERT_TRUE(image);
    // The sentence must be visible on the composer, not just stored in its record.
    EXPECT_TRUE(EventDriver::findByText(kSentence));
}

} // namespace
