// The sign-up form against the sandbox: its checks, the code request and its
// countdown, registration, the automatic sign-in and where it leads.
#include "app/account/ZTAccountForm.h"
#include "app/account/ZTNewSignViewController.h"
#include "app/account/ZTNickChangeViewController.h"
#include "app/service/client/ZTAccountClient.h"
#include "platform/foundation/Log.h"
#include "platform/render/Renderer.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "platform/ui/testing/EventDriver.h"
#include "tests/app_signin/SignInTestSupport.h"
#include "tests/support/LogCapture.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

using namespace signintest;
using sandbox::Service;

// Follows a new member from the sign-up form to the first screen after it. The fixture opens the
// form with the sign-in screen's button, and registerWithCode() carries a phone through the code
// request and the registration, stopping before the automatic sign-in starts. Tests then move the
// clock themselves to see the delay, the countdown and the screen that follows. Several tests
// replace a sandbox route to hold or change an answer. Others drop the fixture's pointer to prove
// that a popped screen is released.
constexpr const char* kNewPhone = "13900139001";
// Eight characters without a space, so the form's password check passes.
constexpr const char* kNewPassword = "Plum2016";
constexpr const char* kCode = pgtest::sample::kSMSCode;

class SignUpTest : public SignInTest {
protected:
    // The assertion is fatal, so no test body runs with a null screen when the form did not open.
    void SetUp() override
    {
        SignInTest::SetUp();
        launch();
        loginScreen()->registerButton()->sendActions(ui::ControlEvent::TouchUpInside);
        advance(1);
        screen = std::dynamic_pointer_cast<ZTNewSignViewController>(stack()->topViewController());
        ASSERT_TRUE(screen);
    }
    // Lets go of the controller before the base class drops the delegate and resets the rest, so
    // the fixture does not keep a screen beyond its application.
    void TearDown() override
    {
        screen.reset();
        SignInTest::TearDown();
    }

    void fillForm(const std::string& phone, const std::string& password, const std::string& code)
    {
        screen->accountTxtField()->setText(phone);
        screen->passwordTxtField()->setText(password);
        screen->captchaTxtField()->setText(code);
    }
    std::string codeButton() const { return screen->captchaButton()->currentTitle().value_or(""); }
    // Title and touch are tested together because a running countdown changes both.
    bool codeButtonIdle() const
    {
        return codeButton() == "发送验证码" && screen->captchaButton()->isUserInteractionEnabled();
    }
    std::vector<std::string> windowTexts() const { return hudTexts(lastWindow()); }
    // Looks for the text among all visible heads-ups, as another may still be fading.
    bool windowShows(std::string_view text) const
    {
        const auto texts = windowTexts();
        return std::find(texts.begin(), texts.end(), text) != texts.end();
    }
    // Runs the loop but waits for no particular answer; a caller that needs one settles on its
    // text.
    void tapSendCode()
    {
        screen->captchaButton()->sendActions(ui::ControlEvent::TouchUpInside);
        pump();
    }
    std::size_t smsRequests() const { return server->requests(Service::Account, ZTAccountClient::kRegisterSMSPath).size(); }
    std::size_t registrations() const { return server->requests(Service::Account, ZTAccountClient::kRegisterPath).size(); }

    // A code for the phone, then the form filled and confirmed.
    void registerWithCode(const std::string& phone)
    {
        screen->accountTxtField()->setText(phone);
        tapSendCode();
        settle([&] { return windowShows("验证码已发送请注意查收"); });
        // Lets the "sent" heads-up go. With the second inside settle(), about four seconds of the
        // 60-second countdown have now passed, and it keeps running behind the registration.
        advance(3);
        fillForm(phone, kNewPassword, kCode);
        screen->confirmButton()->sendActions(ui::ControlEvent::TouchUpInside);
        // Uses waitFor() and not settle(): the extra second in settle() would run through the
        // delay before the automatic sign-in, which the callers want to time themselves.
        waitFor([&] { return !hudTexts(screen->view()).empty(); });
    }
    // The sandbox's member with the phone gets a community nickname.
    void giveNickname(const std::string& phone)
    {
        // Works only after the registration, since the member has to exist in the sandbox. A phone
        // that matches nobody changes nothing and reports nothing. The nickname and its flag are
        // set together, so that the two agree.
        server->withState([&](sandbox::Json& state) {
            for (auto& member : state["account_area"]["members"])
                if (member.value("phone", "") == phone) {
                    member["community"]["nick"] = "梅影";
                    member["community"]["is_setnick"] = 1;
                }
        });
    }

