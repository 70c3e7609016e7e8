// The sign-in form: its checks in their fixed order, the live filter of the
// account field, and sign-in against the sandbox.
#include "app/account/ZTNickChangeViewController.h"
#include "app/shell/ZTSiedslipViewController.h"
#include "app/shell/views/ZTCustomTextField.h"
#include "platform/ui/Button.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/Screen.h"
#include "platform/ui/testing/EventDriver.h"
#include "tests/app_signin/SignInTestSupport.h"

namespace {

using namespace signintest;

// Checks the sign-in form through the running application. A test writes both fields with fill(),
// fires the button with tapLogin(), and lets settle() wait for a condition and then advance the
// clock by one second. It then reads four results: the names on the navigation stack, the
// heads-ups, the saved credentials and the login notification. The window's heads-ups and those of
// the screen's own view are read separately. The keyboard tests at the end need a smaller screen
// and so have a fixture of their own.
class SignInFormTest : public SignInScreenTest {};

// One pair of typed values and the single heads-up it must produce.
struct CheckCase {
    std::string account;
    std::string password;
    std::string text;
};

TEST_F(SignInFormTest, TheFirstFailedCheckShowsItsTextAndNothingIsSentOrSaved)
{
    // Most rows break more than one rule, which pins the order: account empty, password empty,
    // account form, space in password, password length. "abc12" with no password reports the
    // password, though the account is bad too. "a b" is too short as well, but reports the space.
    // The names and passwords of 17 characters and the password of 5 lie just outside the limits.
    const std::vector<CheckCase> cases = {
        {"", "", "请输入用户名！"},
        {"", "ab cd", "请输入用户名！"},
        {"zhuying_qf", "", "请输入密码"},
        {"abc12", "", "请输入密码"},
        {"abc12", "ab cd", "用户名不合法"},
        {"zhuying_qf-x", "Bamboo2016", "用户名不合法"},
        {"abcdefghijklmnopq", "Bamboo2016", "用户名不合法"},
        {"zhuying_qf", "Bam boo", "密码中不能包含空格"},
        {"zhuying_qf", "a b", "密码中不能包含空格"},
        {"zhuying_qf", "Bambo", "密码必须为6~16位"},
        {"zhuying_qf", "Bamboo2016Bamboo2", "密码必须为6~16位"},
    };
    // A good pair saved by an earlier sign-in stays as it was.
    ZTSavedCredentials::save(kMember, kMemberPassword);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.account + " / " + c.password);
        fill(c.account, c.password);
        tapLogin();
        // Comparing the whole list also proves that no second heads-up appears for a later check.
        EXPECT_EQ(hudTexts(lastWindow()), std::vector<std::string>{c.text});
        // The heads-up must be gone before the next pair, or that pair would find two texts.
        advance(3);
        EXPECT_TRUE(hudTexts(lastWindow()).empty());
        EXPECT_EQ(ZTSavedCredentials::userName(), kMember);
        EXPECT_EQ(ZTSavedCredentials::password(), kMemberPassword);
    }
    // Gives a request that was only queued the chance to reach the sandbox before the count is
    // read.
    pump();
    EXPECT_TRUE(server->requests().empty());
    EXPECT_EQ(ZTNewLoginViewController::firstFailedCheck("zhuying_qf", "Bamboo2016"), std::nullopt);
    // Eleven digits pass as an account, so the check gets as far as the space in the password.
    EXPECT_EQ(ZTNewLoginViewController::firstFailedCheck("13800138000", "12345 6"), "密码中不能包含空格");
}

TEST_F(SignInFormTest, TheAccountFieldTakesOnlyLettersDigitsAndInnerUnderscores)
{
    auto field = screen->accountTxtField();
    ASSERT_TRUE(field->becomeFirstResponder());
    field->insertText("ab_1");
    EXPECT_EQ(field->text(), "ab_1");
    EXPECT_TRUE(hudTexts(lastWindow()).empty());

    // A Chinese character or a blank: the message, and the text as it was.
    field->insertText("竹");
    // The refused character leaves the earlier text whole; it does not clear the field.
    EXPECT_EQ(field->text(), "ab_1");
    EXPECT_EQ(hudTexts(lastWindow()), std::vector<std::string>{"请输入合法岱澜账号/绑定手机号"});
    advance(3);
    field->insertText(" ");
    EXPECT_EQ(field->text(), "ab_1");

    // A pasted text is refused as a whole.
    ASSERT_TRUE(field->replaceRange({4, 0}, "x清风"));
    // The range {4, 0} is the end of "ab_1" and replaces nothing. The "x" would be legal alone,
    // yet it is dropped with the characters after it.
    EXPECT_EQ(field->text(), "ab_1");

    // A text that begins with "_" is refused too.
    field->setText("");
    field->insertText("_");
    EXPECT_EQ(field->text(), "");
    // Clears the heads-up of the refused underscore, so the empty list expected at the end speaks
    // for the password field alone.
    advance(3);

    // Typing in the password field checks the account field only.
    field->setText("zhuying_qf");
    ASSERT_TRUE(screen->passwordTxtField()->becomeFirstResponder());
    // The blank would be refused in the account field; here it must stay and raise no message.
    screen->passwordTxtField()->insertText("a b");
    EXPECT_EQ(screen->passwordTxtField()->text(), "a b");
    EXPECT_EQ(field->text(), "zhuying_qf");
    EXPECT_TRUE(hudTexts(lastWindow()).empty());
}

