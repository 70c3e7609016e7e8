// The profile page with its editors against the sandbox: the rows from the
// member's record, the nickname, signature, e-mail and gender edits, and the
// round avatar through the album and the cropper.
#include "app/account/BindedUser.h"
#include "app/account/ZTAccountInfoViewController.h"
#include "app/account/ZTAccountViewCell.h"
#include "app/account/ZTGenderViewController.h"
#include "app/account/ZTTextFiledEditInfoViewController.h"
#include "app/service/entity/ZTAccountEntity.h"
#include "app/shell/CodeScreens.h"
#include "app/shell/views/BadgeView.h"
#include "platform/foundation/JsonFull.h"
#include "platform/foundation/Settings.h"
#include "platform/kit/ImageCropViewController.h"
#include "platform/ui/ActionSheet.h"
#include "platform/ui/ImagePickerController.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Switch.h"
#include "platform/ui/TextField.h"
#include "tests/app_usercenter/UserCenterTestSupport.h"
#include "tests/support/Pictures.h"

#include <fstream>

namespace {

using namespace usercentertest;
using sandbox::Service;

// Works without a sign-in: these tests put a record into gBindedUser and open the page on it.
class ProfileTest : public UserCenterTest {
protected:
    // Lays the page out after the push, so that the table has cells to look up. The result is null
    // if another screen is on top, which callers check first.
    std::shared_ptr<ZTAccountInfoViewController> openProfile()
    {
        stack()->pushViewController(CodeScreens::make("ZTAccountInfoViewController"), false);
        pump();
        auto page = topAs<ZTAccountInfoViewController>();
        if (page)
            page->view()->layoutIfNeeded();
        return page;
    }
    // Gives null when the row has no cell or the cell is of another type.
    static std::shared_ptr<ZTAccountViewCell> cell(ZTAccountInfoViewController& page, int section, int row)
    {
        return std::dynamic_pointer_cast<ZTAccountViewCell>(page.tableView()->cellForRow({section, row}));
    }
    // The grey value of a row of section 1.
    static std::string shown(ZTAccountInfoViewController& page, int row)
    {
        auto c = cell(page, 1, row);
        return c && c->middleLabel() ? c->middleLabel()->text() : "<none>";
    }
};

// Fills the page twice, from the bound member and then from a record sent with a notification, to
// see that the second replaces the first completely.
TEST_F(ProfileTest, RowsFillFromTheMemberAndFromTheNotificationsRecord)
{
    gBindedUser.replace(fnd::Json{{"id", "20001"},
                                  {"nick", "竹影"},
                                  {"gender", "f"},
                                  {"intro", "爱喝茶"},
                                  {"avatar", {{"id", "a1"}, {"url", "http://127.0.0.1:1/a1.png"}}}});
    auto page = openProfile();
    ASSERT_TRUE(page);
    auto table = page->tableView();
    ASSERT_EQ(table->numberOfSections(), 2);
    EXPECT_EQ(table->numberOfRowsInSection(0), 1);
    EXPECT_EQ(table->numberOfRowsInSection(1), 3);
    // The avatar row is 60 high, the text rows 44, and a header of 5 separates the two groups.
    EXPECT_EQ(table->rectForRow({0, 0}).height(), 60);
    EXPECT_EQ(table->rectForRow({1, 0}).height(), 44);
    EXPECT_EQ(table->rectForHeaderInSection(1).height(), 5);
    EXPECT_EQ(table->separatorStyle(), ui::TableViewCellSeparatorStyle::None);
    EXPECT_FALSE(table->bounces());
    EXPECT_EQ(page->title(), "我的资料");
    EXPECT_FALSE(stack()->isNavigationBarHidden()) << "the title and the back button show";

    const char* titles[] = {"昵称", "性别", "个性签名"};
    for (int row = 0; row < 3; ++row)
        EXPECT_EQ(cell(*page, 1, row)->textLabel()->text(), titles[row]);
    EXPECT_EQ(cell(*page, 0, 0)->textLabel()->text(), "头像");
    // Data is indexed by section and row. For the avatar the middle value is the picture's
    // address, which is not shown as text.
    EXPECT_EQ(page->data()[0][0].middle, "http://127.0.0.1:1/a1.png");
    EXPECT_EQ(shown(*page, 0), "竹影");
    EXPECT_EQ(shown(*page, 1), "女");
    EXPECT_EQ(shown(*page, 2), "爱喝茶");

    // A record as the notification's object; any other object changes nothing.
    auto record = std::make_shared<ZTAccountEntity>();
    // Only the nickname and an unknown gender are set. The signature is left out on purpose, so
    // its row must become empty and not keep the old text.
    record->nick = "清风";
    record->gender = "x";
    fnd::NotificationCenter::defaultCenter().post(ZTAccountInfoViewController::kRefreshAccountNotification, nullptr,
                                                  record);
    EXPECT_EQ(shown(*page, 0), "清风");
    EXPECT_EQ(shown(*page, 1), "");
    EXPECT_EQ(shown(*page, 2), "");
    // Reused cards keep nothing of their previous row.
    for (int row = 0; row < 3; ++row) {
        // A card may lack the picture view or hide it; either way no avatar shows in a text row.
        auto image = cell(*page, 1, row)->middleImageView();
        EXPECT_TRUE(!image || image->isHidden()) << row;
    }
    auto avatarLabel = cell(*page, 0, 0)->middleLabel();
    EXPECT_TRUE(!avatarLabel || avatarLabel->isHidden());
    // Here the object is a plain string, so the page must ignore it even though the text equals
    // the current nickname.
    fnd::NotificationCenter::defaultCenter().post(ZTAccountInfoViewController::kRefreshAccountNotification, nullptr,
                                                  std::string("清风"));
    // Compares the pointers: the page still holds the very record posted before.
    EXPECT_EQ(page->account(), record);
}

// Checks the gender codes with the ordinary table first and then with a table that lacks an entry.
TEST_F(ProfileTest, GenderTextsComeFromTheLocalisationTable)
{
    struct Case {
        std::optional<std::string> gender;
        std::optional<std::string> text;
    };
    // An unknown, an empty and a missing code all give no text, which is different from giving an
    // empty one.
    for (const auto& c : {Case{"m", "男"}, Case{"f", "女"}, Case{"i", "保密"}, Case{"x", std::nullopt},
                          Case{"", std::nullopt}, Case{std::nullopt, std::nullopt}}) {
        SCOPED_TRACE(c.gender.value_or("(none)"));
        EXPECT_EQ(ZTAccountInfoViewController::getGenderText(c.gender), c.text);
    }
    // A table without the entry shows its key.
    const auto resources = home() / "resources";
    std::filesystem::create_directories(resources);
    // The table has the entry for one gender only, so the lookup of the other has to fall back to
    // its key.
    std::ofstream(resources / "Localizable.json") << R"({"account-sex-man": "男"})";
    // Lookups have already been made with the ordinary table, so the new directory must take
    // effect while the program runs.
    fnd::Settings::set("resources", resources.string());
    EXPECT_EQ(ZTAccountInfoViewController::getGenderText("m"), "男");
    EXPECT_EQ(ZTAccountInfoViewController::getGenderText("f"), "account-sex-woman");
    // Clears the setting, so that later lookups do not go to this reduced table.
    fnd::Settings::set("resources", std::nullopt);
}

// Covers the look of a card: its background by position, its size in the table, its accessory by
// type, and its layout with a picture.
TEST_F(ProfileTest, CardsChooseTheirBackgroundByPlaceAndTheirAccessoryByType)
{
    struct Place {
        int row, rows;
        bool loginout;
        const char* name;
    };
    // A single row gets the fully rounded card; in a group of three the first, middle and last
    // rows get their own pictures. The last entry is also a middle row, which shows that a
    // sign-out card ignores its place.
    for (const auto& p : {Place{0, 1, false, "common_card_background"}, Place{0, 3, false, "common_card_top_background"},
                          Place{1, 3, false, "common_card_middle_background"},
                          Place{2, 3, false, "common_card_bottom_background"},
                          Place{1, 3, true, "common_button_big_red"}}) {
        SCOPED_TRACE(p.name);
        EXPECT_EQ(ZTAccountViewCell::backgroundName({0, p.row}, p.rows, p.loginout), p.name);
    }

    gBindedUser.replace(fnd::Json{{"id", "20001"}, {"nick", "竹影"}});
    auto page = openProfile();
    ASSERT_TRUE(page);
    const double width = page->tableView()->bounds().width();
    for (int row = 0; row < 3; ++row) {
        auto c = cell(*page, 1, row);
        // The card is 5 narrower than the table on each side, hence the width less 10.
        EXPECT_EQ(c->frame().x(), 5);
        EXPECT_EQ(c->frame().width(), width - 10);
        auto normal = std::dynamic_pointer_cast<ui::ImageView>(c->backgroundView());
        auto selected = std::dynamic_pointer_cast<ui::ImageView>(c->selectedBackgroundView());
        ASSERT_TRUE(normal && selected);
        const std::string name = ZTAccountViewCell::backgroundName({1, row}, 3, false);
        // File names are built from the background's name, with "_highlighted" added before the
        // scale suffix for the selected state.
        EXPECT_EQ(normal->image().name(), name + "@2x.png");
        EXPECT_EQ(selected->image().name(), name + "_highlighted@2x.png");
        // The picture is stretched to the size of the card, so it has to be resizable.
        EXPECT_TRUE(normal->image().isResizable());
        EXPECT_EQ(c->selectionStyle(), ui::TableViewCellSelectionStyle::None);
    }
    auto avatar = cell(*page, 0, 0);
    EXPECT_EQ(std::dynamic_pointer_cast<ui::ImageView>(avatar->backgroundView())->image().name(),
              "common_card_background@2x.png");
    ASSERT_TRUE(avatar->middleImageView());
    // In a row of height 60 a picture of 45 leaves 7.5 above and below. The corner radius of 22 is
    // about half its side, which makes it round.
    EXPECT_EQ(avatar->middleImageView()->frame(), (ui::Rect{227.5, 7.5, 45, 45}));
    EXPECT_EQ(avatar->middleImageView()->layer().cornerRadius, 22);
    auto nick = cell(*page, 1, 0);
    EXPECT_EQ(nick->middleLabel()->frame(), (ui::Rect{70, 0, 200, 44}));
    EXPECT_EQ(nick->textLabel()->font().pointSize(), 14);
    // The badge is already in place on an ordinary row and merely hidden.
    EXPECT_TRUE(nick->badgeView()->isHidden());
    EXPECT_EQ(nick->badgeView()->frame().origin, (ui::Point{72, 20}));

    // Accessories by type; a sign-out card has none and a centred white title.
    auto loose = std::make_shared<ZTAccountViewCell>("cell");
    loose->setCellType(1);
    auto label = std::dynamic_pointer_cast<ui::Label>(loose->accessoryView());
    ASSERT_TRUE(label);
    EXPECT_EQ(label->frame().size, (ui::Size{80, 44}));
    loose->setCellType(2);
    EXPECT_EQ(std::dynamic_pointer_cast<ui::ImageView>(loose->accessoryView())->image().name(), "common_icon_arrow@2x.png");
    loose->setCellType(3);
    EXPECT_TRUE(std::dynamic_pointer_cast<ui::Switch>(loose->accessoryView()));
    // The cell still has the switch from type 3, so an unknown type must remove the old accessory
    // and not just add none.
    loose->setCellType(9);
    EXPECT_FALSE(loose->accessoryView());
    // Gives the cell an arrow first; otherwise its absence on the sign-out card would prove
    // nothing.
    loose->setCellType(2);
    loose->setIsLoginout(true);
    EXPECT_FALSE(loose->accessoryView());
    EXPECT_EQ(loose->textLabel()->textAlignment(), ui::TextAlignment::Center);
    EXPECT_EQ(loose->textLabel()->textColor(), ui::Color::white());

    // A picture in the standard image view moves the title right of it.
    loose->setIsLoginout(false);
    loose->setFrame({0, 0, 375, 60});
    loose->textLabel()->setText("头像");
    // The picture is 20 by 20, but the layout gives its view 45 by 45 whatever its own size.
    loose->imageView()->setImage(ui::Image::withColor(ui::Color::red(), {20, 20}));
    loose->layoutIfNeeded();
    EXPECT_EQ(loose->imageView()->frame(), (ui::Rect{8, 8, 45, 45}));
    // The picture starts at 8 and is 45 wide, so the title may not begin before 53.
    EXPECT_GE(loose->textLabel()->frame().x(), 53);
}

// Tries the editor's check directly, without a screen or a request. No value means that the text
// is accepted.
TEST_F(ProfileTest, EditorChecksByType)
{
    EXPECT_EQ(std::make_shared<ZTTextFiledEditInfoViewController>()->textFieldType(), 0) << "e-mail by default";
    using Editor = ZTTextFiledEditInfoViewController;
    struct Case {
        int type;
        std::string text;
        std::optional<std::string_view> refusal;
    };
    const std::string twenty = "竹影清风竹影清风竹影清风竹影清风竹影清风";
    // Nicknames of 3 to 20 UTF-16 units pass, both ends included. Two emoji make four units and
    // are accepted, though two Chinese characters are too short. Blanks, tabs and line breaks are
    // refused even when the length fits. An e-mail only has to be filled in, and a signature may
    // be empty.
    const std::vector<Case> cases{
        {0, "", "请填写邮箱"},
        {0, "a@b.cn", std::nullopt},
        {1, "", "请填写昵称"},
        {1, "竹影", "昵称长度为3-20个字符."},
        {1, "竹影清", std::nullopt},
        {1, twenty, std::nullopt},
        {1, twenty + "a", "昵称长度为3-20个字符."},
        {1, "😀😀", std::nullopt}, // four UTF-16 units
        {1, "竹 影清", "昵称不能包含空字符."},
        {1, "竹\t影清", "昵称不能包含空字符."},
        {1, "竹影\n清", "昵称不能包含空字符."},
        {2, "", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.type) + " " + c.text);
        EXPECT_EQ(Editor::checkText(c.type, c.text), c.refusal);
    }
}