    // A strong reference: a test that expects the controller to be released has to reset it first.
    std::shared_ptr<ZTNewSignViewController> screen;
};

TEST_F(SignUpTest, TheFormOpensFromTheSignInScreenAndItsBarButtonReturns)
{
    EXPECT_EQ(stackNames(), (std::vector<std::string>{"RootViewController", "ZTNewSignViewController"}));
    EXPECT_EQ(screen->titleLabel()->text(), "注册");
    EXPECT_FALSE(screen->navigationbar()->isHidden());
    EXPECT_TRUE(screen->lineView()->isHidden());
    EXPECT_TRUE(codeButtonIdle());
    EXPECT_EQ(screen->captchaTxtField()->rightView(), screen->captchaButton());
    // Kept out of logs as a password is.
    EXPECT_EQ(screen->captchaTxtField()->textContentType(), ui::TextContentType::OneTimeCode);
    EXPECT_EQ(ui::Application::shared().statusBarStyle(), ui::StatusBarStyle::Default);

    std::weak_ptr<ZTNewSignViewController> weak = screen;
    screen->loginItemButton()->sendActions(ui::ControlEvent::TouchUpInside);
    // Without this the fixture would own the controller, and the weak pointer could not expire.
    screen.reset();
    advance(1);
    EXPECT_EQ(stackNames(), std::vector<std::string>{"RootViewController"});
    EXPECT_TRUE(weak.expired());
}

// The form's ground starts right under the white bar: no line of grey between
// them, neither the screen's own line nor the bar's hairline.
TEST_F(SignUpTest, NoLineSeparatesTheBarFromTheForm)
{
    // Reads the rendered pixels, because a hairline drawn by the bar need not appear in any frame
    // the test could query.
    const ui::Image shot = render::renderScreen();
    const double scale = shot.scale();
    const ui::Color ground = ZTAccountForm::kViewBackground;
    // Left of the title and right of it, clear of the bar's buttons.
    for (const double x : {100.0, 260.0})
        for (int y = static_cast<int>(60 * scale); y < static_cast<int>(68 * scale); ++y) {
            // Walks device pixel rows from 60 to 68 points, around the bar's lower edge at 64. At
            // a scale of 2 these are rows 120 to 135, so a line one pixel high cannot fall between
            // two samples.
            const ui::Color c = shot.pixel(static_cast<int>(x * scale), y);
            // Allows each channel to be one step of 255 off, for rounding; a visible grey differs
            // by more.
            auto near = [&](const ui::Color& want) {
                return std::max({std::abs(c.r - want.r), std::abs(c.g - want.g), std::abs(c.b - want.b)}) < 1.5 / 255;
            };
            EXPECT_TRUE(near(ui::Color::white()) || near(ground))
                << "at " << x << " pt, pixel row " << y << ": " << c.r * 255 << ", " << c.g * 255 << ", " << c.b * 255;
        }
}

