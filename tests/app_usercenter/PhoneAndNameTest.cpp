// Binding and unbinding a phone by SMS code, and choosing the account name:
// the send statuses and the countdown's early stop, the checks in order, the
// effects on the session and on the account centre, the name filter, and
// the sign-out a second after a new name.
#include "app/account/ZTEditAccountViewController.h"
#include "app/account/ZTLockViewController.h"
#include "app/account/ZTUnLockViewController.h"
#include "platform/ui/Label.h"
#include "platform/ui/TextField.h"
#include "platform/ui/testing/EventDriver.h"
#include "tests/app_usercenter/UserCenterTestSupport.h"

namespace {

using namespace usercentertest;
using pgtest::sample::kPhonelessMember;
using pgtest::sample::kPhonelessMemberPassword;
using pgtest::sample::kSMSCode;
using pgtest::sample::kUnnamedMember;
using pgtest::sample::kUnnamedMemberPassword;
using sandbox::Service;
using ui::testing::EventDriver;

// Routes are written without a leading slash, and the same string serves to set an answer, count
// requests and read the last request, so a wrong spelling here would make a zero count pass
// without proving anything.
constexpr const char* kBindCodePath = "V201601/sms/bind";
constexpr const char* kBindPath = "V201601/profile/bindPhone";
constexpr const char* kUnbindCodePath = "V201601/sms/unbind";
constexpr const char* kUnbindPath = "V201601/profile/unbindPhone";
constexpr const char* kNamePath = "V201601/profile/setUsername";
// Eleven digits. Once bound, the centre is expected to show this number as 138****8007, with the
// first three and last four digits kept.
constexpr const char* kNewPhone = "13800138007";

// Grey belongs to a button that has been counting and blue to one that may be tapped, so the
// colour tells a countdown that ran out from one that was stopped early.
const ui::Color kGrey = ui::Color::rgb(153, 153, 153);
const ui::Color kBlue = ui::Color::rgb(18, 183, 245);

// One reply to a send, the single message it must bring up, and whether the countdown goes on
// afterwards.
struct SendCase {
    sandbox::Reply reply;
    std::string shown;
    bool counting;
};

// Shared by the binding and unbinding screens, whose code and confirm buttons are driven in the
// same way.
class PhoneTest : public UserCenterTest {
protected:
    // Counts what actually reached the account service. A count of zero proves that a refusal was
    // made on the device.
    std::size_t requests(const char* path) const { return server->requests(Service::Account, path).size(); }
    // The send statuses of a code button, each on a fresh button state.
    void checkSendStatuses(const char* path, const std::function<void()>& send, ui::Button& button,
                           const std::vector<SendCase>& cases)
    {
        // The cases share one button, so each has to leave it idle and tappable or the next tap
        // would send nothing.
        for (const auto& c : cases) {
            SCOPED_TRACE(c.shown);
            // Even the refused cases must show 60S here, so the countdown starts with the send and
            // does not wait for the status in the reply.
            sendHeld(path, c.reply, send, [&] {
                EXPECT_EQ(button.title(ui::ControlState::Normal), "重新发送60S");
                EXPECT_FALSE(button.isUserInteractionEnabled());
            });
            // The whole list is compared, so a second message beside the expected one fails as
            // well.
            EXPECT_EQ(hudTexts(lastWindow()), (std::vector<std::string>{c.shown}));
            if (c.counting) {
                // One second gives 59S and the next 59 complete the sixty, after which the title
                // has to be back.
                advance(1);
                EXPECT_EQ(button.title(ui::ControlState::Normal), "重新发送59S");
                advance(59);
                EXPECT_EQ(button.titleColor(ui::ControlState::Normal), kBlue) << "run out";
            } else {
                // Stopped at once, the colour left as the tick made it.
                EXPECT_EQ(button.titleColor(ui::ControlState::Normal), kGrey);
            }
            // Both endings meet here: title, touch and alignment are the same whether the
            // countdown ran out or was stopped, and only the colour differs.
            EXPECT_EQ(button.title(ui::ControlState::Normal), "发送验证码");
            EXPECT_TRUE(button.isUserInteractionEnabled());
            EXPECT_EQ(button.contentHorizontalAlignment(), ui::ContentHorizontalAlignment::Center);
            // Lets the message disappear, since the next case expects its own text and no other.
            advance(3);
        }
    }
    // Works for local refusals as well as for sends: with nothing sent the task count is already
    // zero and the wait ends at once.
    void confirm(ui::Button& sure)
    {
        sure.sendActions(ui::ControlEvent::TouchUpInside);
        waitFor([] { return net::runningTaskCount() == 0; });
        pump();
    }
};

// Covers the send button of the binding screen, first with a number refused on the device and then
// with one reply after another.
TEST_F(PhoneTest, BindingSendStatuses)
{
    signIn(kPhonelessMember, kPhonelessMemberPassword);
    openAccountCentre()->tableView()->tapRow({0, 3});
    // Gives the push time to finish, so that the binding screen is on top when it is looked up.
    advance(1);
    auto screen = topAs<ZTLockViewController>();
    ASSERT_TRUE(screen);

    // A number that is no mobile starts nothing.
    screen->phoneTextField()->setText("1380013800");
    screen->senderCodeButton()->sendActions(ui::ControlEvent::TouchUpInside);
    pump();
    // The number has ten digits, one short of a mobile. The message comes with the button still
    // blue and no request logged, so the number is checked before the countdown begins.
    EXPECT_EQ(hudTexts(lastWindow()), (std::vector<std::string>{"请输入正确的手机号"}));
    EXPECT_EQ(screen->senderCodeButton()->titleColor(ui::ControlState::Normal), kBlue);
    EXPECT_EQ(requests(kBindCodePath), 0u);
    advance(3);

    screen->phoneTextField()->setText(kNewPhone);
    // For 102, and for 999 with a message, the server's text is shown. For 311, 107 and 106 the
    // app uses its own words even where the reply has a message. A bare 999 and a reply that is
    // not JSON end in the same general text.
    checkSendStatuses(kBindCodePath, [&] { screen->senderCodeButton()->sendActions(ui::ControlEvent::TouchUpInside); },
                      *screen->senderCodeButton(),
                      {
                          {status("200"), "验证码已发送请查收", true},
                          {status("311", "该手机号已绑定其他账号"), "该手机已存在", false},
                          {status("107"), "验证码发送失败", false},
                          {status("102", "发送太频繁"), "发送太频繁", false},
                          {status("999", "通道维护"), "通道维护", false},
                          {status("999"), "请求失败，请重试", false},
                          {status("106", "手机号不合法"), "请求失败，请重试", false},
                          {sandbox::Reply::html("down", 500), "请求失败，请重试", false},
                      });
}

// Follows one member from no phone to a bound one and back, keeping the same account centre under
// the pushed screens so that its row can be read after each step.
TEST_F(PhoneTest, BindingChecksStatusesAndEffects)
{
    signIn(kPhonelessMember, kPhonelessMemberPassword);
    auto centre = openAccountCentre();
    ASSERT_TRUE(centre);
    EXPECT_EQ(rowCell(*centre, 0, 3)->statusLabel()->text(), "未绑定");
    centre->tableView()->tapRow({0, 3});
    advance(1);
    auto screen = topAs<ZTLockViewController>();
    ASSERT_TRUE(screen);

    // The checks, in order, before anything is sent.
    screen->codeTextField()->setText(kSMSCode);
    // The code is filled in and the phone is not, so the message shows that the phone is checked
    // first.
    confirm(*screen->sureButton());
    EXPECT_EQ(hudTexts(lastWindow()), (std::vector<std::string>{"请输入正确的手机号"}));
    advance(3);
    screen->phoneTextField()->setText(kNewPhone);
    screen->codeTextField()->setText("");
    // Now the phone is good and the code is empty, which reaches the second check.
    confirm(*screen->sureButton());
    EXPECT_EQ(hudTexts(lastWindow()), (std::vector<std::string>{"请输入验证码"}));
    // Covers both confirms above: neither got as far as the server.
    EXPECT_EQ(requests(kBindPath), 0u);
    advance(3);

    // Refusals keep the screen.
    struct Case {
        std::optional<sandbox::Reply> reply; // none: the sandbox, with a wrong code
        std::string shown;
    };
    // The case without a reply must stay first, because an answer once set for the route remains
    // in force for later requests. A message with 102 or 999 is shown as it came, while the one
    // with 311 is replaced by the general failure text.
    const std::vector<Case> cases = {
        {std::nullopt, "验证码错误"},
        {status("107"), "发送验证码失败"},
        {status("102", "登录已过期"), "登录已过期"},
        {status("999", "稍后再试"), "稍后再试"},
        {status("999"), "手机绑定失败"},
        {status("311", "该手机已存在"), "手机绑定失败"},
        {sandbox::Reply::html("down", 500), "手机绑定失败"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shown);
        if (c.reply)
            answer(Service::Account, "POST", kBindPath, *c.reply);
        // Filled in for each case, so that the empty-code check cannot be what refuses it.
        screen->codeTextField()->setText("111111");
        confirm(*screen->sureButton());
        EXPECT_EQ(hudTexts(lastWindow()), (std::vector<std::string>{c.shown}));
        EXPECT_EQ(topName(), "ZTLockViewController");
        advance(3);
    }

    // A code from the sandbox binds the phone; the centre's row follows at once.
    restoreAccountCentreRoutes();
    // The answers set above are gone by now, so this send reaches the sandbox itself. The phone
    // field still holds kNewPhone from the earlier check.
    screen->senderCodeButton()->sendActions(ui::ControlEvent::TouchUpInside);
    waitFor([] { return net::runningTaskCount() == 0; });
    advance(3);
    // Created after the refusals and the send, so the one entry expected below can only come from
    // the successful bind.
    NotificationLog log({"RefreshUserInfo"});
    screen->codeTextField()->setText(kSMSCode);
    confirm(*screen->sureButton());
    EXPECT_EQ(hudTexts(lastWindow()), (std::vector<std::string>{"手机绑定成功"}));
    auto request = server->lastRequest(Service::Account, kBindPath);
    ASSERT_TRUE(request);
    // The request carries the full number; masking is for display only.
    EXPECT_EQ(request->param("mobile"), kNewPhone);
    EXPECT_EQ(request->param("verify_code"), kSMSCode);
    // A missing token becomes an empty string here, so missing and empty both fail.
    EXPECT_FALSE(request->param("access_token").value_or("").empty());
    // Read back from the archive, which shows that the bind was stored and not merely kept by the
    // screen.
    auto user = User::defauleUser()->unarchiverUserInfo();
    EXPECT_EQ(user->isPhoneBind, "1");
    EXPECT_EQ(user->userPhone, kNewPhone);
    EXPECT_EQ(log.entries, (std::vector<std::string>{"RefreshUserInfo"}));
    // The binding screen closes by itself after success; the test does not pop it.
    advance(1);
    EXPECT_EQ(topName(), "ZTUserCenterViewController");
    // This is the same centre object that showed the unbound text before, so its row was refreshed
    // without opening the page again.
    EXPECT_EQ(rowCell(*centre, 0, 3)->statusLabel()->text(), "138****8007");

    // The row now opens the unbinding, which names the masked number.
    centre->tableView()->tapRow({0, 3});
    advance(1);
    auto unlock = topAs<ZTUnLockViewController>();
    ASSERT_TRUE(unlock);
    // The three leading spaces are part of the label's text and have to match.
    EXPECT_EQ(unlock->phoneLabel()->text(), "   解除绑定手机号138****8007的绑定");
    unlock->senderCodeButton()->sendActions(ui::ControlEvent::TouchUpInside);
    waitFor([] { return net::runningTaskCount() == 0; });
    // Although the label shows a masked number, the full one from the stored user is sent.
    EXPECT_EQ(server->lastRequest(Service::Account, kUnbindCodePath)->param("mobile"), kNewPhone);
    advance(3);
    unlock->codeTextField()->setText(kSMSCode);
    // The log still holds the entry from the bind. Without clearing it, the comparison below would
    // find two.
    log.entries.clear();
    confirm(*unlock->sureButton());
    EXPECT_EQ(hudTexts(lastWindow()), (std::vector<std::string>{"解绑成功"}));
    // Fetched again, because the earlier object was read before the unbinding.
    user = User::defauleUser()->unarchiverUserInfo();
    EXPECT_EQ(user->isPhoneBind, "0");
    EXPECT_FALSE(user->userPhone) << "absent, not empty";
    EXPECT_EQ(log.entries, (std::vector<std::string>{"RefreshUserInfo"}));
    advance(1);
    EXPECT_EQ(topName(), "ZTUserCenterViewController");
    EXPECT_EQ(rowCell(*centre, 0, 3)->statusLabel()->text(), "未绑定");
}

// The stored user claims a bound phone but has no number, a state set up by hand and not through a
// sign-in.
TEST_F(PhoneTest, UnbindingSendStatusesEvenWithoutANumber)
{
    User user;
    user.userName = "lanting_07";
    user.userToken = "token";
    user.isNamed = "1";
    user.isPhoneBind = "1";
    // Archived before the screen is pushed, so the stored user is in place whenever the screen
    // reads it.
    user.archive();
    // Pushed straight from the storyboard, so the account centre and its choice between the two
    // phone screens play no part.
    stack()->pushViewController(Storyboards::instantiate(Storyboards::kUserCenter, "unlockVC"), false);
    pump();
    auto screen = topAs<ZTUnLockViewController>();
    ASSERT_TRUE(screen);
    // The texts are not those of the binding screen: success is shorter, 107 has a different
    // wording, and the general failure here is the text that binding uses for 107. The two tables
    // therefore cannot be merged.
    checkSendStatuses(kUnbindCodePath,
                      [&] { screen->senderCodeButton()->sendActions(ui::ControlEvent::TouchUpInside); },
                      *screen->senderCodeButton(),
                      {
                          {status("200"), "验证码已发送", true},
                          {status("312"), "验证码错误", false},
                          {status("107"), "发送验证码失败", false},
                          {status("102", "发送太频繁"), "发送太频繁", false},
                          {status("999", "通道维护"), "通道维护", false},
                          {status("300", "该手机号未绑定账号"), "验证码发送失败", false},
                          {sandbox::Reply::html("down", 500), "验证码发送失败", false},
                      });
    // The parameter must be present and empty. A request that left it out would fail this
    // comparison.
    EXPECT_EQ(server->lastRequest(Service::Account, kUnbindCodePath)->param("mobile"), "");
}

// Runs the screen twice, for a member who has not chosen a name and for one who has, because the
// name is checked before the code.
TEST_F(PhoneTest, UnbindingChecksAndStatuses)
{
    // The order matters: the second pass sends requests, and the zero count expected in both
    // passes would fail if it ran first.
    for (const char* named : {"0", "1"}) {
        SCOPED_TRACE(named);
        User user;
        user.userName = "someone_01";
        user.userToken = "token";
        user.userPhone = "13800138009";
        user.isNamed = named;
        user.isPhoneBind = "1";
        user.archive();
        stack()->pushViewController(Storyboards::instantiate(Storyboards::kUserCenter, "unlockVC"), false);
        pump();
        auto screen = topAs<ZTUnLockViewController>();
        ASSERT_TRUE(screen);
        // The unnamed member gets a filled code, so only the name can be refused. The named one
        // gets an empty code, so only the code can be.
        screen->codeTextField()->setText(std::string(named) == "0" ? kSMSCode : "");
        confirm(*screen->sureButton());
        EXPECT_EQ(hudTexts(lastWindow()),
                  (std::vector<std::string>{std::string(named) == "0" ? "请先修改用户名" : "请输入验证码"}));
        EXPECT_EQ(requests(kUnbindPath), 0u);
        advance(3);
        if (std::string(named) == "0") {
            // Back to the root, so that the second pass pushes its screen onto a stack without the
            // first one.
            stack()->popToRootViewController(false);
            pump();
            continue;
        }
        struct Case {
            sandbox::Reply reply;
            std::string shown;
        };
        // Unlike binding, 102 here hides the server's message behind the general failure text,
        // while 999 still shows its message when it has one.
        const std::vector<Case> cases = {
            {status("312"), "验证码错误"},
            {status("107"), "发送验证码失败"},
            {status("102", "登录已过期"), "解绑失败"},
            {status("999", "稍后再试"), "稍后再试"},
            {status("999"), "解绑失败"},
            {sandbox::Reply::html("down", 500), "解绑失败"},
        };
        for (const auto& c : cases) {
            SCOPED_TRACE(c.shown);
            // Replaces the answer of the case before, so each confirm meets exactly the reply
            // under test.
            answer(Service::Account, "POST", kUnbindPath, c.reply);
            screen->codeTextField()->setText("111111");
            confirm(*screen->sureButton());
            EXPECT_EQ(hudTexts(lastWindow()), (std::vector<std::string>{c.shown}));
            EXPECT_EQ(topName(), "ZTUnLockViewController");
            advance(3);
        }
    }
}

// Tests of the name editor. Some use a stored user and prepared answers, others a real sign-in
// where the sandbox has to accept the new name.
class AccountNameTest : public UserCenterTest {
protected:
    // Opens the editor on an archived user with a made-up token and no chosen name. That is enough
    // for checks on the device and for prepared answers, and gives null if another screen is on
    // top.
    std::shared_ptr<ZTEditAccountViewController> openWithToken()
    {
        User user;
        user.userName = kUnnamedMember;
        user.userToken = "token";
        user.isNamed = "0";
        user.archive();
        stack()->pushViewController(Storyboards::instantiate(Storyboards::kUserCenter, "editAccountVC"), false);
        pump();
        return topAs<ZTEditAccountViewController>();
    }
    // Returns once the reply has been handled. A name refused on the device starts no task, so the
    // wait ends at once.
    void save(ZTEditAccountViewController& screen)
    {
        screen.saveButton()->sendActions(ui::ControlEvent::TouchUpInside);
        waitFor([] { return net::runningTaskCount() == 0; });
        pump();
    }
};

// Compares typing, where each character is a change of its own, with pasting, where the whole text
// is one change.
TEST_F(AccountNameTest, RefusedCharactersBringThePreviousTextBack)
{
    auto screen = openWithToken();
    ASSERT_TRUE(screen);
    EXPECT_EQ(screen->lastInput(), "");
    struct Case {
        std::string before, typed;
        bool paste;
        std::string after;
        std::size_t refusals; // one message a refused change
    };
    // Typing "ab-" is three changes and the last is refused, leaving "ab". Both characters of "中文"
    // are refused, hence two messages. An underscore is refused in first place but allowed later,
    // as "_ab" and "a_b" show. The space in "ab cd" refuses the whole paste, so "xy" returns.
    // Pasting "_Z" after "Ab9" passes because the resulting text is judged, not the pasted piece.
    const std::vector<Case> cases = {
        {"", "ab-", false, "ab", 1},
        {"", "中文", false, "", 2},
        {"", "_ab", false, "ab", 1},
        {"", "a_b", false, "a_b", 0},
        {"xy", "ab cd", true, "xy", 1},
        {"Ab9", "_Z", true, "Ab9_Z", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        auto field = screen->textField();
        // This text is set by code, yet a refused paste must still bring it back, so the previous
        // text cannot come from typed input alone.
        field->setText(c.before);
        field->becomeFirstResponder();
        if (c.paste)
            EventDriver::paste(c.typed);
        else
            EventDriver::type(c.typed);
        EXPECT_EQ(field->text(), c.after);
        // Builds as many copies of the message as there were refusals; with none, the window must
        // show no message at all.
        EXPECT_EQ(hudTexts(lastWindow()), std::vector<std::string>(c.refusals, "请输入合法岱澜账号"));
        advance(3);
    }
    // Another screen's field is not this screen's business.
    auto other = ui::TextField::make({0, 0, 100, 30});
    // The field sits in the same view and has the focus, so only telling the fields apart can keep
    // the filter away from it.
    screen->view()->addSubview(other);
    other->becomeFirstResponder();
    EventDriver::type("a-");
    EXPECT_EQ(other->text(), "a-");
}

// Checks the length limits at their edges first, then what each refusal from the server shows.
TEST_F(AccountNameTest, LengthsAndStatuses)
{
    auto screen = openWithToken();
    ASSERT_TRUE(screen);
    // One answer serves all names in the table. Its text matches no message of the local checks,
    // so the text shown tells whether a name was sent.
    answer(Service::Account, "POST", kNamePath, status("999", "名称审核中"));
    // Both limits are inclusive: 6 and 15 characters are sent, 5 and 16 are refused on the device.
    const std::vector<std::pair<std::string, std::string>> lengths = {
        {"", "账号名称不能为空"},
        {"abcde", "账号名不能少于6个字符"},
        {"abcdef", "名称审核中"},
        {"abcdefghijklmno", "名称审核中"},
        {"abcdefghijklmnop", "账号名不能大于15个字符"},
    };
    std::size_t sent = 0;
    for (const auto& [name, shown] : lengths) {
        SCOPED_TRACE(name);
        screen->textField()->setText(name);
        save(*screen);
        EXPECT_EQ(hudTexts(lastWindow()), (std::vector<std::string>{shown}));
        if (shown == "名称审核中") {
            ++sent;
            EXPECT_EQ(server->lastRequest(Service::Account, kNamePath)->param("username"), name);
        }
        // Checked for refused names too, where the count has to stay as it was.
        EXPECT_EQ(server->requests(Service::Account, kNamePath).size(), sent);
        advance(3);
    }

    // The text for 106 ends in an exclamation mark that the reply does not have, while 305 and 102
    // appear exactly as in the reply. 312 comes without a message and gets the app's own text.
    const std::vector<std::pair<sandbox::Reply, std::string>> statuses = {
        {status("106", "账户名不合法"), "账户名不合法!"},
        {status("305", "账户已存在"), "账户已存在"},
        {status("312"), "验证码错误"},
        {status("102", "登录已过期"), "登录已过期"},
        {status("999"), "账号名修改失败!"}, // never an empty box
        {sandbox::Reply::html("down", 500), "账号名修改失败!"},
    };
    // Ten characters with the underscore inside, so it passes the local checks and the reply alone
    // decides.
    screen->textField()->setText("meiyuan_ke");
    for (const auto& [reply, shown] : statuses) {
        SCOPED_TRACE(shown);
        answer(Service::Account, "POST", kNamePath, reply);
        save(*screen);
        EXPECT_EQ(hudTexts(lastWindow()), (std::vector<std::string>{shown}));
        EXPECT_EQ(topName(), "ZTEditAccountViewController");
        advance(3);
    }
}

// The rename takes effect in two steps: the stored user changes at once, and the sign-out follows
// after a delay.
TEST_F(AccountNameTest, ANewNameSignsOutASecondLater)
{
    signIn(kUnnamedMember, kUnnamedMemberPassword);
    auto centre = openAccountCentre();
    ASSERT_TRUE(centre);
    centre->tableView()->tapRow({0, 2});
    advance(1);
    auto screen = topAs<ZTEditAccountViewController>();
    ASSERT_TRUE(screen);
    NotificationLog log({"LoginStatusChanged"});
    screen->textField()->setText("meiyuan_ke");
    save(*screen);
    EXPECT_EQ(hudTexts(lastWindow()), (std::vector<std::string>{"账号名修改成功!"}));
    // Between the two steps the new name is stored and marked as chosen, but the token is already
    // gone.
    auto user = User::defauleUser()->unarchiverUserInfo();
    EXPECT_EQ(user->userName, "meiyuan_ke");
    EXPECT_EQ(user->isNamed, "1");
    EXPECT_FALSE(user->userToken);

    // The checks at 0.9 and 1.1 seconds enclose the one-second delay, so a sign-out that comes too
    // early or too late fails.
    advance(0.9);
    EXPECT_EQ(topName(), "ZTEditAccountViewController");
    EXPECT_TRUE(log.entries.empty());
    advance(0.2);
    EXPECT_EQ(log.entries, (std::vector<std::string>{"LoginStatusChanged"}));
    advance(1);
    EXPECT_EQ(stackNames(), (std::vector<std::string>{"RootViewController"}));
    // The sign-out clears the name but keeps the mark that one was chosen.
    user = User::defauleUser()->unarchiverUserInfo();
    EXPECT_EQ(user->isNamed, "1");
    EXPECT_FALSE(user->userName);
    EXPECT_EQ(ZTSavedCredentials::userName(), kUnnamedMember) << "the saved credentials stay";

    advance(3);
    // Signing in with the new name and the old password shows that the sandbox took over the
    // rename, not just the device.
    signIn("meiyuan_ke", kUnnamedMemberPassword);
}

// The sign-out has to survive its screen, because the token is removed before the delay begins and
// the member could not go on without it.
TEST_F(AccountNameTest, LeavingWithinTheSecondStillSignsOut)
{
    signIn(kUnnamedMember, kUnnamedMemberPassword);
    auto centre = openAccountCentre();
    ASSERT_TRUE(centre);
    centre->tableView()->tapRow({0, 2});
    advance(1);
    // Held weakly, since a shared pointer in the test would itself keep the screen alive and
    // defeat the check after the pop.
    std::weak_ptr<ZTEditAccountViewController> screen = topAs<ZTEditAccountViewController>();
    ASSERT_TRUE(screen.lock());
    NotificationLog log({"LoginStatusChanged"});
    screen.lock()->textField()->setText("meiyuan_ke");
    save(*screen.lock());
    EXPECT_FALSE(User::defauleUser()->unarchiverUserInfo()->userToken);

    // Back at once: the token is already gone, so the sign-out still follows.
    stack()->popViewController(false);
    pump();
    EXPECT_FALSE(screen.lock()) << "the delayed sign-out keeps no screen";
    advance(1.1);
    EXPECT_EQ(log.entries, (std::vector<std::string>{"LoginStatusChanged"}));
    // The member's record has to go as well, not only the stored account.
    EXPECT_FALSE(gBindedUser.isPresent());
    advance(1);
    EXPECT_EQ(stackNames(), (std::vector<std::string>{"RootViewController"}));
    EXPECT_FALSE(User::defauleUser()->unarchiverUserInfo()->userName);
}

} // namespace