// Signs in to the sandbox, so that edits are really sent and the member's record can change, and
// starts each test on the open profile page.
class ProfileEditTest : public ProfileTest {
protected:
    void SetUp() override
    {
        ProfileTest::SetUp();
        // A fatal assertion in the base SetUp only leaves that function, so without this check the
        // sign-in would go on with a fixture that is not ready.
        if (HasFatalFailure())
            return;
        // Comes before the page is opened, so that its rows are filled from the signed-in member.
        signIn(kMember, kMemberPassword);
        page = openProfile();
        ASSERT_TRUE(page);
    }
    // Opens an editor the way a user does, by tapping a row of section 1; row 0 is the nickname
    // and row 2 the signature.
    std::shared_ptr<ZTTextFiledEditInfoViewController> openEditor(int row)
    {
        page->tableView()->tapRow({1, row});
        advance(1);
        auto editor = topAs<ZTTextFiledEditInfoViewController>();
        if (editor)
            editor->view()->layoutIfNeeded();
        return editor;
    }
    // Calls the commit handler directly in place of tapping the bar button, then lets the request
    // and its effects settle.
    void commit(ZTTextFiledEditInfoViewController& editor, const std::string& text)
    {
        editor.textField()->setText(text);
        editor.commitBtnClick();
        settle();
    }
    // Kept for the whole test, so that its rows can be read again after an editor has popped back
    // to it.
    std::shared_ptr<ZTAccountInfoViewController> page;
};

