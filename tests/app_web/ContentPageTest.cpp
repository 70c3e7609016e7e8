// The content page against the sandbox's notice pages: its bar, the address
// with the member's id, the page's history, the loading box and the status
// bar's activity count through finished, failed and abandoned loads.
#include "app/account/User.h"
#include "app/partner/ZTWebViewController.h"
#include "app/partner/news/ZTSearchViewController.h"
#include "app/service/ZTConfig.h"
#include "app/shell/InfoCenter.h"
#include "app/shell/Storyboards.h"
#include "app/shell/kit/VQActivityIndicatorView.h"
#include "tests/support/ScreenStackTest.h"
#include "tests/support/Snapshots.h"

#include "platform/kit/WebView.h"
#include "platform/net/NetworkActivityIndicator.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace {

constexpr auto kTap = ui::ControlEvent::TouchUpInside;
// The first link bar of a sandbox notice page ("下一条").
constexpr ui::Point kFirstLink{60, 32};

// The counter is shared by the whole process, so the load test reads it first and measures each
// rise and fall against that value.
int activityCount() { return net::NetworkActivityIndicator::shared().activityCount(); }

// A missing view, one outside any superview and a hidden one all read as not visible, so the bar
// test needn't know which way a button is withheld. Hidden ancestors are not looked at.
bool visible(const std::shared_ptr<ui::View>& view) { return view && view->superview() && !view->isHidden(); }

// The defaults describe a concept page with the loading box, opened above another screen. Tests
// name only the fields they change, and designated initializers must keep the order declared here.
struct Options {
    std::string url;
    bool isConcept = true;
    bool loading = true;
    bool root = false;
};

class ContentPageTest : public pgtest::ScreenStackTest {
protected:
    // The screen is set up inside the callback handed to `push`, not on the pointer that comes
    // back. The title is fixed, and the bar test expects that same text.
    std::shared_ptr<ZTWebViewController> open(const Options& o)
    {
        auto screen = push<ZTWebViewController>([&](ZTWebViewController& s) {
            s.setUrlString(o.url);
            s.setTitleStr("通知");
            s.setIsConcept(o.isConcept);
            s.setShowLoadingView(o.loading);
            s.setIsRootController(o.root);
        });
        return screen;
    }
    // Until the page has loaded or failed.
    bool loaded(const ZTWebViewController& screen)
    {
        // Only `isLoading` is read, so true doesn't tell a finished page from a failed one, and it
        // comes at once if no load has begun. Callers check the request or the message label to
        // know which page they are on.
        return waitFor([&] { return !screen.webView()->isLoading(); });
    }
    // Each call overwrites the id and archives the session again, so a test can change members
    // between screens; `nullopt` leaves a session with a token but no id. The assertion is fatal
    // only to this helper: the calling test would run on after a failure.
    static void signIn(std::optional<std::string> id)
    {
        auto user = User::defauleUser();
        user->userId = std::move(id);
        user->userToken = "token";
        ASSERT_TRUE(user->archive());
    }
    // The sample notice's page on the content host.
    std::string notice(int index) const
    {
        // `contentAddress` gives an optional that is dereferenced here, so the sample's url has to
        // be one it accepts. The result carries no member id yet; tests append `&user_id=`
        // themselves when they compare.
        const auto notices = server->data("notices")["notices"];
        return *ZTConfig::contentAddress(notices[static_cast<std::size_t>(index)]["url"].get<std::string>());
    }
    std::string noticeId(int index) const
    {
        return server->data("notices")["notices"][static_cast<std::size_t>(index)]["id"].get<std::string>();
    }
    bool boxShown() const
    {
        const auto& box = VQActivityIndicatorView::sharedIndicator()->indicatorBox();
        return box && box->superview();
    }
    // Top-level pages answered by the test: the addresses asked, answers held.
    void holdPages()
    {
        // A page stays loading until the test calls its stored answer: with HTML it finishes, with
        // `nullopt` it fails. The loader captures the fixture, so it may run only while the test
        // object lives.
        kit::WebView::setPageLoaderForTesting([this](const kit::URLRequest& request, kit::WebView::PageAnswer answer) {
            pageRequests.push_back(request.url);
            heldAnswers.push_back(std::move(answer));
        });
    }
    // Filled together with `heldAnswers`, one entry per load. Tests clear whichever list they are
    // about to check, so the two match by index only until one of them is cleared.
    std::vector<std::string> pageRequests;
    std::vector<kit::WebView::PageAnswer> heldAnswers;
};