TEST_F(SignUpTest, TheLayoutFollowsTheScreensShorterSide)
{
    // Offsets scale with the width against 414 points: 375 / 414 is about 0.906, so the margin of
    // 20 becomes 18.12 and the gap of 45 becomes 40.76. The phone field then starts at 64 + 40.76
    // = 104.76 and is 338.77 wide.
    const double s = 375.0 / 414;
    const double m = 20 * s;
    const auto phone = screen->accountTxtField()->frame();
    EXPECT_DOUBLE_EQ(phone.x(), m);
    EXPECT_DOUBLE_EQ(phone.y(), 64 + 45 * s);
    EXPECT_DOUBLE_EQ(phone.width(), 375 - 2 * m);
    // Heights do not scale; only margins and gaps do.
    EXPECT_DOUBLE_EQ(phone.height(), 43);
    // Each row hangs on the lower edge of the one above, so a changed height moves all that
    // follow. The password field comes to 188.52, the code field to 272.28 and the confirm button
    // to 356.04.
    EXPECT_DOUBLE_EQ(screen->passwordTxtField()->frame().y(), phone.maxY() + 45 * s);
    EXPECT_DOUBLE_EQ(screen->captchaTxtField()->frame().y(), screen->passwordTxtField()->frame().maxY() + 45 * s);
    EXPECT_DOUBLE_EQ(screen->confirmButton()->frame().y(), screen->captchaTxtField()->frame().maxY() + 45 * s);
    EXPECT_EQ(screen->captchaButton()->frame().size, (ui::Size{100, 43}));
    const auto statement = screen->statementButton()->frame();
    // Fixed at 80 by 30 and aligned to the right margin, so its right edge is at 375 - 18.12 =
    // 356.88.
    EXPECT_EQ(statement, (ui::Rect{375 - m - 80, screen->confirmButton()->frame().maxY() + 10, 80, 30}));
}

// What is typed into the three fields and the one text expected for it.
struct FormCase {
    std::string phone;
    std::string password;
    std::string code;
    std::string text;
};

TEST_F(SignUpTest, TheFirstFailedCheckShowsItsTextAndNothingIsSent)
{
    // The rows fix the order: phone empty, phone form, space in password, password length, code
    // length. "Plum 2016" with a short code reports the space, and a single blank reports the
    // space and not its length. The lengths sit just outside the limits: 5 and 17 for the
    // password, 5 and 7 for the code.
    const std::vector<FormCase> cases = {
        {"", "", "", "手机号不能为空!"},
        {"", "Plum2016", "246810", "手机号不能为空!"},
        {"1390013900", "Plum2016", "246810", "请输入正确的手机号码!"},
        {"12900139000", "", "", "请输入正确的手机号码!"},
        {"13900139000", "Plum 2016", "2468", "密码中不能包含空格"},
        {"13900139000", " ", "246810", "密码中不能包含空格"},
        {"13900139000", "Plum2", "246810", "密码必须为6~16位字符!"},
        {"13900139000", "Plum2016Plum2016P", "246810", "密码必须为6~16位字符!"},
        {"13900139000", "梅园梅园梅园梅园梅园梅园梅园梅园梅", "246810", "密码必须为6~16位字符!"},
        {"13900139000", "Plum2016", "24681", "验证码必须为6位"},
        {"13900139000", "Plum2016", "2468100", "验证码必须为6位"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.phone + " / " + c.password + " / " + c.code);
        fillForm(c.phone, c.password, c.code);
        screen->confirmButton()->sendActions(ui::ControlEvent::TouchUpInside);
        EXPECT_EQ(windowTexts(), std::vector<std::string>{c.text});
        advance(3);
        EXPECT_TRUE(windowTexts().empty());
        // The static check must agree with what the button showed, so both paths use the same
        // rules.
        EXPECT_EQ(ZTNewSignViewController::firstFailedCheck(c.phone, c.password, c.code), c.text);
    }
    // Length counts characters, not bytes: these six take 18 bytes in UTF-8, which would be over
    // the limit of 16.
    EXPECT_EQ(ZTNewSignViewController::firstFailedCheck("13900139000", "梅园梅园梅园", "246810"), std::nullopt);

    // The code field's return key confirms too, and closes the keyboard.
    fillForm("13900139000", "Plum2016", "24681");
    ASSERT_TRUE(screen->captchaTxtField()->becomeFirstResponder());
    // Phone and password are good here, so the text shown can only come from the five-digit code.
    screen->captchaTxtField()->pressReturn();
    EXPECT_FALSE(screen->captchaTxtField()->isFirstResponder());
    EXPECT_EQ(windowTexts(), std::vector<std::string>{"验证码必须为6位"});
    advance(3);

    // A code is asked for only for a mobile number, and then no countdown starts.
    for (const auto& [phone, text] : {std::pair{"", "手机号不能为空!"}, std::pair{"1234567890a", "请输入正确的手机号码!"}}) {
        // The second number has the right length, eleven, but ends in a letter, so counting
        // characters alone would let it through.
        screen->accountTxtField()->setText(phone);
        tapSendCode();
        EXPECT_EQ(windowTexts(), std::vector<std::string>{text});
        // The number is checked before the countdown starts; otherwise the member would be locked
        // out of the button for a request that was never made.
        EXPECT_TRUE(codeButtonIdle());
        advance(3);
    }
    pump();
    EXPECT_TRUE(server->requests().empty());
}