// Takes a nickname through a refusal on the device and then a successful edit, checking each place
// that has to follow.
TEST_F(ProfileEditTest, ANicknameIsSentAndTheRowTheMemberAndTheSideMenuFollow)
{
    auto editor = openEditor(0);
    ASSERT_TRUE(editor);
    EXPECT_EQ(editor->textFieldType(), 1);
    EXPECT_EQ(editor->title(), "修改昵称");
    EXPECT_EQ(editor->textField()->placeholder(), "请输入3-20个字符的昵称");
    ASSERT_TRUE(editor->navigationbar()->rightItem());
    EXPECT_EQ(editor->navigationbar()->rightItem()->title(), "完成");
    // The field takes 320 of 375 parts of the width. On a screen 375 wide that is 320, centred
    // with 27.5 on each side.
    const double side = 320.0 / 375 * 375;
    EXPECT_EQ(editor->textField()->frame(), (ui::Rect{(375 - side) / 2, 74, side, 40}));

    // Refused here: nothing is sent.
    commit(*editor, "竹");
    EXPECT_EQ(hudTexts(keyWindow()), (std::vector<std::string>{"昵称长度为3-20个字符."}));
    EXPECT_EQ(edits(), 0u);

    // Created after the refused text, so the single entry expected at the end belongs to the
    // accepted edit.
    NotificationLog log({"LoginStatusChanged"});
    commit(*editor, "竹影清风二");
    auto edit = server->lastRequest(Service::Community, "user/edit");
    ASSERT_TRUE(edit);
    EXPECT_EQ(edit->param("nick"), "竹影清风二");
    // An edit sends just the field that changed, so the other values of the profile cannot be
    // overwritten by it.
    EXPECT_EQ(edit->formItems.size(), 1u);
    EXPECT_EQ(hudTexts(keyWindow()), (std::vector<std::string>{"修改昵称成功."}));
    // The editor pops by itself after success, within this second.
    advance(1);
    EXPECT_EQ(topName(), "ZTAccountInfoViewController");
    EXPECT_EQ(gBindedUser.text("nick"), "竹影清风二");
    EXPECT_EQ(shown(*page, 0), "竹影清风二");
    EXPECT_EQ(log.entries, (std::vector<std::string>{"LoginStatusChanged"}));
}

