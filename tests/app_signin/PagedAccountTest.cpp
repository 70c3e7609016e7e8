// The paged account screen: the one shared container with its sign-in and
// sign-up pages, against the sandbox.
#include "app/account/ZTAccountPages.h"
#include "app/account/ZTAccountViewController.h"
#include "app/service/client/ZTAccountClient.h"
#include "app/shell/CodeScreens.h"
#include "platform/kit/KeyboardManager.h"
#include "platform/render/Renderer.h"
#include "platform/ui/Button.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "platform/ui/testing/EventDriver.h"
#include "tests/app_signin/SignInTestSupport.h"
#include "tests/support/Pictures.h"

#include <algorithm>

namespace {

using namespace signintest;
using sandbox::Service;

// Fixture for the account container. Each test calls open(), drives the pages through their
// controls or the container's methods, lets time run with advance(), pump() or settle(), and then
// reads back views, toasts, saved credentials and the requests the sandbox recorded.
class PagedAccountTest : public SignInTest {
protected:
    void SetUp() override
    {
        SignInTest::SetUp();
        // The container is shared: CodeScreens::make() hands out the same instance again. Without
        // this reset a test could start with the page, texts and countdown an earlier one left.
        ZTAccountViewController::resetForTesting();
    }
    void TearDown() override
    {
        // The fixture's own reference goes first, so that it no longer keeps the old container
        // alive when the shared one is reset.
        container.reset();
        ZTAccountViewController::resetForTesting();
        // The manager is one object for the whole process, and both the container and the first
        // test change its enabled state, so it is put back for the next test.
        kit::KeyboardManager::shared().reset();
        SignInTest::TearDown();
    }
    // Launches signed out and opens the container over the sign-in screen.
    void open()
    {
        launch();
        auto screen = CodeScreens::make(ZTAccountViewController::kClassName);
        // The factory returns a general screen pointer. The cast gives null if another class
        // answers to this name, and the assertion then stops open() before the push.
        container = std::dynamic_pointer_cast<ZTAccountViewController>(screen);
        ASSERT_TRUE(container);
        stack()->pushViewController(container, false);
        // Time is counted in seconds here: in the countdown test advance(3) takes the title from
        // "60S" to "57S".
        advance(1);
    }
    std::shared_ptr<LoginViewController> login() { return container->loginViewController(); }
    std::shared_ptr<SignInViewController> sign() { return container->signInViewController(); }
    bool windowShows(std::string_view text) const
    {
        // The whole text has to match, not a part of it, and other toasts may be showing as well.
        // Tests that allow no other toast compare the full list instead.
        const auto texts = hudTexts(lastWindow());
        return std::find(texts.begin(), texts.end(), text) != texts.end();
    }
    std::size_t smsRequests() const
    {
        // Counts what has arrived at the sandbox, not what the client has started, so callers wait
        // for the number before they rely on it.
        return server->requests(Service::Account, ZTAccountClient::kRegisterSMSPath).size();
    }
    // A button without a title and one with an empty title both read as "".
    std::string codeTitle() { return sign()->buttonCaptcha()->currentTitle().value_or(""); }