TEST_F(SignUpTest, ACodeRequestCountsDownAndStartsOverWhenTheCodeIsSent)
{
    // The reply waits until the test lets it go.
    server->route(Service::Account, "POST", std::string(ZTAccountClient::kRegisterSMSPath),
                  [](const sandbox::RecordedRequest&, sandbox::Sandbox&) {
                      // Holding the reply separates the countdown that starts at the tap from the
                      // one that starts at the answer.
                      auto reply = sandbox::Reply::jsonAsHTML(sandbox::accountEnvelope("200", "发送成功", {}));
                      reply.hold = true;
                      return reply;
                  });
    screen->accountTxtField()->setText(kNewPhone);
    tapSendCode();
    // The count begins with the tap, so the button is already blocked while the request is under
    // way.
    EXPECT_EQ(codeButton(), "重新发送60S");
    EXPECT_FALSE(screen->captchaButton()->isUserInteractionEnabled());
    advance(5);
    EXPECT_EQ(codeButton(), "重新发送55S");

    // The request has to arrive first, so that there is a held reply to release.
    ASSERT_TRUE(waitFor([&] { return smsRequests() == 1; }));
    server->releaseHeldReplies();
    settle([&] { return windowShows("验证码已发送请注意查收"); });
    // Started over from 60 at the answer (a second later now).
    EXPECT_EQ(codeButton(), "重新发送59S");
    // From 59, 58 seconds lead to 1, and one more makes the button idle. Without the restart the
    // count would have gone on from 55 and ended earlier.
    advance(58);
    EXPECT_EQ(codeButton(), "重新发送1S");
    advance(1);
    EXPECT_TRUE(codeButtonIdle());

    // The request as received: the phone alone, no common parameters.
    auto request = server->lastRequest(Service::Account, ZTAccountClient::kRegisterSMSPath);
    // Guards both optionals, as the next line dereferences the decrypted body.
    ASSERT_TRUE(request && request->decrypted);
    EXPECT_EQ(*request->decrypted, (sandbox::Json{{"mobile", kNewPhone}}));
}

TEST_F(SignUpTest, AnAnswerOtherThanSentStopsTheCountdownWithItsText)
{
    // A phone the sandbox refuses and the text the member then reads.
    struct Case {
        std::string phone;
        std::string text;
    };
    const std::vector<Case> cases = {
        {pgtest::sample::kMemberPhone, "用户已存在"},
        {"13800000107", "验证码发送失败"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.phone);
        screen->accountTxtField()->setText(c.phone);
        tapSendCode();
        settle([&] { return windowShows(c.text); });
        // A refusal frees the button at once, so the member need not sit out the 60 seconds.
        EXPECT_TRUE(codeButtonIdle());
        EXPECT_FALSE(screen->isCountingDown());
        advance(3);
    }

    // A status the map does not know shows the server's own text.
    server->route(Service::Account, "POST", std::string(ZTAccountClient::kRegisterSMSPath),
                  [](const sandbox::RecordedRequest&, sandbox::Sandbox&) {
                      // Replaces the sandbox's own answer from here on. The phone of the last case
                      // is still in the field, so the tap below passes the number check.
                      return sandbox::Reply::jsonAsHTML(sandbox::accountEnvelope("102", "发送太频繁", {}));
                  });
    tapSendCode();
    settle([&] { return windowShows("发送太频繁"); });
    EXPECT_TRUE(codeButtonIdle());
    advance(3);

    // A transport failure: its text, the error in the debug log, the button idle.
    pgtest::LogCapture logs;
    // With the server gone there is no status to map, so the form falls back to its text for a
    // failed request.
    server->stop();
    tapSendCode();
    settle([&] { return windowShows("请求失败，请重新获取验证码"); });
    EXPECT_TRUE(codeButtonIdle());
    const auto lines = logs.lines();
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(),
                            [](const std::string& line) { return line.find("sign-up code request") != std::string::npos; }));
}