TEST_F(ContentPageTest, TheBarByConceptAndRoot)
{
    struct Case {
        bool isConcept, root;
        bool back, person, search;
    };
    // The two flags act independently: root swaps back for the person button, and a page that is
    // not a concept gains search. So {false, true} expects person and search without back.
    const std::vector<Case> cases{
        {true, false, true, false, false},
        {true, true, false, true, false},
        {false, false, true, false, true},
        {false, true, false, true, true},
    };
    // Held pages keep the made-up host from being contacted, and the bar is checked while the load
    // is still pending.
    holdPages();
    const double W = ui::Screen::main().applicationFrame().width();
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "concept " << c.isConcept << " root " << c.root);
        auto screen = open({.url = "http://h/a", .isConcept = c.isConcept, .root = c.root});
        EXPECT_EQ(visible(screen->backBtn()), c.back);
        EXPECT_EQ(visible(screen->personCenterBtn()), c.person);
        EXPECT_EQ(visible(screen->btnSearch()), c.search);
        EXPECT_TRUE(visible(screen->closebutton()));
        // Back and person occupy the same square, which works because just one of them is visible
        // in each case. Both frames are read every time, so the hidden button must exist too.
        EXPECT_EQ(screen->backBtn()->frame(), (ui::Rect{0, 20, 44, 44}));
        EXPECT_EQ(screen->personCenterBtn()->frame(), (ui::Rect{0, 20, 44, 44}));
        EXPECT_EQ(screen->closebutton()->frame(), (ui::Rect{44, 20, 44, 44}));
        EXPECT_EQ(screen->closebutton()->title(ui::ControlState::Normal), "关闭");
        if (c.search) {
            EXPECT_EQ(screen->btnSearch()->frame(), (ui::Rect{W - 44, 20, 44, 44}));
        }
        // The title leaves two 44-point buttons' width on both sides, even where fewer are shown,
        // which keeps it centred: at a width of 320 it would run from 88 to 232. The page below
        // starts at 64, the 20 above the bar plus its 44.
        EXPECT_EQ(screen->titleLabel()->frame(), (ui::Rect{88, 20, W - 176, 44}));
        EXPECT_EQ(screen->titleLabel()->text(), "通知");
        EXPECT_EQ(screen->webView()->frame(),
                  (ui::Rect{0, 64, screen->view()->bounds().width(), screen->view()->bounds().height() - 64}));
        nav->popViewController(false);
        pump();
    }
}

TEST_F(ContentPageTest, SearchOpensTheNewsSearchAndThePersonCentreFlipsTheMenu)
{
    registerNewsSearchScreen();
    holdPages();
    auto screen = open({.url = "http://h/a", .isConcept = false, .root = true});
    screen->btnSearch()->sendActions(kTap);
    pump();
    EXPECT_TRUE(std::dynamic_pointer_cast<ZTSearchViewController>(nav->topViewController()));
    nav->popViewController(false);
    pump();

    // On the root stack no tab bar controller holds the screen: only the flag turns.
    const ui::Point centre = nav->view()->center();
    screen->personCenterBtn()->sendActions(kTap);
    pump();
    EXPECT_TRUE(InfoCenter::defaultsInfoCenter().isLeftMenuShow());
    EXPECT_EQ(nav->view()->center(), centre);
}

