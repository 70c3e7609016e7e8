// The password change from the account centre and the reset by SMS code:
// the checks in their order, the statuses against the sandbox, the send
// button's countdown and the sign-out that ends both.
#include "app/account/ZTEditPasswordViewController.h"
#include "app/account/ZTForgetPasswordViewController.h"
#include "platform/kit/ProgressHUD.h"
#include "platform/ui/TextField.h"
#include "tests/app_usercenter/UserCenterTestSupport.h"

namespace {

using namespace usercentertest;
using pgtest::sample::kPasswordMember;
using pgtest::sample::kPasswordMemberPassword;
using pgtest::sample::kPasswordMemberPhone;
using pgtest::sample::kSMSCode;
using sandbox::Service;

constexpr const char* kChangePath = "V201601/profile/setPassword";
constexpr const char* kCodePath = "api/user/send_repass_sms_code";
constexpr const char* kResetPath = "api/user/repass";

// A failure of nullopt means the input passes. Otherwise it is the text of the first check that
// fails, so a row can break several rules at once and still expect just one text.
struct ChangeCase {
    std::string oldPassword, password, confirmation;
    std::optional<std::string_view> failure;
};

TEST(PasswordChecks, ChangeChecksRunInOrder)
{
    // Each row satisfies the checks before its own, which pins the order: empty old password,
    // empty new one, length, space, same as the old one, empty confirmation, mismatch. The lengths
    // tried are 5 and 17, which fail, and 6 and 16, which pass, so both ends of the range are
    // included.
    const std::vector<ChangeCase> cases = {
        {"", "", "", "请输入原密码"},
        {"old1234", "", "x", "请输入新密码"},
        {"old1234", "abcde", "abcde", "密码必须为6~16位字符!"},
        {"old1234", "abcdefghijklmnopq", "abcdefghijklmnopq", "密码必须为6~16位字符!"},
        {"old1234", "abc defg", "abc defg", "密码中不能包含空格"},
        {"old1234", "old1234", "", "新旧密码不能相同"}, // equality before the confirmation
        {"old1234", "abcdef", "", "请输入确认密码"},
        {"old1234", "abcdef", "abcdeg", "密码与确认密码不符"},
        {"old1234", "abcdef", "abcdef", std::nullopt},
        {"old1234", "abcdefghijklmnop", "abcdefghijklmnop", std::nullopt},
    };
    for (const auto& c : cases) {
        // The old password is left out of the trace, so the first row reads as a bare "/".
        SCOPED_TRACE(c.password + "/" + c.confirmation);
        EXPECT_EQ(ZTEditPasswordViewController::checkFailure(c.oldPassword, c.password, c.confirmation), c.failure);
    }
}

struct ResetCase {
    std::string phone, code, password, repeat;
    std::optional<std::string_view> failure;
};

TEST(PasswordChecks, ResetChecksRunInOrderOnTheRepetition)
{
    // The four empty fields are asked for first, from top to bottom. After that, length and space
    // are judged on the repetition alone: "abcdef" with "abcde" fails for length, while "abcde"
    // with "abcdef" gets past the length check and fails only as a mismatch.
    const std::vector<ResetCase> cases = {
        {"", "", "", "", "请输入手机号"},
        {"13800138006", "", "", "", "请输入验证码"},
        {"13800138006", "246810", "", "abcdef", "请输入新密码"},
        {"13800138006", "246810", "abcdef", "", "请确认新密码"},
        {"13800138006", "246810", "abcdef", "abcde", "密码必须为6~16位字符!"},
        {"13800138006", "246810", "abcdef", "abcdefghijklmnopq", "密码必须为6~16位字符!"},
        {"13800138006", "246810", "abcdef", "abc def", "密码中不能包含空格"},
        {"13800138006", "246810", "abcde", "abcdef", "两次输入密码不一致"}, // only the repetition's length counts
        {"13800138006", "246810", "abcdefg", "abcdef", "两次输入密码不一致"},
        {"13800138006", "246810", "abcdef", "abcdef", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.password + "/" + c.repeat);
        EXPECT_EQ(ZTForgetPasswordViewController::checkFailure(c.phone, c.code, c.password, c.repeat), c.failure);
    }
}

// Helpers that drive both screens through their own fields and buttons, so that the checks, the
// request and the reply handling all run as they would for a member. The open functions may return
// null, so each caller asserts the result before using it.
class PasswordTest : public UserCenterTest {
protected:
    // The member of these roads, signed in, on the password change screen.
    std::shared_ptr<ZTEditPasswordViewController> openChange()
    {
        // The change needs a signed-in member, and the account centre is reached from there, so
        // the sign-in has to come first.
        signIn(kPasswordMember, kPasswordMemberPassword);
        auto centre = openAccountCentre();
        if (!centre)
            return nullptr;
        // The second section's first row leads to the password change. The second that follows
        // gives the push time to finish before the top controller is read.
        centre->tableView()->tapRow({1, 0});
        advance(1);
        return topAs<ZTEditPasswordViewController>();
    }
    // Puts the same text in the new password and its confirmation, so a mismatch can't be what
    // stops the request. It returns once no request is running and the main loop has been pumped,
    // so callers can look at the result at once.
    void change(ZTEditPasswordViewController& screen, const std::string& oldPassword, const std::string& password)
    {
        screen.oldPasswordText()->setText(oldPassword);
        screen.passwordNewText()->setText(password);
        screen.suerPasswordText()->setText(password);
        screen.sureButton()->sendActions(ui::ControlEvent::TouchUpInside);
        waitFor([] { return net::runningTaskCount() == 0; });
        pump();
    }
    // The sign-in form's "忘记密码?".
    std::shared_ptr<ZTForgetPasswordViewController> openReset()
    {
        loginScreen()->forgetPwdButton()->sendActions(ui::ControlEvent::TouchUpInside);
        advance(1);
        return topAs<ZTForgetPasswordViewController>();
    }
    // Returns right after the tap, unlike change and reset, so a caller can look at the button
    // while the request is still open. A caller that needs the reply has to wait for it.
    void sendCode(ZTForgetPasswordViewController& screen, const std::string& phone)
    {
        screen.phoneTextField()->setText(phone);
        screen.senderCode()->sendActions(ui::ControlEvent::TouchUpInside);
    }
    // Leaves the phone field as it is. The caller must have filled it before, either through
    // sendCode or directly, or the check for an empty phone would stop the reset.
    void reset(ZTForgetPasswordViewController& screen, const std::string& code, const std::string& password)
    {
        screen.authCodeTextField()->setText(code);
        screen.setnewPwdTextField()->setText(password);
        screen.renewPwdTextField()->setText(password);
        screen.sureButton()->sendActions(ui::ControlEvent::TouchUpInside);
        waitFor([] { return net::runningTaskCount() == 0; });
        pump();
    }
    static std::string title(const ZTForgetPasswordViewController& screen)
    {
        return screen.senderCode()->title(ui::ControlState::Normal).value_or("");
    }
    // The button counts as idle only when text, touch and colour are all back, so a countdown that
    // restores just some of them is caught.
    static bool idle(const ZTForgetPasswordViewController& screen)
    {
        return title(screen) == "发送验证码" && screen.senderCode()->isUserInteractionEnabled() &&
               screen.senderCode()->titleColor(ui::ControlState::Normal) == ui::Color::rgb(18, 183, 245);
    }
};

TEST_F(PasswordTest, ChangeStatusesShowTheirTexts)
{
    // One screen serves all the cases, so each failure must leave it on top and ready for another
    // try.
    auto screen = openChange();
    ASSERT_TRUE(screen);
    struct Case {
        std::optional<sandbox::Reply> reply; // none: the sandbox itself
        std::string shown;
    };
    // The server's own text is shown for 102 and for an unknown status that carries one. 106
    // brings a text too, yet the general failure text is expected, the same as for a 500 page that
    // isn't JSON.
    const std::vector<Case> cases = {
        {std::nullopt, "原密码输入错误!"}, // a wrong old password, "301"
        {status("312"), "验证码错误"},
        {status("107"), "验证码发送失败"},
        {status("102", "登录已过期，请重新登录"), "登录已过期，请重新登录"},
        {status("999", "系统维护中"), "系统维护中"},
        {status("999"), "密码修改失败!"}, // never an empty box
        {status("106", "密码不合法"), "密码修改失败!"},
        {sandbox::Reply::html("down", 500), "密码修改失败!"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shown);
        if (c.reply)
            answer(Service::Account, "POST", kChangePath, *c.reply);
        // Only the case without a prepared reply sends a wrong old password, because there the
        // sandbox must refuse it by itself. The others send the right one and let the prepared
        // status decide.
        change(*screen, c.reply ? kPasswordMemberPassword : "Wrong2016", "Winter2016");
        EXPECT_EQ(hudTexts(lastWindow()), (std::vector<std::string>{c.shown}));
        EXPECT_EQ(topName(), "ZTEditPasswordViewController");
        // Gives the message time to disappear. The next case expects exactly one text, and a
        // leftover would be counted with it.
        advance(3);
    }
}

TEST_F(PasswordTest, AChangedPasswordSignsOutAndSignsInAgain)
{
    auto screen = openChange();
    ASSERT_TRUE(screen);
    // Created after the sign-in, so that the single entry expected below can only come from the
    // change.
    NotificationLog log({"LoginStatusChanged"});
    change(*screen, kPasswordMemberPassword, "Winter2016");
    auto request = server->lastRequest(Service::Account, kChangePath);
    ASSERT_TRUE(request);
    EXPECT_EQ(request->param("old_password"), kPasswordMemberPassword);
    EXPECT_EQ(request->param("password"), "Winter2016");
    // The message and the notification are both checked before any time is advanced: they come
    // with the reply, and the stack is looked at only a second later.
    EXPECT_EQ(hudTexts(keyWindow()), (std::vector<std::string>{"密码修改成功，请重新登录"}));
    EXPECT_EQ(log.entries, (std::vector<std::string>{"LoginStatusChanged"}));
    advance(1);
    EXPECT_EQ(stackNames(), (std::vector<std::string>{"RootViewController"}));
    // The sign-out reaches the archived user and the bound member, while the saved user name stays
    // for the next sign-in.
    EXPECT_FALSE(User::defauleUser()->unarchiverUserInfo()->isLogin());
    EXPECT_EQ(ZTSavedCredentials::userName(), kPasswordMember) << "a forced sign-out keeps them";
    EXPECT_FALSE(gBindedUser.isPresent());

    advance(3);
    // Signing in with the new password shows that the sandbox really stored the change and did not
    // merely answer with success.
    signIn(kPasswordMember, "Winter2016");
}

TEST_F(PasswordTest, ForgetButtonNeedsABoundPhone)
{
    // Only "1" counts as bound. An absent value is treated like "0", so a record without the field
    // does not open the reset.
    const std::vector<std::pair<std::optional<std::string>, bool>> cases = {
        {"1", true}, {"0", false}, {std::nullopt, false}};
    for (const auto& [bound, opens] : cases) {
        SCOPED_TRACE(bound.value_or("(absent)"));
        User user;
        user.userName = kPasswordMember;
        user.userToken = "token";
        user.isPhoneBind = bound;
        // The record is archived without a sign-in, and before the screen is created, so each case
        // starts with its own value in place.
        user.archive();
        stack()->pushViewController(Storyboards::instantiate(Storyboards::kUserCenter, "EditPasswordVC"), false);
        pump();
        auto screen = topAs<ZTEditPasswordViewController>();
        ASSERT_TRUE(screen);
        // The field takes the focus first. Without this, the later check that the focus is gone
        // would pass even if the button never ended the editing.
        screen->oldPasswordText()->becomeFirstResponder();
        screen->forgetPasswordBt()->sendActions(ui::ControlEvent::TouchUpInside);
        advance(1);
        if (opens) {
            EXPECT_EQ(topName(), "ZTForgetPasswordViewController");
        } else {
            EXPECT_EQ(topName(), "ZTEditPasswordViewController");
            EXPECT_EQ(hudTexts(keyWindow()), (std::vector<std::string>{"请先绑定手机"}));
            EXPECT_FALSE(screen->oldPasswordText()->isFirstResponder());
        }
        // Back to the root and past the message's time, so the next case finds neither the old
        // screen nor its text.
        stack()->popToRootViewController(false);
        advance(2);
    }
}

TEST_F(PasswordTest, ResetCodeNeedsAMobileNumber)
{
    auto screen = openReset();
    ASSERT_TRUE(screen);
    // One digit too few, eleven digits with a wrong first digit, and one digit too many.
    for (const char* phone : {"1380013800", "23800138006", "138001380066"}) {
        SCOPED_TRACE(phone);
        sendCode(*screen, phone);
        pump();
        EXPECT_EQ(hudTexts(lastWindow()), (std::vector<std::string>{"请输入正确的手机号"}));
        // The refusal comes before the countdown starts, so the button can be used again straight
        // away.
        EXPECT_TRUE(idle(*screen));
        advance(3);
    }
    // Checked once for all three numbers: they were refused on the screen, without a request.
    EXPECT_TRUE(server->requests(Service::Account, kCodePath).empty());
}

TEST_F(PasswordTest, SendStatusesStopTheCountdownButForASentCode)
{
    auto screen = openReset();
    ASSERT_TRUE(screen);
    struct Case {
        sandbox::Reply reply;
        std::string phone, shown;
        bool counting;
    };
    // The 102 row carries a text from the server but expects the screen's fixed one. An unknown
    // status shows the server's text if it has one and a general text if not, and a failed request
    // has a wording of its own that asks for another try.
    const std::vector<Case> cases = {
        {status("200"), kPasswordMemberPhone, "验证码已发送", true},
        {status("300", "该手机号未注册"), "13800138999", "该手机号未注册", false},
        {status("102", "今日发送次数已达上限"), kPasswordMemberPhone, "验证码发送超过5次,请明天再试!", false},
        {status("312"), kPasswordMemberPhone, "验证码错误", false},
        {status("107"), kPasswordMemberPhone, "验证码发送失败", false},
        {status("999", "通道繁忙"), kPasswordMemberPhone, "通道繁忙", false},
        {status("999"), kPasswordMemberPhone, "验证码发送失败", false},
        {sandbox::Reply::html("down", 500), kPasswordMemberPhone, "验证码发送失败，请重试", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shown);
        // Counting from the tap, under the dimming message, until the reply.
        sendHeld(kCodePath, c.reply, [&] { sendCode(*screen, c.phone); }, [&] {
            // Checked while the reply is held back: the countdown starts with the tap and not with
            // the answer, and the locked button prevents a second request meanwhile.
            EXPECT_EQ(title(*screen), "重新发送60S");
            EXPECT_FALSE(screen->senderCode()->isUserInteractionEnabled());
            EXPECT_EQ(kit::ProgressHUD::allHUDsForView(screen->view()).size(), 1u);
        });
        advance(0.5);
        EXPECT_EQ(hudTexts(lastWindow()), (std::vector<std::string>{c.shown}));
        EXPECT_TRUE(hudTexts(screen->view()).empty()) << "no dimming left behind";
        if (c.counting) {
            // Half a second after the reply the first tick is still to come, so 60 is shown. After
            // 59 more seconds 59 ticks leave 1, and one second later the button is idle again.
            EXPECT_EQ(title(*screen), "重新发送60S");
            advance(59);
            EXPECT_EQ(title(*screen), "重新发送1S");
            advance(1);
        }
        // For the failures this holds half a second after the reply, without waiting out the
        // minute. For the sent code it holds only after the sixtieth tick.
        EXPECT_TRUE(idle(*screen));
        advance(3);
    }
}

TEST_F(PasswordTest, ResetStatusesAndTheDelayedSignOut)
{
    auto screen = openReset();
    ASSERT_TRUE(screen);
    // Set directly because no code is requested in this test, and reset does not fill the phone.
    screen->phoneTextField()->setText(kPasswordMemberPhone);
    struct Case {
        std::optional<sandbox::Reply> reply;
        std::string code, shown;
    };
    // The first two codes are judged by the sandbox itself; the other rows send the right code and
    // let the prepared status decide. Here 301 shows the server's text, whereas 300 gets the
    // general one although it carries a text.
    const std::vector<Case> cases = {
        {std::nullopt, "135790", "验证码已过期,请重新发送"},
        {std::nullopt, "111111", "验证码错误"},
        {status("301", "密码不合法"), kSMSCode, "密码不合法"},
        {status("999", "请稍后再试"), kSMSCode, "请稍后再试"},
        {status("999"), kSMSCode, "修改密码失败"},
        {status("300", "该手机号未注册"), kSMSCode, "修改密码失败"},
        {sandbox::Reply::html("down", 500), kSMSCode, "修改密码失败"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shown);
        if (c.reply)
            answer(Service::Account, "POST", kResetPath, *c.reply);
        reset(*screen, c.code, "Spring2017");
        EXPECT_EQ(hudTexts(lastWindow()), (std::vector<std::string>{c.shown}));
        EXPECT_EQ(topName(), "ZTForgetPasswordViewController");
        advance(3);
    }
}

TEST_F(PasswordTest, AResetSignsOutASecondLaterUnlessTheScreenWentFirst)
{
    // Reached from the sign-in form: a code for the bound phone, then the reset.
    auto screen = openReset();
    ASSERT_TRUE(screen);
    sendCode(*screen, kPasswordMemberPhone);
    // The code's reply has to be in, and its message gone, before the reset, whose own message is
    // expected to be the only one.
    waitFor([] { return net::runningTaskCount() == 0; });
    advance(3);
    NotificationLog log({"LoginStatusChanged"});
    reset(*screen, kSMSCode, "Spring2017");
    EXPECT_EQ(hudTexts(lastWindow()), (std::vector<std::string>{"修改密码成功"}));
    auto request = server->lastRequest(Service::Account, kResetPath);
    ASSERT_TRUE(request);
    EXPECT_FALSE(request->param("phone")) << "only inside the signature";
    EXPECT_FALSE(request->param("password"));
    // The two steps enclose the delay: at 0.9 seconds nothing has been posted and the screen is
    // still there, at 1.1 seconds the notification is out.
    advance(0.9);
    EXPECT_TRUE(log.entries.empty());
    EXPECT_EQ(topName(), "ZTForgetPasswordViewController");
    advance(0.2);
    EXPECT_EQ(log.entries, (std::vector<std::string>{"LoginStatusChanged"}));
    advance(1);
    EXPECT_EQ(stackNames(), (std::vector<std::string>{"RootViewController"}));
    signIn(kPasswordMember, "Spring2017");

    // Signed in now; a reset whose screen is popped before the second ends signs nobody out.
    ZTSavedCredentials::save(kPasswordMember, "Spring2017");
    stack()->pushViewController(Storyboards::instantiate(Storyboards::kUserCenter, "forgetPasswordVC"), false);
    pump();
    // Held weakly so that the test itself doesn't keep the screen alive. Each lock() below lasts
    // for one statement only, and the check after the pop depends on that.
    std::weak_ptr<ZTForgetPasswordViewController> second = topAs<ZTForgetPasswordViewController>();
    ASSERT_TRUE(second.lock());
    sendCode(*second.lock(), kPasswordMemberPhone);
    waitFor([] { return net::runningTaskCount() == 0; });
    advance(3);
    reset(*second.lock(), kSMSCode, "Summer2018");
    EXPECT_EQ(hudTexts(lastWindow()), (std::vector<std::string>{"修改密码成功"}));
    // Popped while the success message is still new, so the second before the sign-out has not
    // passed.
    stack()->popViewController(false);
    pump();
    EXPECT_FALSE(second.lock()) << "neither the countdown nor the delayed call keeps it";
    // The log has been running since before the sign-in above, so whatever was recorded up to here
    // is dropped. The two seconds that follow go well past the one-second delay.
    log.entries.clear();
    advance(2);
    EXPECT_TRUE(log.entries.empty());
    EXPECT_TRUE(User::defauleUser()->unarchiverUserInfo()->isLogin());
    EXPECT_EQ(stackNames(), (std::vector<std::string>{"RootViewController", "ZTSiedslipViewController"}));
}

} // namespace