TEST_F(SignUpTest, ARegisteredMemberIsSignedInASecondLaterAndSetsANickname)
{
    // Expects exactly one entry later: the automatic sign-in must announce itself once, as a typed
    // one does.
    NotificationLog log({std::string(ZTNewLoginViewController::kLoginStatusChangedNotification)});
    registerWithCode(kNewPhone);
    EXPECT_EQ(hudTexts(screen->view()), std::vector<std::string>{"注册成功，即将登录"});
    // The phone is saved as soon as the registration succeeds, before any sign-in is tried.
    EXPECT_EQ(ZTSavedCredentials::userName(), kNewPhone);
    auto reg = server->lastRequest(Service::Account, ZTAccountClient::kRegisterPath);
    ASSERT_TRUE(reg && reg->decrypted);
    EXPECT_EQ((*reg->decrypted)["mobile"], kNewPhone);
    EXPECT_EQ((*reg->decrypted)["password"], kNewPassword);
    EXPECT_EQ((*reg->decrypted)["code"], kCode);
    EXPECT_EQ(signInRequests(), 0u);

    // Brackets the delay: nothing is sent at 0.9 seconds, and the remaining 0.1 completes the
    // second that starts the sign-in.
    advance(0.9);
    EXPECT_EQ(signInRequests(), 0u);
    advance(0.1);
    settle([&] { return stackNames().size() == 3; });
    // The nickname screen goes on top of the sign-up form, which stays in the stack beneath it.
    EXPECT_EQ(stackNames(), (std::vector<std::string>{"RootViewController", "ZTNewSignViewController",
                                                      "ZTNickChangeViewController"}));
    EXPECT_EQ(log.entries, std::vector<std::string>{"LoginStatusChanged"});
    EXPECT_EQ(User::defauleUser()->unarchiverUserInfo()->userPhone, kNewPhone);
    EXPECT_EQ(ZTSavedCredentials::userName(), kNewPhone);
    EXPECT_EQ(ZTSavedCredentials::password(), kNewPassword);
    for (const auto& field : {screen->accountTxtField(), screen->passwordTxtField(), screen->captchaTxtField()})
        EXPECT_EQ(field->text(), "");
    // The code countdown had most of its 60 seconds left, so an idle button shows that it was
    // stopped and did not simply run out.
    EXPECT_TRUE(codeButtonIdle());
    EXPECT_FALSE(screen->isCountingDown());
}

TEST_F(SignUpTest, AMemberWithANicknameReturnsToTheRoot)
{
    registerWithCode(kNewPhone);
    // Has to fall between the registration and the sign-in. registerWithCode() returns inside that
    // one-second gap, and the clock stands still until the next advance.
    giveNickname(kNewPhone);
    advance(1);
    // A member who already has a nickname skips that screen, and the sign-up form is popped as
    // well.
    settle([&] { return stackNames().size() == 1; });
    EXPECT_EQ(stackNames(), std::vector<std::string>{"RootViewController"});
    EXPECT_TRUE(gBindedUser.flag("is_setnick"));
}