TEST_F(ContentPageTest, TheMemberIdJoinsTheQueryAsOneValue)
{
    struct Case {
        std::string url;
        std::optional<std::string> id;
        std::string loaded;
    };
    // The id is added with "&" after an existing query and with "?" otherwise, and always ahead of
    // a fragment. Its reserved characters are percent-encoded, so "7&b=2 #" becomes
    // 7%26b%3D2%20%23 and cannot add a parameter `b` or cut the address short. An absent or empty
    // id leaves the address as it was.
    const std::vector<Case> cases{
        {"http://h/index.php?m=notice&id=401", "20001", "http://h/index.php?m=notice&id=401&user_id=20001"},
        {"http://h/page.html", "20001", "http://h/page.html?user_id=20001"},
        {"http://h/page.html#top", "20001", "http://h/page.html?user_id=20001#top"},
        {"http://h/page.html?a=1", "7&b=2 #", "http://h/page.html?a=1&user_id=7%26b%3D2%20%23"},
        {"http://h/page.html?a=1", std::nullopt, "http://h/page.html?a=1"},
        {"http://h/page.html", "", "http://h/page.html"},
    };
    holdPages();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url);
        signIn(c.id);
        // Cleared for each case so that the comparison below also proves the screen asked for
        // exactly one page.
        pageRequests.clear();
        auto screen = open({.url = c.url});
        EXPECT_EQ(screen->pageAddress(), c.loaded);
        EXPECT_EQ(pageRequests, std::vector<std::string>{c.loaded});
        nav->popViewController(false);
        pump();
    }
}

TEST_F(ContentPageTest, BackStepsThroughThePageBeforeItLeavesAndCloseLeavesAtOnce)
{
    signIn("20001");
    auto screen = open({.url = notice(0)});
    ASSERT_TRUE(loaded(*screen));
    EXPECT_EQ(screen->webView()->request(), notice(0) + "&user_id=20001");
    const auto notices = server->requests(sandbox::Service::Content, "index.php");
    ASSERT_FALSE(notices.empty());
    EXPECT_EQ(notices.back().param("user_id"), "20001");
    EXPECT_EQ(notices.back().param("id"), noticeId(0));

    // Two links followed: the notices after the first.
    for (int i = 1; i <= 2; ++i) {
        // The address is awaited before the load, because right after the tap the old page may
        // still count as loaded. The followed address ends in the notice's own id, so the member
        // id joins the address the screen opens and not the links inside it.
        screen->webView()->tapAt(kFirstLink);
        ASSERT_TRUE(waitFor([&] { return screen->webView()->request().ends_with("id=" + noticeId(i)); }));
        ASSERT_TRUE(loaded(*screen));
    }
    // The history now holds notices 0, 1 and 2. The first tap returns to 1, the second to 0 with
    // its original query, and the third, with nothing left behind it, pops the screen.
    screen->backBtn()->sendActions(kTap);
    ASSERT_TRUE(loaded(*screen));
    EXPECT_TRUE(screen->webView()->request().ends_with("id=" + noticeId(1)));
    screen->backBtn()->sendActions(kTap);
    ASSERT_TRUE(loaded(*screen));
    EXPECT_EQ(screen->webView()->request(), notice(0) + "&user_id=20001");
    // The bar keeps back and close.
    EXPECT_TRUE(visible(screen->backBtn()));
    EXPECT_FALSE(visible(screen->personCenterBtn()));
    EXPECT_EQ(nav->topViewController(), screen);
    screen->backBtn()->sendActions(kTap);
    pump();
    EXPECT_NE(nav->topViewController(), screen);

    // Close from two pages deep.
    screen = open({.url = notice(0)});
    ASSERT_TRUE(loaded(*screen));
    screen->webView()->tapAt(kFirstLink);
    // Once the page can go back, the back button would only step to the first notice, so leaving
    // now shows that close ignores the history.
    ASSERT_TRUE(waitFor([&] { return screen->webView()->canGoBack(); }));
    screen->closebutton()->sendActions(kTap);
    pump();
    EXPECT_NE(nav->topViewController(), screen);
}