// Uses the two editor types with the least local checking, so that the server's answer decides.
TEST_F(ProfileEditTest, AnEmptySignatureIsSentAndARefusedEmailStaysWithTheServersMessage)
{
    auto editor = openEditor(2);
    ASSERT_TRUE(editor);
    EXPECT_EQ(editor->title(), "个性签名");
    commit(*editor, "");
    auto edit = server->lastRequest(Service::Community, "user/edit");
    ASSERT_TRUE(edit);
    // The empty text must travel as a parameter that is present, since leaving it out could not
    // clear the old signature.
    EXPECT_EQ(edit->param("intro"), "");
    EXPECT_EQ(hudTexts(keyWindow()), (std::vector<std::string>{"修改签名成功."}));
    advance(1);
    EXPECT_EQ(topName(), "ZTAccountInfoViewController");
    EXPECT_EQ(gBindedUser.text("intro"), "");

    // An e-mail editor (no row opens one).
    auto email = std::make_shared<ZTTextFiledEditInfoViewController>();
    stack()->pushViewController(email, false);
    pump();
    EXPECT_EQ(email->title(), "绑定邮箱");
    EXPECT_EQ(email->navigationbar()->rightItem()->title(), "提交");
    const auto before = gBindedUser.text("email");
    // The local check asks only for some text, so this passes it and the server is the one to
    // refuse.
    commit(*email, "not-an-address");
    EXPECT_EQ(server->lastRequest(Service::Community, "user/edit")->param("email"), "not-an-address");
    EXPECT_EQ(hudTexts(keyWindow()), (std::vector<std::string>{"邮箱格式不正确"}));
    advance(1);
    EXPECT_EQ(topName(), "ZTTextFiledEditInfoViewController") << "the editor stays";
    // The member's record changes only when an edit is accepted.
    EXPECT_EQ(gBindedUser.text("email"), before);

    // A transport failure shows nothing.
    answer(Service::Community, "POST", "user/edit", sandbox::Reply::text("down", "text/plain", 502));
    // Lets the refusal's message disappear first; the next check expects an empty window and would
    // otherwise find the old text.
    advance(2);
    commit(*email, "zhuying@plumgrove.cn");
    EXPECT_TRUE(hudTexts(keyWindow()).empty());
    EXPECT_EQ(topName(), "ZTTextFiledEditInfoViewController");
}