TEST_F(SignUpTest, AFailedAutomaticSignInSaysWhyAndLeavesTheFormEmptyAndThePhoneSaved)
{
    // One point of failure in the automatic sign-in: the route to replace, its reply and the
    // resulting text.
    struct Case {
        const char* name;
        const char* phone;
        sandbox::Service service;
        std::string path;
        sandbox::Reply reply;
        const char* text; // what the member reads
    };
    // In this order: the refused password fails before the token is asked.
    const Case cases[] = {
        {"refused token: the chain tells nothing", "13900139001", Service::Content, "index.php?m=user&c=index&a=login",
         sandbox::Reply::jsonAsHTML(sandbox::contentEnvelope(nullptr, 500)), "登陆失败"},
        {"refused password: the chain's text stays", "13900139002", Service::Account,
         std::string(ZTAccountClient::kAuthCodePath),
         sandbox::Reply::jsonAsHTML(sandbox::accountEnvelope("301", "密码错误", {})), "密码错误或用户不存在"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        NotificationLog log({std::string(ZTNewLoginViewController::kLoginStatusChangedNotification)});
        // Routes stay replaced for the next pass. That works in this order only: a refused code in
        // the first pass would keep the second from ever reaching the token.
        server->route(c.service, "GET", c.path,
                      [reply = c.reply](const sandbox::RecordedRequest&, sandbox::Sandbox&) { return reply; });
        // The count includes earlier passes, so the wait below looks for exactly one request more.
        const auto signIns = signInRequests();
        // Every pass needs its own phone, since one registered before is refused a code.
        registerWithCode(c.phone);
        // The countdown of the code request is still running.
        EXPECT_TRUE(screen->isCountingDown());
        advance(1);
        // The emptied account field marks the end of the failure handling; the request count alone
        // would be true while the answer is still on its way.
        settle([&] { return signInRequests() == signIns + 1 && screen->accountTxtField()->text().empty(); });
        EXPECT_EQ(windowTexts(), std::vector<std::string>{c.text});
        EXPECT_EQ(stackNames().back(), "ZTNewSignViewController");
        for (const auto& field : {screen->accountTxtField(), screen->passwordTxtField(), screen->captchaTxtField()})
            EXPECT_EQ(field->text(), "");
        EXPECT_TRUE(codeButtonIdle());
        EXPECT_FALSE(screen->isCountingDown());
        // Reads the stored key directly, so the phone is seen to be saved even while no password
        // goes with it.
        EXPECT_EQ(fnd::UserDefaults::standard().string(ZTSavedCredentials::kUserNameKey), c.phone);
        // A password that has not signed in is not kept, unlike the phone, whose account does
        // exist.
        EXPECT_EQ(ZTSavedCredentials::password(), std::nullopt);
        EXPECT_TRUE(log.entries.empty());
        advance(3);
    }
}

TEST_F(SignUpTest, APoppedScreenIsReleasedDuringItsCountdownAndNothingFollows)
{
    screen->accountTxtField()->setText(kNewPhone);
    tapSendCode();
    settle([&] { return windowShows("验证码已发送请注意查收"); });
    // Without a running countdown the release below would prove little.
    ASSERT_TRUE(screen->isCountingDown());
    std::weak_ptr<ZTNewSignViewController> weak = screen;
    // The button is watched as well, because a timer that changes its title could keep it alive
    // after the screen is gone.
    std::weak_ptr<ui::Button> button = screen->captchaButton();
    screen->backAction();
    screen.reset();
    advance(1);
    EXPECT_TRUE(weak.expired());
    EXPECT_TRUE(button.expired());
    // Runs past the end of the old countdown, so a timer left behind would have fired by now.
    advance(60);
    EXPECT_EQ(stackNames(), std::vector<std::string>{"RootViewController"});
}

TEST_F(SignUpTest, ARegistrationAnsweredAfterThePopSignsNobodyIn)
{
    screen->accountTxtField()->setText(kNewPhone);
    tapSendCode();
    settle([&] { return windowShows("验证码已发送请注意查收"); });
    fillForm(kNewPhone, kNewPassword, kCode);
    // The answer is not awaited: the screen is popped while the registration is still open.
    screen->confirmButton()->sendActions(ui::ControlEvent::TouchUpInside);
    std::weak_ptr<ZTNewSignViewController> weak = screen;
    screen->backAction();
    screen.reset();
    advance(1);
    // The open request must not own the controller, or it would live until the answer.
    EXPECT_TRUE(weak.expired());
    // Waits for the registration to arrive and for its task to finish, so the answer has been
    // handled before the checks.
    settle([&] { return registrations() == 1 && net::runningTaskCount() == 0; });
    // Twice the one-second delay, so a sign-in still scheduled would have been sent.
    advance(2);
    pump();
    EXPECT_EQ(ZTSavedCredentials::userName(), kNewPhone) << "the account exists now";
    EXPECT_EQ(signInRequests(), 0u);
}

TEST_F(SignUpTest, TheDutyStatementShowsTheBundleText)
{
    const auto text = ZTNewSignViewController::statementText();
    // A floor on the size, in bytes, so that an empty or nearly empty text does not pass as equal
    // to the alert's message.
    EXPECT_GT(text.size(), 100u);
    screen->statementButton()->sendActions(ui::ControlEvent::TouchUpInside);
    auto alert = ui::AlertView::topAlert();
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->title(), "责任声明");
    EXPECT_EQ(alert->message(), text);
    EXPECT_EQ(alert->buttonTitleAtIndex(alert->cancelButtonIndex()), "取消");
    EXPECT_EQ(alert->buttonTitleAtIndex(alert->firstOtherButtonIndex()), "同意");

    // Pictures go to the test's home unless the environment names a directory to keep them in.
    std::filesystem::path dir = home();
    if (const char* keep = std::getenv("PLUMGROVE_SNAPSHOT_DIR"))
        dir = keep;
    std::string error;
    ASSERT_TRUE(render::snapshotScreen(dir / "sign-up-statement.png", &error)) << error;

    ASSERT_TRUE(alert->pressButtonWithTitle("同意"));
    advance(1);
    EXPECT_FALSE(ui::AlertView::topAlert());
    // Agreeing only closes the alert; the form stays open and nothing is submitted.
    EXPECT_EQ(stackNames().back(), "ZTNewSignViewController");
}