    // Set by open() and null until then. login() and sign() dereference it unchecked, so open()
    // has to come first.
    std::shared_ptr<ZTAccountViewController> container;
};

TEST_F(PagedAccountTest, OneContainerHoldsBothPagesAndTurnsTheKeyboardManagerOffWhileShown)
{
    // Saved before the container exists, so that the texts checked further down can only have come
    // from the store.
    ZTSavedCredentials::save(kMember, kMemberPassword);
    kit::KeyboardManager::shared().setEnable(false);
    launch();
    // Switched on right before open(), so the "off" read afterwards is a change made while
    // opening, and the "on" at the end is one made by leaving.
    kit::KeyboardManager::shared().setEnable(true);
    open();
    EXPECT_EQ(CodeScreens::make(ZTAccountViewController::kClassName), container);
    EXPECT_EQ(container, ZTAccountViewController::shareViewController());
    EXPECT_EQ(stackNames(), (std::vector<std::string>{"RootViewController", "ZTAccountViewController"}));
    EXPECT_FALSE(kit::KeyboardManager::shared().enable());
    EXPECT_EQ(ui::Application::shared().statusBarStyle(), ui::StatusBarStyle::LightContent);

    // The pages lie side by side, each one screen wide: sign-in at 0, sign-up at W. The horizontal
    // offset therefore tells which page is showing, 0 or W.
    const double W = ui::Screen::main().bounds().width();
    auto scroll = container->scrollView();
    EXPECT_EQ(scroll->contentSize().width, 2 * W);
    EXPECT_TRUE(scroll->isPagingEnabled());
    EXPECT_FALSE(scroll->bounces());
    EXPECT_EQ(login()->view()->frame().x(), 0);
    EXPECT_EQ(sign()->view()->frame().x(), W);
    EXPECT_EQ(login()->parentViewController().get(), container.get());
    EXPECT_EQ(container->backButton()->frame(), (ui::Rect{0, 20, 64, 44}));
    // The chevron reads on the dark picture beside it, as "返回" and the status bar do.
    const ui::Color ground = render::renderScreen(1).pixel(2, 40);
    // Pixel (2, 40) falls inside the button's frame, which spans x 0 to 64 and y 20 to 64, close
    // to its left edge. The image must reach a ratio of 3 and the title 4.5, the minimums WCAG AA
    // gives for graphics and for normal text.
    for (auto state : {ui::ControlState::Normal, ui::ControlState::Highlighted})
        EXPECT_GE(pgtest::contrast(pgtest::ink(container->backButton()->image(state)), ground), 3);
    EXPECT_GE(pgtest::contrast(container->backButton()->currentTitleColor(), ground), 4.5);

    // The sign-in page shows the saved credentials; the password stays hidden.
    EXPECT_EQ(login()->accountTxtField()->text(), kMember);
    EXPECT_EQ(login()->passwordTxtField()->text(), kMemberPassword);
    EXPECT_TRUE(login()->passwordTxtField()->isSecureTextEntry());
    EXPECT_EQ(login()->titleLabel()->text(), "LOG IN 登入墨维");
    EXPECT_EQ(sign()->captchaTxtField()->rightView()->frame().size, (ui::Size{70, 30}));
    // The button takes the full width of the right view and sits at its lower edge: 5 + 25 = 30.
    EXPECT_EQ(sign()->buttonCaptcha()->frame(), (ui::Rect{0, 5, 70, 25}));

    // "返回" closes the keyboards and leaves; the manager is on again.
    ASSERT_TRUE(ui::testing::EventDriver::tap(login()->accountTxtField()));
    container->backButton()->sendActions(ui::ControlEvent::TouchUpInside);
    advance(1);
    // This means something only because the tap above gave the field the focus first.
    EXPECT_FALSE(login()->accountTxtField()->isFirstResponder());
    EXPECT_EQ(stackNames(), std::vector<std::string>{"RootViewController"});
    EXPECT_TRUE(kit::KeyboardManager::shared().enable());
}

TEST_F(PagedAccountTest, PageChangesHideTheKeyboardAndADragClosesItOnce)
{
    open();
    // Listening starts after open(), so notifications from the opening are not counted and the two
    // entries expected below belong to goSign() and goLogin().
    NotificationLog log({std::string(ZTAccountViewController::kHiddenKeyboardNotification)});
    const double W = ui::Screen::main().bounds().width();
    container->goSign();
    advance(1);
    EXPECT_EQ(container->scrollView()->contentOffset().x, W);
    // The phone saved by a registration is offered on the way back.
    ZTSavedCredentials::setUserName("13900139001");
    // The number was written to the store and not to the field, so finding it in the field shows
    // that the page reads the saved name again on the way back.
    container->goLogin();
    advance(1);
    EXPECT_EQ(container->scrollView()->contentOffset().x, 0);
    EXPECT_EQ(login()->accountTxtField()->text(), "13900139001");
    EXPECT_EQ(log.entries.size(), 2u);

    // A drag to the other page closes the keyboard.
    auto field = login()->accountTxtField();
    ASSERT_TRUE(ui::testing::EventDriver::tap(field));
    // Swiping left brings in the page on the right, which takes the offset from 0 to W.
    ui::testing::EventDriver::swipe(container->scrollView(), ui::SwipeDirection::Left);
    advance(1);
    EXPECT_FALSE(field->isFirstResponder());
    EXPECT_EQ(container->scrollView()->contentOffset().x, W);

    // After the deceleration the next movement closes it, the ones after do not.
    auto phone = sign()->accountTxtField();
    ASSERT_TRUE(ui::testing::EventDriver::tap(phone));
    // An offset set by code counts as movement too. The swipe above has come to rest, so this
    // first step, from W to W - 10, closes the keyboard.
    container->scrollView()->setContentOffset({W - 10, 0});
    EXPECT_FALSE(phone->isFirstResponder());
    // Focused again, or the last check could not tell "left open" from "closed before". No drag
    // ends in between, so the step to W - 20 leaves the keyboard alone.
    ASSERT_TRUE(ui::testing::EventDriver::tap(phone));
    container->scrollView()->setContentOffset({W - 20, 0});
    EXPECT_TRUE(phone->isFirstResponder()) << "closed once per drag";
}

TEST_F(PagedAccountTest, TheSignInPageChecksSignsInAndLeavesByTheNickname)
{
    open();
    // Emptied by hand because the page fills itself from the saved credentials.
    login()->accountTxtField()->setText("");
    login()->passwordTxtField()->setText("");
    login()->goButton()->sendActions(ui::ControlEvent::TouchUpInside);
    pump();
    EXPECT_TRUE(windowShows("请输入用户名！"));
    // The missing name is caught on the phone, before a request goes out.
    EXPECT_EQ(signInRequests(), 0u);

    // A member without a community nickname goes on to choose one.
    login()->accountTxtField()->setText(kMemberWithoutNick);
    login()->passwordTxtField()->setText(kMemberWithoutNickPassword);
    login()->goButton()->sendActions(ui::ControlEvent::TouchUpInside);
    // Three screens: the root, the container and the nickname screen. The container stays
    // underneath, which is why its password field can still be read below.
    settle([&] { return stackNames().size() == 3; });
    EXPECT_EQ(stackNames().back(), "ZTNickChangeViewController");
    EXPECT_EQ(login()->passwordTxtField()->text(), "");
    EXPECT_EQ(ZTSavedCredentials::userName(), kMemberWithoutNick);
}

TEST_F(PagedAccountTest, AMemberWithANicknameClosesTheContainer)
{
    open();
    NotificationLog log({"LoginStatusChanged"});
    login()->accountTxtField()->setText(kMember);
    login()->passwordTxtField()->setText(kMemberPassword);
    // The return key goes to the focused field, so the password field needs the focus first.
    // Return there signs in just as the button does.
    ASSERT_TRUE(ui::testing::EventDriver::tap(login()->passwordTxtField()));
    ASSERT_TRUE(ui::testing::EventDriver::pressReturn());
    settle([&] { return stackNames().size() == 1; });
    EXPECT_EQ(stackNames(), std::vector<std::string>{"RootViewController"});
    // Comparing the full list also proves that the notification is posted once.
    EXPECT_EQ(log.entries, std::vector<std::string>{"LoginStatusChanged"});
    EXPECT_EQ(ZTSavedCredentials::password(), kMemberPassword);
}

TEST_F(PagedAccountTest, TheCodeRequestTestsOnlyTheFirstDigitAndLength)
{
    open();
    // Held, so that a quick answer cannot end the count before it is looked at.
    server->route(Service::Account, "POST", std::string(ZTAccountClient::kRegisterSMSPath),
                  [](const sandbox::RecordedRequest&, sandbox::Sandbox&) {
                      auto reply = sandbox::Reply::jsonAsHTML(sandbox::accountEnvelope("200", "发送成功", {}));
                      reply.hold = true;
                      return reply;
                  });
    // Eleven characters beginning with 1, which is enough for a code request although the last one
    // is a letter. The same text is refused by the registration further down.
    sign()->accountTxtField()->setText("1234567890a");
    sign()->buttonCaptcha()->sendActions(ui::ControlEvent::TouchUpInside);
    pump();
    // Counting look at once.
    EXPECT_EQ(codeTitle(), "60S");
    EXPECT_FALSE(sign()->buttonCaptcha()->isUserInteractionEnabled());
    EXPECT_EQ(sign()->buttonCaptcha()->layer().cornerRadius, 15);
    EXPECT_EQ(sign()->buttonCaptcha()->layer().borderWidth, 1);
    // The request must have reached the sandbox before there is a held reply to let go.
    ASSERT_TRUE(waitFor([&] { return smsRequests() == 1; }));
    server->releaseHeldReplies();

    // Registration uses the mobile-number test.
    sign()->passwordTxtField()->setText("Plum2016");
    sign()->captchaTxtField()->setText(pgtest::sample::kSMSCode);
    sign()->goButton()->sendActions(ui::ControlEvent::TouchUpInside);
    pump();
    EXPECT_TRUE(windowShows("请输入正确的手机号码!"));

    // Ten digits, eleven beginning with 2, twelve digits, and twelve characters of which one is
    // full-width.
    for (const char* refused : {"1390013900", "23900139001", "139001390012", "13900１390012"})
        EXPECT_FALSE(SignInViewController::isLegitimatePhoneNumber(refused)) << refused;
    // Characters are counted, not bytes: a full-width digit is one of the eleven.
    EXPECT_TRUE(SignInViewController::isLegitimatePhoneNumber("13900１39001"));
}

TEST_F(PagedAccountTest, CodeRequestStatusesShowTheirTextsAndStopTheCount)
{
    open();
    struct Case {
        sandbox::Reply reply;
        std::string shown;
    };
    // For a status the client knows, its own text wins: 311 arrives with "手机号已注册" but shows
    // "用户已存在". An unknown status with an empty message ends in the same text as 107.
    const std::vector<Case> cases = {
        {sandbox::Reply::jsonAsHTML(sandbox::accountEnvelope("311", "手机号已注册", {})), "用户已存在"},
        {sandbox::Reply::jsonAsHTML(sandbox::accountEnvelope("107", "短信通道故障", {})), "验证码发送失败"},
        // A status the map does not know: the service's own words, else the form's failure.
        {sandbox::Reply::jsonAsHTML(sandbox::accountEnvelope("999", "通道繁忙", {})), "通道繁忙"},
        {sandbox::Reply::jsonAsHTML(sandbox::accountEnvelope("999", "", {})), "验证码发送失败"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shown);
        // One container serves all four cases, so each pass starts from the button state the
        // previous one left.
        answer(Service::Account, "POST", std::string(ZTAccountClient::kRegisterSMSPath), c.reply);
        sign()->accountTxtField()->setText("13900139001");
        sign()->buttonCaptcha()->sendActions(ui::ControlEvent::TouchUpInside);
        // Waits for the network to fall quiet and not for the expected text, so a wrong toast
        // shows up in the comparison below with both texts.
        settle([&] { return net::runningTaskCount() == 0; });
        EXPECT_EQ(hudTexts(lastWindow()), (std::vector<std::string>{c.shown}));
        EXPECT_TRUE(sign()->buttonCaptcha()->isUserInteractionEnabled()) << "stopped early";
        // Lets the toast disappear, since the next pass expects its own as the only one.
        advance(3);
    }
}

TEST_F(PagedAccountTest, ASentCodeLeavesTheCountdownRunningAndItsEndShowsTheImage)
{
    open();
    // The reply waits until the test lets it go.
    server->route(Service::Account, "POST", std::string(ZTAccountClient::kRegisterSMSPath),
                  [](const sandbox::RecordedRequest&, sandbox::Sandbox&) {
                      auto reply = sandbox::Reply::jsonAsHTML(sandbox::accountEnvelope("200", "发送成功", {}));
                      reply.hold = true;
                      return reply;
                  });
    sign()->accountTxtField()->setText("13900139001");
    sign()->buttonCaptcha()->sendActions(ui::ControlEvent::TouchUpInside);
    pump();
    advance(3);
    EXPECT_EQ(codeTitle(), "57S");
    ASSERT_TRUE(waitFor([&] { return smsRequests() == 1; }));
    server->releaseHeldReplies();
    settle([&] { return windowShows("验证码已发送请注意查收"); });
    // One more second has been counted by the time the toast is up, so 57 has become 56. A count
    // begun again would be back near 60.
    EXPECT_EQ(codeTitle(), "56S") << "not started over by the answer";
    // 3 + 1 + 56 = 60 seconds, the whole count. The title, the border and the rounded corners of
    // the counting look are then gone.
    advance(56);
    EXPECT_EQ(codeTitle(), "");
    EXPECT_TRUE(sign()->buttonCaptcha()->isUserInteractionEnabled());
    EXPECT_EQ(sign()->buttonCaptcha()->layer().borderWidth, 0);
    EXPECT_EQ(sign()->buttonCaptcha()->layer().cornerRadius, 0);

}

// The same fixture on a screen of 320 by 568 points. The size is set before open(), so the pages
// are laid out for it.
class SmallPagedAccountTest : public PagedAccountTest {
protected:
    void SetUp() override
    {
        PagedAccountTest::SetUp();
        ui::Screen::main().configure({320, 568}, 2);
    }
};

TEST_F(SmallPagedAccountTest, LowFieldsLiftThePageAndThePasswordLeavesItUp)
{
    open();
    container->goSign();
    advance(1);
    auto page = sign()->view();
    const auto code = sign()->captchaTxtField();
    // The shift is zero or negative, and the page goes 30 points further: a shift of -40 would put
    // its top at -70.
    const double d = ZTAccountPage::shiftFor(page->frame().height(), code->frame());
    ASSERT_LE(d, 0);
    // The send-code button fills most of the narrow field.
    ASSERT_TRUE(code->becomeFirstResponder());
    advance(1);
    EXPECT_DOUBLE_EQ(page->frame().y(), d - 30);

    const auto password = sign()->passwordTxtField();
    password->becomeFirstResponder();
    advance(1);
    // Hiding the keyboard from the password field does not bring the page down. It takes the code
    // field, focused and then resigned, to return it to 0.
    sign()->hideKeyboard();
    advance(1);
    EXPECT_LT(page->frame().y(), 0) << "the password field leaves the page up";
    code->becomeFirstResponder();
    advance(1);
    code->resignFirstResponder();
    advance(1);
    EXPECT_EQ(page->frame().y(), 0);
}

TEST_F(PagedAccountTest, BothPagesRenderOnSmallAndLargePhones)
{
    std::filesystem::path dir = home();
    // Pictures normally go to the test's home directory. The environment variable sends them to a
    // directory of the caller's choice.
    if (const char* keep = std::getenv("PLUMGROVE_SNAPSHOT_DIR"))
        dir = keep;
    for (const auto& [size, scale] : {std::pair{ui::Size{320, 568}, 2.0}, std::pair{ui::Size{414, 736}, 3.0}}) {
        SCOPED_TRACE(size.width);
        // The second size needs a new application and a new container, because the shared one
        // would keep the layout of the first. The screen is configured after the resets and before
        // open() builds the pages.
        restart();
        container.reset();
        ZTAccountViewController::resetForTesting();
        ui::Screen::main().configure(size, scale);
        open();
        // Vertical gaps scale with the width against 414: 40 * 320 / 414 is about 30.9 on the
        // small phone and 40 on the large one. The side margins of 16 and 18 stay fixed.
        const double s = size.width / 414;
        EXPECT_NEAR(login()->goButton()->frame().maxX(), size.width - 16, 1e-9);
        EXPECT_NEAR(login()->titleLabel()->frame().y(), login()->dutyLabel()->frame().maxY() + 40 * s, 1e-9);
        // Each title within its page, its right margin as wide as its left one.
        for (const auto& title : {login()->titleLabel(), sign()->titleLabel()}) {
            SCOPED_TRACE(title->text());
            EXPECT_EQ(title->frame().x(), 18);
            EXPECT_LE(title->frame().maxX(), size.width - 18 + 1e-6);
        }
        // "in" comes first because the container opens on the sign-in page. Two sizes and two
        // pages give four files, such as "paged-sign-in-320.png".
        for (const char* name : {"in", "up"}) {
            if (std::string_view(name) == "up") {
                container->goSign();
                advance(1);
            }
            const auto path = dir / ("paged-sign-" + std::string(name) + "-" +
                                     std::to_string(static_cast<int>(size.width)) + ".png");
            std::string error;
            ASSERT_TRUE(render::snapshotScreen(path, &error)) << error;
            // Catches an empty or cut-off file. The picture itself is not compared with another
            // one.
            EXPECT_GT(std::filesystem::file_size(path), 1000u);
        }
    }
}

} // namespace