// The gender list has no commit button: the tap on a row is itself the edit.
TEST_F(ProfileEditTest, AGenderTapSendsItsValueAndPops)
{
    page->tableView()->tapRow({1, 1});
    advance(1);
    auto list = topAs<ZTGenderViewController>();
    ASSERT_TRUE(list);
    EXPECT_EQ(list->title(), "性别");
    const char* texts[] = {"男", "女", "保密"};
    for (int row = 0; row < 3; ++row)
        EXPECT_EQ(list->tableView()->cellForRow({0, row})->textLabel()->text(), texts[row]);

    list->tableView()->tapRow({0, 2});
    settle();
    // Row 2 stands for "保密" and is sent as the code "i", which the profile row turns back into the
    // same text.
    EXPECT_EQ(server->lastRequest(Service::Community, "user/edit")->param("gender"), "i");
    advance(1);
    EXPECT_EQ(topName(), "ZTAccountInfoViewController");
    EXPECT_EQ(shown(*page, 1), "保密");
}

// Adds the way from the avatar row through the album to the cropper on top of the signed-in
// profile page.
class AvatarRoadTest : public ProfileEditTest {
protected:
    // Row 0, "从相册选取", the album's first picture: the round cropper is pushed.
    std::shared_ptr<kit::ImageCropViewController> pickFromAlbum()
    {
        // The base class has to be named, because this method hides the base method of the same
        // name and an unqualified call would not compile.
        return UserCenterTest::pickFromAlbum([this] { page->tableView()->tapRow({0, 0}); });
    }
};