// The form on the smallest and the largest phone.
TEST_F(SignInTest, TheSignUpFormRendersOnSmallAndLargePhones)
{
    std::filesystem::path dir = home();
    if (const char* keep = std::getenv("PLUMGROVE_SNAPSHOT_DIR"))
        dir = keep;
    // Uses SignInTest directly, since SignUpTest launches in its set-up, before a size could be
    // chosen.
    for (const auto& [size, scale] : {std::pair{ui::Size{320, 568}, 2.0}, std::pair{ui::Size{414, 736}, 3.0}}) {
        SCOPED_TRACE(size.width);
        // Drops the shared sign-in screen of the pass before, so that the launch builds a new one
        // for the new size.
        restart();
        ui::Screen::main().configure(size, scale);
        launch();
        loginScreen()->registerButton()->sendActions(ui::ControlEvent::TouchUpInside);
        advance(1);
        auto screen = std::dynamic_pointer_cast<ZTNewSignViewController>(stack()->topViewController());
        ASSERT_TRUE(screen);
        // Gives about 15.46 points on the 320-point screen and exactly 20 on the 414-point one.
        // The comparisons allow 1e-9 because the form may multiply and divide in another order.
        const double m = 20 * size.width / 414;
        EXPECT_NEAR(screen->accountTxtField()->frame().x(), m, 1e-9);
        EXPECT_NEAR(screen->statementButton()->frame().maxX(), size.width - m, 1e-9);
        screen->accountTxtField()->setText(kNewPhone);
        // Starts the countdown, so the picture shows the button with its longer title.
        screen->captchaButton()->sendActions(ui::ControlEvent::TouchUpInside);
        pump();
        const auto path = dir / ("sign-up-" + std::to_string(static_cast<int>(size.width)) + ".png");
        std::string error;
        ASSERT_TRUE(render::snapshotScreen(path, &error)) << error;
        EXPECT_GT(std::filesystem::file_size(path), 1000u);
        // Lets the code request end before the next pass resets the network state under it.
        ASSERT_TRUE(waitFor([] { return net::runningTaskCount() == 0; }));
    }
}

} // namespace