TEST_F(SignInFormTest, ASuccessfulSignInSavesTheCredentialsAndOpensTheContainer)
{
    // Listening has to begin before the tap, or the notification could pass unseen.
    NotificationLog log({std::string(ZTNewLoginViewController::kLoginStatusChangedNotification)});
    fill(kMember, kMemberPassword);
    tapLogin();
    settle([&] { return stackNames().size() == 2; });

    EXPECT_EQ(stackNames(), (std::vector<std::string>{"RootViewController", "ZTSiedslipViewController"}));
    EXPECT_EQ(log.entries, std::vector<std::string>{"LoginStatusChanged"});
    EXPECT_EQ(ZTSavedCredentials::userName(), kMember);
    EXPECT_EQ(ZTSavedCredentials::password(), kMemberPassword);
    auto archived = User::defauleUser()->unarchiverUserInfo();
    EXPECT_TRUE(archived->userToken);
    EXPECT_EQ(archived->userPassword, kMemberPassword);
    // Success empties the password only; the account name stays for the next sign-in.
    EXPECT_EQ(screen->passwordTxtField()->text(), "");
    EXPECT_EQ(screen->accountTxtField()->text(), kMember);
    EXPECT_TRUE(hudTexts(keyWindow()).empty());
    EXPECT_TRUE(hudTexts(screen->view()).empty());
}

TEST_F(SignInFormTest, AfterLeavingTheContainerANewSignInOpensANewOneForTheNewMember)
{
    fill(kMember, kMemberPassword);
    tapLogin();
    settle([&] { return stackNames().size() == 2; });
    // Held weakly, because a strong pointer here would keep the container alive and defeat the
    // ownership check after the pop.
    std::weak_ptr<ZTSiedslipViewController> first = std::dynamic_pointer_cast<ZTSiedslipViewController>(
        stack()->topViewController());
    ASSERT_FALSE(first.expired());
    EXPECT_EQ(first.lock()->nickNameLabel()->text(), "竹影清风");

    // What a sign-out does to the stack.
    stack()->popToRootViewController(false);
    pump();
    EXPECT_TRUE(first.expired()) << "the stack was the container's only owner";

    // The next member sets a nickname first; the container then shows it.
    fill(kMemberWithoutNick, kMemberWithoutNickPassword);
    tapLogin();
    settle([&] { return stackNames().size() == 2; });
    // The stack has two entries whether the nickname screen or the container opened, so only the
    // cast tells them apart.
    auto nickScreen = std::dynamic_pointer_cast<ZTNickChangeViewController>(stack()->topViewController());
    ASSERT_TRUE(nickScreen);
    nickScreen->nickField()->setText("新芽");
    nickScreen->saveAction();
    // The flag shows that the nickname was accepted. The container follows only after a delay,
    // which the next step lets pass.
    settle([&] { return gBindedUser.flag("is_setnick"); });
    advance(ZTNickChangeViewController::kShowHomeDelay);
    pump();
    auto second = std::dynamic_pointer_cast<ZTSiedslipViewController>(stack()->topViewController());
    ASSERT_TRUE(second);
    EXPECT_EQ(second->nickNameLabel()->text(), "新芽");
}

TEST_F(SignInFormTest, TheReturnKeyOfThePasswordFieldSignsIn)
{
    fill(kMember, kMemberPassword);
    // Focus is asserted first, so that losing it after the return key means something.
    ASSERT_TRUE(screen->passwordTxtField()->becomeFirstResponder());
    screen->passwordTxtField()->pressReturn();
    EXPECT_FALSE(screen->passwordTxtField()->isFirstResponder());
    settle([&] { return stackNames().size() == 2; });
    EXPECT_EQ(stackNames().back(), "ZTSiedslipViewController");
}

TEST_F(SignInFormTest, AMemberWithoutCommunityNicknameIsSentToTheNicknameScreen)
{
    fill(kMemberWithoutNick, kMemberWithoutNickPassword);
    tapLogin();
    settle([&] { return stackNames().size() == 2; });
    EXPECT_EQ(stackNames().back(), "ZTNickChangeViewController");
    // The credentials are saved even though the member still has to choose a nickname.
    EXPECT_EQ(ZTSavedCredentials::userName(), kMemberWithoutNick);
}