// Follows the crop in its order: shown on the page first, then uploaded, then set on the member by
// an edit.
TEST_F(AvatarRoadTest, ACropShowsAtOnceUploadsAndBecomesTheMembersAvatar)
{
    auto cropper = pickFromAlbum();
    ASSERT_TRUE(cropper);
    EXPECT_EQ(cropper->cropMode(), kit::ImageCropMode::Circle);
    // The size is in points. At two pixels a point it gives the 180 by 180 pixels expected further
    // down.
    EXPECT_EQ(cropper->cropSize(), (ui::Size{90, 90}));

    NotificationLog log({"LoginStatusChanged"});
    cropper->crop();
    // Before any reply: the crop on row 0 and the cropper leaving.
    ASSERT_TRUE(page->middleImage());
    EXPECT_EQ(page->middleImage().pixelSize(), (ui::Size{180, 180}));
    // The row shows the page's own copy of the crop, so the new avatar is visible without any
    // download.
    EXPECT_EQ(cell(*page, 0, 0)->middleImageView()->image(), page->middleImage());
    advance(1);
    EXPECT_EQ(topName(), "ZTAccountInfoViewController");

    // Both conditions are needed: the task count alone could be zero before the edit is sent, and
    // the edit alone may still be waiting for its reply.
    waitFor([&] { return edits() == 1 && net::runningTaskCount() == 0; });
    pump();
    const auto avatarId = uploadedAvatarId();
    ASSERT_TRUE(avatarId);
    std::vector<std::uint8_t> png;
    const auto upload = server->lastRequest(Service::Community, "storage/upload");
    // An upload can carry plain form fields too; the part with a file name is the picture.
    for (const auto& part : upload->parts)
        if (!part.fileName.empty())
            png.assign(part.content.begin(), part.content.end());
    // Decoding the uploaded bytes shows that the full crop was sent and not a reduced copy.
    EXPECT_EQ(ui::Image::fromData(png).pixelSize(), (ui::Size{180, 180}));
    EXPECT_EQ(hudTexts(keyWindow()), (std::vector<std::string>{"头像更换成功"}));
    ASSERT_TRUE(gBindedUser.entity()->avatar);
    // The id given for the upload has to be the one the member ends up with, which ties the two
    // requests together.
    EXPECT_EQ(gBindedUser.entity()->avatar->id, *avatarId);
    // The row's data moves on to the server's address even though the picture on screen remains
    // the local crop.
    EXPECT_EQ(page->data()[0][0].middle, gBindedUser.entity()->avatar->url);
    EXPECT_EQ(cell(*page, 0, 0)->middleImageView()->image(), page->middleImage()) << "the crop stays shown";
    EXPECT_EQ(log.entries, (std::vector<std::string>{"LoginStatusChanged"}));
}

TEST_F(AvatarRoadTest, ARefusedEditShowsTheServersTextAndChangesNothing)
{
    // The checks are in the shared helper, which is handed this page's way to the cropper.
    cropWithTheEditRefused([this] { return pickFromAlbum(); });
}

TEST_F(AvatarRoadTest, AFailedUploadSaysSoAndACancelPops)
{
    const auto before = gBindedUser.text("avatar_id");
    // The upload is the first of the two requests, so its failure means there is no new picture to
    // set on the member.
    answer(Service::Community, "POST", "storage/upload", sandbox::Reply::text("down", "text/plain", 502));
    // The last argument names the screen that must be on top again after the cancel.
    cropFailsThenCancelPops([this] { return pickFromAlbum(); }, "ZTAccountInfoViewController");
    // Compared with the value read before the attempt: neither the failure nor the cancel may
    // touch the avatar.
    EXPECT_EQ(gBindedUser.text("avatar_id"), before);
}

} // namespace
