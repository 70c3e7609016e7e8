/*
 * Checks application-wide state (screen metrics, the window list and key window, delegate hooks,
 * opening URLs) and the behaviour of a few small controls. The application and the screen are
 * reached through shared accessors, so what a test sets on them is seen by later calls, such as a
 * window made after the screen was resized. The delegates here append to a log, which lets a test
 * compare the order of callbacks as well as their arguments. Controls are put in the fixture's
 * window and driven by simulated touches.
 */
#include "tests/ui/UiTestSupport.h"

#include "platform/foundation/Settings.h"
#include "platform/ui/ActivityIndicatorView.h"
#include "platform/ui/PageControl.h"
#include "platform/ui/ProgressView.h"
#include "platform/ui/Screen.h"
#include "platform/ui/SearchBar.h"
#include "platform/ui/Switch.h"
#include "platform/ui/testing/EventDriver.h"

using namespace ui;
using ui::testing::EventDriver;

namespace {

class ApplicationState : public uitest::Test {};

TEST_F(ApplicationState, ScreenDefaultsAndTestSizes)
{
    EXPECT_EQ(Screen::main().bounds(), Rect(0, 0, 375, 667));
    EXPECT_EQ(Screen::main().scale(), 2);
    // The application frame leaves out a 20-point strip at the top: 667 - 20 = 647, and 568 - 20 =
    // 548 once the screen is resized.
    EXPECT_EQ(Screen::main().applicationFrame(), Rect(0, 20, 375, 647));
    Screen::main().configure({320, 568}, 2);
    EXPECT_EQ(Screen::main().applicationFrame(), Rect(0, 20, 320, 548));
    // A window made without a frame takes the size the screen has at that moment, so configure has
    // to come first.
    EXPECT_EQ(Window::make()->frame(), Rect(0, 0, 320, 568));
}

TEST_F(ApplicationState, WindowsInOrderAndTheKeyWindow)
{
    auto& app = Application::shared();
    EXPECT_EQ(app.keyWindow(), window);
    auto alert = Window::make();
    alert->setWindowLevel(WindowLevel::Alert);
    auto second = Window::make();
    alert->makeKeyAndVisible();
    second->setHidden(false); // shown but not key
    // Level comes before order of showing: the alert was shown before the second window but stands
    // last.
    EXPECT_EQ(app.windows(), (std::vector<std::shared_ptr<Window>>{window, second, alert}));
    EXPECT_EQ(app.keyWindow(), alert);
    EXPECT_EQ(app.firstWindow(), window);
    EXPECT_EQ(app.lastWindow(), alert);
    alert->setHidden(true); // the key passes to the top normal window
    // Two normal windows remain, and the later one gets the key, not the one that held it at the
    // start.
    EXPECT_EQ(app.keyWindow(), second);
    EXPECT_EQ(app.windows().size(), 2u);
}

struct AppDelegate : ApplicationDelegate {
    std::vector<std::string> log;
    bool didFinishLaunching(Application&, const LaunchOptions&) override { log.push_back("launch"); return true; }
    void didBecomeActive(Application&) override { log.push_back("active"); }
    bool openURL(Application&, const std::string& url, const std::string& source) override
    {
        log.push_back("open " + url + " from " + source);
        // Searching backwards from position 0 can match only at the start, so this is a prefix
        // test.
        return url.rfind("plumgrove://safepay", 0) == 0;
    }
};

TEST_F(ApplicationState, DelegateHooksAndOtherApplicationsURLs)
{
    auto& app = Application::shared();
    auto d = std::make_shared<AppDelegate>();
    app.setDelegate(d);
    EXPECT_TRUE(app.launch());
    EXPECT_TRUE(app.handleOpenURL("plumgrove://safepay/?r=1", "com.alipay"));
    // This URL lacks the prefix the delegate accepts, so the delegate's false comes back to the
    // caller.
    EXPECT_FALSE(app.handleOpenURL("plumgrove://other", ""));
    EXPECT_EQ(d->log.front(), "launch");
    EXPECT_EQ(d->log[1], "active");

    // A foreign scheme is refused until it is listed as installed. The https address below opens
    // without being listed.
    EXPECT_FALSE(app.canOpenURL("weixin://"));
    app.setInstalledSchemes({"weixin"});
    EXPECT_TRUE(app.openURL("weixin://"));
    EXPECT_TRUE(app.openURL("https://example.org/a"));
    EXPECT_FALSE(app.openURL("not a url"));
    EXPECT_FALSE(app.openURL("mqq://x"));
    // Refused addresses leave no trace in the list; the accepted ones keep their order.
    EXPECT_EQ(app.openedURLs(), (std::vector<std::string>{"weixin://", "https://example.org/a"}));

    app.setStatusBarStyle(StatusBarStyle::LightContent, true);
    EXPECT_EQ(app.statusBarStyle(), StatusBarStyle::LightContent);
    app.setNetworkActivityIndicatorVisible(true);
    EXPECT_TRUE(app.isNetworkActivityIndicatorVisible());
}

TEST_F(ApplicationState, InstalledSchemesFromTheSettingAndTheOpenedBanner)
{
    struct Case {
        const char* text;
        std::vector<std::string> schemes;
    };
    // Entries are trimmed and lower-cased, and empty ones are dropped. In the third text "9lives"
    // fails for its leading digit, "bad scheme" for the space and "x:y" for the colon, while
    // "A+B.C-D" is a duplicate once lower-cased.
    const Case cases[] = {
        {"yungexing", {"yungexing"}},
        {" YunGeXing , qingshiji,,  ", {"yungexing", "qingshiji"}},
        {"a+b.c-d, 9lives, bad scheme, x:y, , A+B.C-D", {"a+b.c-d"}},
        {"", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Application::parseSchemeList(c.text), c.schemes) << c.text;

    auto& app = Application::shared();
    // The setting must be written before launch, which is when the list is taken from it.
    fnd::Settings::set(Application::kInstalledSchemesSetting, " YunGeXing ,qingshiji");
    app.launch();
    EXPECT_EQ(app.installedSchemes(), (std::vector<std::string>{"yungexing", "qingshiji"}));
    EXPECT_TRUE(app.canOpenURL("yungexing://"));
    EXPECT_TRUE(app.canOpenURL("YUNGEXING://start"));
    // One character more or less than an installed name must not match: the scheme is compared
    // whole, though without regard to case.
    for (const char* other : {"xingluochanghe://", "yungexing2://", "yungexin://", "mqq://"}) {
        EXPECT_FALSE(app.canOpenURL(other)) << other;
        EXPECT_FALSE(app.openURL(other)) << other;
    }
    // The refused attempts above must not have raised a banner.
    EXPECT_FALSE(app.openedBanner());

    // An opened game shows for a moment; a web address shows nothing.
    EXPECT_TRUE(app.openURL("yungexing://"));
    EXPECT_EQ(app.openedBanner(), "已打开 yungexing://");
    advance(Application::kOpenedBannerDuration - 0.1);
    EXPECT_TRUE(app.openedBanner());
    // This brings the clock to exactly the banner's duration, at which it is already gone.
    advance(0.1);
    EXPECT_FALSE(app.openedBanner());
    EXPECT_TRUE(app.openURL("https://example.org/"));
    EXPECT_FALSE(app.openedBanner());
    EXPECT_EQ(app.openedURLs(), (std::vector<std::string>{"yungexing://", "https://example.org/"}));
}

TEST_F(ApplicationState, SmallControls)
{
    // The zero size given here is replaced by the switch's own 51 by 31.
    auto sw = Switch::make({10, 10, 0, 0});
    int changes = 0;
    sw->addAction([&](Control&) { ++changes; }, ControlEvent::ValueChanged);
    window->addSubview(sw);
    EXPECT_EQ(sw->frame().size, Size(51, 31));
    EventDriver::tap(sw);
    EXPECT_TRUE(sw->isOn());
    EXPECT_EQ(changes, 1);
    sw->setOn(false); // from code: no event
    EXPECT_EQ(changes, 1);

    // A spinner that is not running is hidden; starting and stopping it also switch its
    // visibility.
    auto spinner = ActivityIndicatorView::make(ActivityIndicatorStyle::WhiteLarge);
    EXPECT_TRUE(spinner->isHidden());
    spinner->startAnimating();
    EXPECT_FALSE(spinner->isHidden());
    EXPECT_EQ(spinner->frame().size, Size(37, 37));
    spinner->stopAnimating();
    EXPECT_TRUE(spinner->isHidden());

    auto bar = ProgressView::make();
    // Progress is clamped to the range 0 to 1, so 1.5 reads back as 1 and -1 as 0.
    bar->setProgress(1.5);
    EXPECT_EQ(bar->progress(), 1);
    bar->setProgress(-1, true);
    EXPECT_EQ(bar->progress(), 0);

    auto dots = PageControl::make({0, 300, 375, 37});
    dots->setNumberOfPages(3);
    // Pages count from 0, so with three of them 5 is clamped to 2.
    dots->setCurrentPage(5);
    EXPECT_EQ(dots->currentPage(), 2);
    window->addSubview(dots);
    // A tap near the left end goes back one page, from 2 to 1, rather than to the dot nearest the
    // finger.
    EventDriver::tapAt({10, 310});
    EXPECT_EQ(dots->currentPage(), 1);
    // Three dots of 7 points and the two gaps of 9 between them make 39.
    EXPECT_EQ(PageControl::sizeForNumberOfPages(3).width, 3 * 7 + 2 * 9);
}

struct SearchLog : SearchBarDelegate {
    std::vector<std::string> log;
    void searchBarTextDidBeginEditing(SearchBar&) override { log.push_back("begin"); }
    void searchBarTextDidChange(SearchBar&, const std::string& t) override { log.push_back("change " + t); }
    // The text is read from the bar and not from an argument, so the entry also shows that the bar
    // already holds what was typed.
    void searchBarSearchButtonClicked(SearchBar& b) override { log.push_back("search " + b.text()); }
    void searchBarCancelButtonClicked(SearchBar&) override { log.push_back("cancel"); }
};

TEST_F(ApplicationState, SearchBarPartsAndDelegate)
{
    auto bar = SearchBar::make({0, 20, 375, 44});
    auto d = std::make_shared<SearchLog>();
    bar->setDelegate(d);
    bar->setPlaceholder("搜索商品");
    window->addSubview(bar);
    bar->setShowsCancelButton(true);
    // The frames compared below are settled by this layout pass.
    bar->layoutIfNeeded();
    EXPECT_FALSE(bar->cancelButton()->isHidden());
    EXPECT_LT(bar->textField()->frame().maxX(), bar->cancelButton()->frame().x());
    EXPECT_EQ(bar->textField()->returnKeyType(), ReturnKeyType::Search);

    // The tap starts editing, which the typing below depends on, so a failure here ends the test.
    ASSERT_TRUE(EventDriver::tap(bar->textField()));
    EventDriver::type("鞋");
    EventDriver::pressReturn();
    ASSERT_TRUE(EventDriver::tapText("取消"));
    // Comparing the whole log also catches a callback that comes twice or out of turn.
    EXPECT_EQ(d->log, (std::vector<std::string>{"begin", "change 鞋", "search 鞋", "cancel"}));
}

} // namespace