TEST_F(SignInFormTest, AWrongPasswordShowsTheChainsTextAndKeepsEverything)
{
    // With a good pair already stored, a failed sign-in that saved too early would show as a
    // changed value.
    ZTSavedCredentials::save(kMember, kMemberPassword);
    NotificationLog log({std::string(ZTNewLoginViewController::kLoginStatusChangedNotification)});
    // Ten characters without a space pass the form's own checks, so the refusal has to come from
    // the server.
    fill(kMember, "Wrong20166");
    tapLogin();
    // The text must be the frontmost one, since hudTexts() lists back to front, and exactly one
    // code request may have been made.
    settle([&] { return signInRequests() == 1 && !hudTexts(lastWindow()).empty() &&
                        hudTexts(lastWindow()).back() == "密码错误或用户不存在"; });

    EXPECT_EQ(stackNames(), std::vector<std::string>{"RootViewController"});
    EXPECT_TRUE(log.entries.empty());
    EXPECT_FALSE(User::defauleUser()->isLogin());
    EXPECT_EQ(ZTSavedCredentials::userName(), kMember);
    EXPECT_EQ(ZTSavedCredentials::password(), kMemberPassword);
    EXPECT_EQ(screen->passwordTxtField()->text(), "Wrong20166");
    EXPECT_TRUE(hudTexts(screen->view()).empty());
    advance(3);
    EXPECT_TRUE(hudTexts(lastWindow()).empty());
}

TEST_F(SignInFormTest, SignUpAndPasswordResetOpenTheirScreens)
{
    screen->registerButton()->sendActions(ui::ControlEvent::TouchUpInside);
    advance(1);
    EXPECT_EQ(stackNames().back(), "ZTNewSignViewController");
    // Popped without animation, so the next button can be pressed at once.
    stack()->popViewController(false);
    screen->forgetPwdButton()->sendActions(ui::ControlEvent::TouchUpInside);
    advance(1);
    EXPECT_EQ(stackNames().back(), "ZTForgetPasswordViewController");
    // The new screen has its back button.
    auto back = stack()->topViewController()->view()->viewWithIdentifier("backButton");
    ASSERT_TRUE(std::dynamic_pointer_cast<ui::Button>(back));
    std::dynamic_pointer_cast<ui::Button>(back)->sendActions(ui::ControlEvent::TouchUpInside);
    advance(1);
    EXPECT_EQ(stackNames(), std::vector<std::string>{"RootViewController"});
}

TEST_F(SignInFormTest, EndingAnEditMovesARaisedScreenBack)
{
    auto v = screen->view();
    auto frame = v->frame();
    // Raises the view by hand, without a keyboard, so the move back is tested on its own.
    frame.origin.y = -80;
    v->setFrame(frame);
    // The delegate method does two things: it allows the edit to end and starts the move back to
    // 0, which is over within 0.3 seconds.
    EXPECT_TRUE(screen->textFieldShouldEndEditing(*screen->accountTxtField()));
    advance(0.3);
    EXPECT_EQ(v->frame().y(), 0);
}

// The smallest phone: the keyboard would cover the password field.
class SmallScreenSignInTest : public SignInTest {
protected:
    // The size is set between the base set-up and the launch. SignInScreenTest would launch first,
    // which is why this fixture derives from SignInTest.
    void SetUp() override
    {
        SignInTest::SetUp();
        ui::Screen::main().configure({320, 568}, 2);
        launch();
        screen = loginScreen();
    }
    std::shared_ptr<ZTNewLoginViewController> screen;
};

TEST_F(SmallScreenSignInTest, TheEditedPasswordFieldStaysAboveTheKeyboardAndTheFormComesBack)
{
    auto password = screen->passwordTxtField();
    // Makes sure the case is real: if the field already lay above the keyboard, the checks below
    // would pass without any move.
    ASSERT_GT(password->convertRect(password->bounds(), nullptr).maxY(), 568 - ui::Keyboard::kHeight)
        << "the keyboard would cover the field where it is";
    ASSERT_TRUE(ui::testing::EventDriver::tap(password));
    ASSERT_TRUE(password->isFirstResponder());
    advance(1);
    // Measured again in window coordinates, since the field moves with its view and its own frame
    // would not show it.
    const ui::Rect field = password->convertRect(password->bounds(), nullptr);
    EXPECT_LE(field.maxY(), ui::Keyboard::shared().frame().y());
    // The form may not rise so far that the field leaves the screen at the top.
    EXPECT_GE(field.y(), 0);
    EXPECT_LT(screen->view()->frame().y(), 0);

    // A touch beside the fields ends the edit: the form moves back down.
    ui::testing::EventDriver::tapAt({5, 100});
    advance(1);
    EXPECT_FALSE(ui::Keyboard::shared().isVisible());
    EXPECT_EQ(screen->view()->frame().y(), 0);
}

} // namespace
