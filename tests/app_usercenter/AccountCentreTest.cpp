// The account centre: the rows' values, where the rows lead, the nickname
// pop-up against the sandbox, the avatar change through the album and the
// cropper, and the sign-out.
#include "app/account/ZTChoiceView.h"
#include "app/account/ZTUserCenterTableViewHeadCell.h"
#include "app/service/entity/ZTAccountEntity.h"
#include "platform/foundation/JsonFull.h"
#include "platform/kit/ImageCropViewController.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TextField.h"
#include "tests/app_usercenter/UserCenterTestSupport.h"

namespace {

using namespace usercentertest;
using sandbox::Service;

// Drives the account centre screen through taps, typed text and sandbox replies, then reads back
// labels, messages, recorded requests and stored state. Two table tests build a session by hand
// and open a fresh screen per case, while the nickname and avatar tests start from a real sandbox
// sign-in, since their requests need a token and a bound member. Sign-in state lives in the
// archived User, the saved credentials and the global gBindedUser, so the tests compare these with
// what the screen shows. Network work and transitions take time, hence the order used throughout:
// act, wait for the network, pump or advance, then check.
constexpr const char* kNicknamePath = "V201601/profile/setNickname";

// Flags such as isNamed and isPhoneBind are strings, "1" for yes, and nullopt means the field is
// absent, which differs from an empty string. The id and token are fixed; the id must match the
// "880001" expected in the rows test.
User session(std::optional<std::string> userName, std::optional<std::string> phone, std::optional<std::string> named,
             std::optional<std::string> phoneBound = "1")
{
    User user;
    user.userName = std::move(userName);
    user.userId = "880001";
    user.userToken = "token";
    user.userNick = "账号昵称";
    user.userPhone = std::move(phone);
    user.isNamed = std::move(named);
    user.isPhoneBind = std::move(phoneBound);
    return user;
}

// When bound is true the member's nick is expected in the row even if the account has one;
// otherwise the account nick is used, and with neither the row is blank.
struct RowsCase {
    const char* name;
    bool bound;                       // a community record with the nick "社区名"
    std::optional<std::string> nick;  // the archived account nick
    std::optional<std::string> phone;
    std::optional<std::string> named;
    std::string nickShown, phoneShown;
    bool nameArrowHidden;
};

TEST_F(UserCenterTest, RowsShowTheSessionAndTheBoundMember)
{
    // The mask starts at seven characters: the first three stay, the next four become stars and
    // the rest follows. So "13812345678" gives "138****5678" and "1234567" gives "123****", while
    // "123456" is shown whole. Both an absent and an empty phone read "未绑定".
    const std::vector<RowsCase> cases = {
        {"bound member", true, "账号昵称", "13812345678", "1", "社区名", "138****5678", true},
        {"account nick without a member", false, "账号昵称", "13812345678", "0", "账号昵称", "138****5678", false},
        {"neither nick", false, std::nullopt, std::nullopt, std::nullopt, "", "未绑定", false},
        {"empty phone", true, "n", "", "1", "社区名", "未绑定", true},
        {"short phone left alone", true, "n", "123456", "1", "社区名", "123456", true},
        {"seven characters masked", true, "n", "1234567", "1", "社区名", "123****", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The bound member is global, so it is set or cleared in every case before the screen
        // opens; otherwise the previous case's nick would show in the first row.
        if (c.bound)
            gBindedUser.replace(fnd::Json{{"id", "20001"}, {"nick", "社区名"}});
        else
            gBindedUser.clear();
        auto user = session("zhuying_qf", c.phone, c.named);
        // session() fills in a fixed nick, so the case's own value, which may be absent, has to
        // replace it here.
        user.userNick = c.nick;
        auto screen = openWithSession(user);
        ASSERT_TRUE(screen);
        auto table = screen->tableView();
        ASSERT_EQ(table->numberOfSections(), 3);
        EXPECT_EQ(table->numberOfRowsInSection(0), 4);
        EXPECT_EQ(table->numberOfRowsInSection(1), 1);
        EXPECT_EQ(table->numberOfRowsInSection(2), 1);
        EXPECT_EQ(table->rectForRow({0, 0}).height(), 47);
        EXPECT_EQ(table->rectForHeaderInSection(1).height(), 17);
        EXPECT_EQ(table->contentInset().top, 17);
        EXPECT_EQ(table->contentInset().bottom, -17);

        const char* titles[] = {"社区昵称", "用户ID", "岱澜账号", "手机号"};
        const std::string values[] = {c.nickShown, "880001", "zhuying_qf", c.phoneShown};
        for (int row = 0; row < 4; ++row) {
            auto cell = rowCell(*screen, 0, row);
            ASSERT_TRUE(cell) << row;
            EXPECT_EQ(cell->detaileLabel()->text(), titles[row]);
            EXPECT_EQ(cell->statusLabel()->text(), values[row]) << row;
        }
        // The arrow tells whether a row leads on. The first two rows show none and the phone row
        // keeps its arrow, while the account name row loses it once isNamed is "1"; "0" and an
        // absent flag both leave it visible.
        EXPECT_TRUE(rowCell(*screen, 0, 0)->cellAccessory()->isHidden());
        EXPECT_TRUE(rowCell(*screen, 0, 1)->cellAccessory()->isHidden());
        EXPECT_EQ(rowCell(*screen, 0, 2)->cellAccessory()->isHidden(), c.nameArrowHidden);
        EXPECT_FALSE(rowCell(*screen, 0, 3)->cellAccessory()->isHidden());
        auto password = rowCell(*screen, 1, 0);
        EXPECT_EQ(password->detaileLabel()->text(), "修改密码");
        EXPECT_TRUE(password->statusLabel()->isHidden());
        EXPECT_TRUE(table->cellForRow({2, 0}));
        // Back to the root so that the next case opens its screen on a clean stack.
        stack()->popToRootViewController(false);
        pump();
    }
}

// An empty opened stands for "an alert instead of a new screen". fieldEmptied records whether the
// tap cleared text left in the nickname pop-up.
struct TapCase {
    const char* name;
    ui::IndexPath row;
    std::optional<std::string> userName;
    std::string named, phoneBound;
    std::string opened; // the top screen after the tap; "" for the alert
    bool fieldEmptied;
};

TEST_F(UserCenterTest, RowTapsLeadWhereTheSessionSays)
{
    // For the phone row the account name is judged before the bound flag: "zt" plus 13 digits
    // makes 15 characters and raises the alert even with isPhoneBind "1". One digit less, or a
    // capital Z, and the flag decides between the unlock and lock screens. The name row opens the
    // editor when isNamed is "0" and does nothing when it is "1".
    const std::vector<TapCase> cases = {
        {"password", {1, 0}, "zhuying_qf", "1", "1", "ZTEditPasswordViewController", true},
        {"name, unnamed", {0, 2}, "zt13800138005120", "0", "1", "ZTEditAccountViewController", true},
        {"name, named", {0, 2}, "zhuying_qf", "1", "1", "ZTUserCenterViewController", false},
        {"phone, bound", {0, 3}, "zhuying_qf", "1", "1", "ZTUnLockViewController", true},
        {"phone, not bound", {0, 3}, "lanting_07", "1", "0", "ZTLockViewController", true},
        {"phone, zt and 15 characters", {0, 3}, "zt1380013800512", "0", "1", "", false},
        {"phone, zt and 14 characters", {0, 3}, "zt138001380051", "0", "1", "ZTUnLockViewController", true},
        {"phone, Zt is not the service's", {0, 3}, "Zt1380013800512", "0", "0", "ZTLockViewController", true},
        {"nickname row", {0, 0}, "zhuying_qf", "1", "1", "ZTUserCenterViewController", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto screen = openWithSession(session(c.userName, "13800138000", c.named, c.phoneBound));
        ASSERT_TRUE(screen);
        // Half-typed text is planted so that the check after the tap can tell a cleared field from
        // one that was never filled.
        screen->choiceView()->textField()->setText("半句");
        screen->tableView()->tapRow(c.row);
        // Checked before any time passes: the row must be deselected within the tap itself.
        EXPECT_FALSE(screen->tableView()->indexPathForSelectedRow());
        advance(1);
        if (c.opened.empty()) {
            auto alert = ui::AlertView::topAlert();
            ASSERT_TRUE(alert);
            EXPECT_EQ(alert->title(), "温馨提示");
            EXPECT_EQ(alert->message(), "请先更改账号名");
            EXPECT_EQ(alert->buttonTitleAtIndex(0), "确定");
            EXPECT_EQ(alert->numberOfButtons(), 1);
            alert->pressButtonAtIndex(0);
            EXPECT_EQ(topName(), "ZTUserCenterViewController");
        } else {
            EXPECT_EQ(topName(), c.opened);
        }
        EXPECT_EQ(screen->choiceView()->textField()->text(), c.fieldEmptied ? "" : "半句");
        stack()->popToRootViewController(false);
        pump();
    }
}

TEST_F(UserCenterTest, NicknameChecksInOrder)
{
    // The empty check ignores blanks but the length check counts them: " 1234567" is eight long
    // and passes, " 1234567 " is nine and fails. The last case is one four-byte character repeated
    // five times. It is refused although eight Chinese characters pass, so the limit of eight is
    // not in bytes (20 against 24) or characters (5 against 8); UTF-16 units, 10 against 8, fit
    // both.
    const std::vector<std::pair<std::string, std::optional<std::string_view>>> cases = {
        {"", "昵称不能为空"},
        {"   ", "昵称不能为空"},
        {"123456789", "昵称太长，请重新输入"},
        {"一二三四五六七八九", "昵称太长，请重新输入"},
        {" 1234567 ", "昵称太长，请重新输入"}, // blanks count
        {" 1234567", std::nullopt},
        {"一二三四五六七八", std::nullopt},
        {"\xF0\x9F\x8D\x91\xF0\x9F\x8D\x91\xF0\x9F\x8D\x91\xF0\x9F\x8D\x91\xF0\x9F\x8D\x91", "昵称太长，请重新输入"},
    };
    for (const auto& [nick, failure] : cases) {
        SCOPED_TRACE(nick);
        EXPECT_EQ(ZTUserCenterViewController::nickCheckFailure(nick), failure);
    }
}

// Starts each test signed in as the sandbox member with the account centre open, so the pop-up's
// request carries a real access token.
class NicknameTest : public UserCenterTest {
protected:
    void SetUp() override
    {
        UserCenterTest::SetUp();
        // A fatal assertion in the base SetUp returns from that function alone, so the failure has
        // to be asked for here before signing in.
        if (HasFatalFailure())
            return;
        signIn(kMember, kMemberPassword);
        screen = openAccountCentre();
        ASSERT_TRUE(screen);
    }
    // Types the nick and presses the confirming button, which is the property called cancelButton.
    // When the check refuses the nick no request starts, so the wait ends at once and the helper
    // serves both outcomes.
    void confirm(const std::string& nick)
    {
        screen->choiceView()->textField()->setText(nick);
        screen->choiceView()->cancelButton()->sendActions(ui::ControlEvent::TouchUpInside);
        waitFor([] { return net::runningTaskCount() == 0; });
        pump();
    }
    std::shared_ptr<ZTUserCenterViewController> screen;
};

TEST_F(NicknameTest, PopupOpensFromTheHeaderAndTheButtonsActByTag)
{
    EXPECT_TRUE(screen->maskView()->isHidden());
    screen->headerView()->changeNickBtn()->sendActions(ui::ControlEvent::TouchUpInside);
    EXPECT_FALSE(screen->maskView()->isHidden());
    EXPECT_EQ(screen->choiceView()->titlLabel()->text(), "修改昵称");
    EXPECT_EQ(screen->maskView()->frame(), ui::Screen::main().bounds());
    EXPECT_EQ(screen->choiceView()->frame().size, (ui::Size{300, 175}));
    EXPECT_EQ(screen->choiceView()->center(), screen->maskView()->center());

    // "取消" is the property called sureButton: its tag closes the pop-up.
    EXPECT_EQ(screen->choiceView()->sureButton()->title(ui::ControlState::Normal), "取消");
    screen->choiceView()->sureButton()->sendActions(ui::ControlEvent::TouchUpInside);
    EXPECT_TRUE(screen->maskView()->isHidden());
    EXPECT_EQ(server->requests(Service::Account, kNicknamePath).size(), 0u);

    // A refused check sends nothing and keeps the pop-up.
    screen->buttonclick_action();
    // Nine characters, one over the limit, so the refusal comes from the local check and the
    // request count below stays at zero.
    confirm("123456789");
    EXPECT_EQ(hudTexts(lastWindow()), (std::vector<std::string>{"昵称太长，请重新输入"}));
    EXPECT_FALSE(screen->maskView()->isHidden());
    EXPECT_EQ(server->requests(Service::Account, kNicknamePath).size(), 0u);
}

TEST_F(NicknameTest, AcceptedNicknameIsArchivedAndAnnounced)
{
    // The log must exist before the change is made, or the notice would go out unheard.
    NotificationLog log({"LoginStatusChanged"});
    screen->buttonclick_action();
    screen->choiceView()->textField()->becomeFirstResponder();
    confirm(" 山中客 ");
    auto request = server->lastRequest(Service::Account, kNicknamePath);
    ASSERT_TRUE(request);
    EXPECT_EQ(request->param("nickname"), " 山中客 ") << "sent as typed";
    EXPECT_FALSE(request->param("access_token").value_or("").empty());
    EXPECT_EQ(hudTexts(lastWindow()), (std::vector<std::string>{"昵称修改成功"}));
    // The new nick has to reach two places: the archive that other screens read back, and the user
    // object this screen already holds.
    EXPECT_EQ(User::defauleUser()->unarchiverUserInfo()->userNick, " 山中客 ");
    EXPECT_EQ(screen->user()->userNick, " 山中客 ");
    EXPECT_TRUE(screen->maskView()->isHidden());
    EXPECT_EQ(screen->choiceView()->textField()->text(), "");
    EXPECT_FALSE(screen->choiceView()->textField()->isFirstResponder());
    EXPECT_EQ(log.entries, (std::vector<std::string>{"LoginStatusChanged"}));
    // The row shows the community nick, which this pop-up does not change.
    EXPECT_EQ(rowCell(*screen, 0, 0)->statusLabel()->text(), "竹影清风");
}

TEST_F(NicknameTest, RefusalsShowTheServersTextAndKeepThePopup)
{
    // The first three replies carry an error number and text, and that text is shown whatever the
    // number. The last is a 500 with a body that is not JSON, so there is no server text and the
    // built-in message appears.
    struct Case {
        sandbox::Reply reply;
        std::string shown;
    };
    auto refusal = [](const char* errnoText, const char* errinfo) {
        return sandbox::Reply::jsonAsHTML(fnd::Json{{"errno", errnoText}, {"errinfo", errinfo}, {"data", nullptr}});
    };
    const std::vector<Case> cases = {
        {refusal("102", "登录已过期"), "登录已过期"},
        {refusal("106", "昵称含有敏感词"), "昵称含有敏感词"},
        {refusal("999", "服务升级中"), "服务升级中"},
        {sandbox::Reply::html("down", 500), "昵称修改失败!"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shown);
        answer(Service::Account, "POST", kNicknamePath, c.reply);
        // Made inside the loop so that every case starts with an empty log.
        NotificationLog log({"LoginStatusChanged"});
        screen->buttonclick_action();
        confirm("新名字");
        EXPECT_EQ(hudTexts(lastWindow()), (std::vector<std::string>{c.shown}));
        EXPECT_FALSE(screen->maskView()->isHidden());
        EXPECT_EQ(screen->choiceView()->textField()->text(), "新名字");
        EXPECT_NE(User::defauleUser()->unarchiverUserInfo()->userNick, "新名字");
        EXPECT_TRUE(log.entries.empty());
        // The next case expects exactly one message, so time passes here for this one to go.
        advance(3);
    }
}

TEST_F(NicknameTest, PopupRisesOverTheKeyboardOnlyWhileTheScreenShows)
{
    const ui::Point centre = screen->maskView()->center();
    screen->buttonclick_action();
    auto field = screen->choiceView()->textField();
    field->becomeFirstResponder();
    EXPECT_TRUE(ui::Keyboard::shared().isVisible());
    // The pop-up moves vertically only: x stays at the mask's centre and y becomes 140 while the
    // keyboard is up.
    EXPECT_EQ(screen->choiceView()->center(), (ui::Point{centre.x, 140}));
    field->resignFirstResponder();
    EXPECT_EQ(screen->choiceView()->center(), centre);

    // Covered by another screen, the pop-up no longer follows the keyboard.
    screen->tableView()->tapRow({1, 0});
    advance(1);
    ASSERT_EQ(topName(), "ZTEditPasswordViewController");
    // The keyboard is raised directly, without focusing the field, so the unchanged centre shows
    // that the covered screen ignores it.
    ui::Keyboard::shared().show();
    EXPECT_EQ(screen->choiceView()->center(), centre);
    // The keyboard is shared by the whole process, so it is put away before the next test.
    ui::Keyboard::shared().hide();
}

class AvatarTest : public NicknameTest {
protected:
    // Null both when nothing is presented and when something other than the cropper is, so it
    // serves to check presence as well as absence.
    std::shared_ptr<kit::ImageCropViewController> cropper() const
    {
        return std::dynamic_pointer_cast<kit::ImageCropViewController>(stack()->presentedViewController());
    }
    // The sheet, the album, its first picture: the cropper comes up.
    void pickFromAlbum()
    {
        screen->showActionSheetIsSetBK();
        auto sheet = ui::ActionSheet::topSheet();
        ASSERT_TRUE(sheet);
        EXPECT_EQ(sheet->buttonTitleAtIndex(0), "拍照");
        EXPECT_EQ(sheet->buttonTitleAtIndex(1), "从相册选择");
        EXPECT_EQ(sheet->buttonTitleAtIndex(sheet->cancelButtonIndex()), "取消");
        sheet->pressButtonWithTitle("从相册选择");
        advance(1);
        auto picker = ui::ImagePickerController::front();
        ASSERT_TRUE(picker);
        EXPECT_EQ(picker, screen->imagePicker());
        ASSERT_TRUE(picker->pickImageAtIndex(0));
        // Without animation: the cropper is up before any time passes.
        pump();
        ASSERT_TRUE(cropper());
        EXPECT_EQ(cropper()->cropSize(), (ui::Size{150, 150}));
        EXPECT_EQ(cropper()->cropMode(), kit::ImageCropMode::Custom);
        EXPECT_EQ(cropper()->view()->backgroundColor(), ui::Color::white());
    }
};

TEST_F(AvatarTest, ACroppedPictureBecomesTheAvatar)
{
    pickFromAlbum();
    NotificationLog log({"LoginStatusChanged"});
    cropper()->crop();
    // The edit follows the upload, so an idle network alone might be the gap between the two.
    // Requiring one recorded edit makes sure the second request was sent too.
    waitFor([&] { return net::runningTaskCount() == 0 && edits() == 1; });
    waitFor([] { return net::runningTaskCount() == 0; });
    pump();

    auto upload = server->lastRequest(Service::Community, "storage/upload");
    ASSERT_TRUE(upload);
    // An avatar goes up without a watermark and names neither place nor bucket, unlike the photos
    // of a post, which send all three.
    EXPECT_EQ(upload->param("is_watermark"), "0");
    EXPECT_FALSE(upload->param("place"));
    EXPECT_FALSE(upload->param("bucket"));
    auto edit = server->lastRequest(Service::Community, "user/edit");
    ASSERT_TRUE(edit);
    const auto avatarId = edit->param("avatar_id");
    ASSERT_TRUE(avatarId);
    EXPECT_EQ(edit->formItems.size(), 1u) << "only the avatar is sent";
    EXPECT_EQ(hudTexts(keyWindow()), (std::vector<std::string>{"头像更换成功"}));
    ASSERT_TRUE(gBindedUser.entity()->avatar);
    // The id sent in the edit must be the one the bound member now holds, which ties the upload,
    // the edit and the local record together.
    EXPECT_EQ(gBindedUser.entity()->avatar->id, *avatarId);

    // The notice waits for the cropper to go.
    EXPECT_TRUE(log.entries.empty());
    advance(1);
    EXPECT_FALSE(cropper());
    EXPECT_EQ(log.entries, (std::vector<std::string>{"LoginStatusChanged"}));

    // The camera is not there without its folder.
    screen->showActionSheetIsSetBK();
    ui::ActionSheet::topSheet()->pressButtonWithTitle("拍照");
    // The refusal is a message alone; nothing is presented over the stack.
    EXPECT_EQ(hudTexts(keyWindow()), (std::vector<std::string>{"该设备不支持相机。"}));
    EXPECT_FALSE(stack()->presentedViewController());
}

TEST_F(AvatarTest, RefusedEditAndEmptyUploadChangeNothing)
{
    // A copy of the id, so a later change to the member's avatar would show up in the comparison.
    const auto before = gBindedUser.entity()->avatar->id;
    NotificationLog log({"LoginStatusChanged"});

    // A refused edit: the server's text, the cropper gone, the member as it was.
    answer(Service::Community, "POST", "user/edit",
           sandbox::Reply::json(sandbox::communityEnvelope(3, "头像审核未通过", 0)));
    pickFromAlbum();
    cropper()->crop();
    waitFor([&] { return net::runningTaskCount() == 0 && edits() == 1; });
    waitFor([] { return net::runningTaskCount() == 0; });
    pump();
    EXPECT_EQ(hudTexts(keyWindow()), (std::vector<std::string>{"头像审核未通过"}));
    advance(1);
    EXPECT_FALSE(cropper());
    EXPECT_EQ(gBindedUser.entity()->avatar->id, before);

    // An upload that lists no file: no edit, the cropper stays until cancelled.
    answer(Service::Community, "POST", "storage/upload",
           sandbox::Reply::json(sandbox::communityEnvelope(0, "", 0, {{"files", fnd::Json::array()}})));
    pickFromAlbum();
    cropper()->crop();
    // No edit is expected here, so an idle network is all there is to wait for.
    waitFor([] { return net::runningTaskCount() == 0; });
    advance(1);
    EXPECT_TRUE(cropper());
    // The count still includes the refused edit from the first half, so one means that the empty
    // upload added none.
    EXPECT_EQ(edits(), 1u);
    cropper()->cancel();
    advance(1);
    EXPECT_FALSE(cropper());
    // The log has been open since the start, so this covers both the refused edit and the
    // cancelled crop.
    EXPECT_TRUE(log.entries.empty());
}

TEST_F(NicknameTest, SignOutForgetsTheAccountAndStopsThePoll)
{
    NotificationLog log({"LoginStatusChanged"});
    // Without saved credentials beforehand, finding none after the sign-out would prove nothing.
    ASSERT_TRUE(ZTSavedCredentials::userName());
    screen->tableView()->tapRow({2, 0});
    advance(1);

    // Signing out keeps the archive but empties the fields that identify the login. The phone and
    // the two flags stay, so the user still loads yet isLogin() is false.
    auto user = User::defauleUser()->unarchiverUserInfo();
    EXPECT_FALSE(user->userToken);
    EXPECT_FALSE(user->userName);
    EXPECT_FALSE(user->userId);
    EXPECT_FALSE(user->userCode);
    EXPECT_FALSE(user->userPassword);
    EXPECT_EQ(user->userPhone, "13800138000");
    EXPECT_EQ(user->isNamed, "1");
    EXPECT_EQ(user->isPhoneBind, "1");
    EXPECT_FALSE(user->isLogin());
    EXPECT_FALSE(ZTSavedCredentials::userName());
    EXPECT_FALSE(ZTSavedCredentials::password());
    EXPECT_FALSE(gBindedUser.isPresent());
    EXPECT_EQ(log.entries, (std::vector<std::string>{"LoginStatusChanged"}));
    EXPECT_EQ(stackNames(), (std::vector<std::string>{"RootViewController"}));
    EXPECT_TRUE(loginScreen()->view()->window());

    // The count is taken after the sign-out, since earlier polls are legitimate. Any growth while
    // the clock runs on would mean the message poll is still alive.
    const auto polls = server->requests(Service::Community, "message/list").size();
    advance(400);
    pump();
    EXPECT_EQ(server->requests(Service::Community, "message/list").size(), polls);
}

} // namespace