TEST_F(ContentPageTest, TheActivityCountAndTheBoxFollowEachLoad)
{
    holdPages();
    const int before = activityCount();

    // Finished, with and without the box.
    for (bool box : {true, false}) {
        // The activity count rises by one with or without the box; the flag decides only whether
        // the box appears.
        SCOPED_TRACE(box);
        heldAnswers.clear();
        auto screen = open({.url = "http://h/a", .loading = box});
        EXPECT_EQ(boxShown(), box);
        EXPECT_EQ(activityCount(), before + 1);
        ASSERT_EQ(heldAnswers.size(), 1u);
        heldAnswers[0]("<html><body><p>正文</p></body></html>");
        pump();
        EXPECT_FALSE(boxShown());
        EXPECT_EQ(activityCount(), before);
        EXPECT_FALSE(visible(screen->messageLabel()));
        nav->popViewController(false);
        pump();
        // Popping a page that has already finished must not lower the count a second time.
        EXPECT_EQ(activityCount(), before);
    }

    // Failed: the box goes, the count is where it was, the page area says so.
    heldAnswers.clear();
    auto failed = open({.url = "http://h/a"});
    ASSERT_EQ(heldAnswers.size(), 1u);
    heldAnswers[0](std::nullopt);
    pump();
    EXPECT_FALSE(boxShown());
    EXPECT_EQ(activityCount(), before);
    EXPECT_TRUE(visible(failed->messageLabel()));
    EXPECT_EQ(failed->messageLabel()->text(), "页面加载失败");
    nav->popViewController(false);
    pump();
    EXPECT_EQ(activityCount(), before);

    // Left mid-load: stopped, lowered once, and a late answer changes nothing.
    heldAnswers.clear();
    auto left = open({.url = "http://h/a"});
    EXPECT_EQ(activityCount(), before + 1);
    // The pop itself ends the load and lowers the count. `left` still holds the screen, so its web
    // view can be asked afterwards, and the stored answer can still be called: were it counted
    // again, the total would fall to one below `before`.
    nav->popViewController(false);
    pump();
    EXPECT_FALSE(left->webView()->isLoading());
    EXPECT_FALSE(boxShown());
    EXPECT_EQ(activityCount(), before);
    ASSERT_EQ(heldAnswers.size(), 1u);
    heldAnswers[0]("<html><body><p>迟到</p></body></html>");
    pump();
    EXPECT_EQ(activityCount(), before);
}

TEST_F(ContentPageTest, OnlyHttpAddressesLoad)
{
    holdPages();
    signIn("20001");
    EXPECT_EQ(ZTConfig::contentAddress("//evil.example/x"), std::nullopt);
    // The member is signed in, so the empty address also shows that validity is settled before the
    // id is joined: it must not turn into a bare query. The request list is never cleared here
    // because no case may add to it.
    for (const std::string url : {"javascript:alert(1)", "file:///etc/passwd", ""}) {
        SCOPED_TRACE(url);
        auto screen = open({.url = url});
        pump();
        EXPECT_TRUE(pageRequests.empty());
        EXPECT_FALSE(boxShown());
        EXPECT_EQ(activityCount(), 0);
        EXPECT_TRUE(visible(screen->messageLabel()));
        EXPECT_EQ(screen->messageLabel()->text(), "页面地址无效");
        nav->popViewController(false);
        pump();
    }
}

TEST_F(ContentPageTest, RegisteredAsTheConceptScene)
{
    registerContentWebScreen();
    // The cast fails for a null result as well as for a screen of another type, so the identifier
    // must lead to this very class.
    auto screen = Storyboards::instantiate(Storyboards::kConcept, "ZTWebViewController");
    EXPECT_TRUE(std::dynamic_pointer_cast<ZTWebViewController>(screen));
}

TEST_F(ContentPageTest, TheNoticePageRenders)
{
    signIn("20001");
    auto screen = open({.url = notice(0)});
    // The load is awaited so that the picture holds the notice and not the loading box.
    ASSERT_TRUE(loaded(*screen));
    pgtest::snapshotScreen(home(), "content-notice-page.png");
}

} // namespace
