// The community nickname screen: the field's starting value, the local
// checks, the check and edit against the sandbox, and the road from the
// sign-in form through the nickname to the side-menu container.
#include "app/account/ZTNickChangeViewController.h"
#include "platform/foundation/JsonFull.h"
#include "platform/ui/TextField.h"
#include "tests/app_signin/SignInTestSupport.h"

namespace {

using namespace signintest;

// The check is a GET with the name in its query, the edit a POST with the name in its form; the
// request log is searched by these paths.
constexpr const char* kCheckPath = "user/check_nick";
constexpr const char* kEditPath = "user/edit";

// Starts each test from the launched application with the nickname scene registered. The helpers
// sign in, press save and read the sandbox's log and records, so a test can compare what the
// screen shows with what the server received and kept.
class NickChangeTest : public SignInTest {
protected:
    void SetUp() override
    {
        SignInTest::SetUp();
        // The scene has to be registered before a sign-in opens it by name.
        Storyboards::registerScene<ZTNickChangeViewController>(Storyboards::kHome, "ZTNickChangeViewController");
        launch();
    }

    // The member without a community nickname signs in through the form and
    // lands on the nickname screen.
    std::shared_ptr<ZTNickChangeViewController> signInWithoutNick()
    {
        fill(kMemberWithoutNick, kMemberWithoutNickPassword);
        tapLogin();
        // Two entries mean the root and the screen pushed over it. If that screen is another one,
        // the cast below gives null, so callers assert the result.
        settle([&] { return stackNames().size() == 2; });
        return std::dynamic_pointer_cast<ZTNickChangeViewController>(stack()->topViewController());
    }

    // Replaces the field's whole text and taps save. It returns without waiting for the server, so
    // callers settle or wait before they look at a reply.
    static void save(const std::shared_ptr<ZTNickChangeViewController>& screen, const std::string& nick)
    {
        screen->nickField()->setText(nick);
        screen->saveButton()->sendActions(ui::ControlEvent::TouchUpInside);
    }

    // Both counts cover the log since the start or the last clearLog(), not just the latest save.
    std::size_t checks() const { return server->requests(sandbox::Service::Community, kCheckPath).size(); }
    std::size_t edits() const { return server->requests(sandbox::Service::Community, kEditPath).size(); }

    // The sample member's community record as the sandbox keeps it.
    sandbox::Json serverRecord()
    {
        // The record is copied out inside withState, so it is a snapshot: call again after a save
        // to see the new values. It stays null when no member matches.
        sandbox::Json record;
        server->withState([&](sandbox::Json& state) {
            for (const auto& m : state["account_area"]["members"])
                if (m["username"] == kMemberWithoutNick)
                    record = m["community"];
        });
        return record;
    }

    // This reference keeps the screen alive after it leaves the stack, so a test about its release
    // must reset it.
    std::shared_ptr<ZTNickChangeViewController> screen;
};

struct PrefillCase {
    std::optional<std::string> userNick;
    std::string shown;
};

TEST_F(NickChangeTest, GeneratedAccountNicknamesAreNotOfferedInTheField)
{
    // A nickname counts as generated when it starts with lower-case "zt" and has at least 15
    // characters. Characters are counted, not bytes: "zt" with twelve Chinese characters is 38
    // bytes but only 14 characters, so it is offered, and one more character hides it.
    const std::vector<PrefillCase> cases = {
        {"zt880002xinya2016", ""},
        {"zt1380013800012", ""},              // 15 characters
        {"zt138001380001", "zt138001380001"}, // 14 characters
        {"zt竹影清风竹影清风竹影清风竹", ""},  // 15 characters, most of them Chinese
        {"zt竹影清风竹影清风竹影清风", "zt竹影清风竹影清风竹影清风"},
        {"Zt1380013800012", "Zt1380013800012"},
        {"my_zt_long_nickname", "my_zt_long_nickname"},
        {"竹影清风", "竹影清风"},
        {std::nullopt, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.userNick.value_or("(none)"));
        auto user = User::defauleUser();
        // The nickname must be in place before the view loads, because that is when the field is
        // filled; hence a new screen for every row.
        user->userNick = c.userNick;
        ASSERT_TRUE(user->archive());
        auto nick = Storyboards::instantiateAs<ZTNickChangeViewController>(Storyboards::kHome,
                                                                           "ZTNickChangeViewController");
        ASSERT_TRUE(nick);
        nick->loadViewIfNeeded();
        EXPECT_EQ(nick->nickField()->text(), c.shown);
        // The rule is also asked directly, which tells a wrong rule from a screen that fails to
        // apply it.
        EXPECT_EQ(ZTNickChangeViewController::prefilledNick(c.userNick), c.shown);
    }
}

TEST_F(NickChangeTest, TheFormHoldsTheFieldWithItsPaddingAndKeepsTheSwipeBackOff)
{
    // Set to the other style first, so that finding Default later proves the screen changed it.
    ui::Application::shared().setStatusBarStyle(ui::StatusBarStyle::LightContent);
    screen = signInWithoutNick();
    ASSERT_TRUE(screen);
    auto field = screen->nickField();
    ASSERT_TRUE(field);
    EXPECT_EQ(field->superview(), screen->contentView());
    EXPECT_EQ(screen->contentView()->backgroundColor(), ui::Color::rgb(248, 248, 248));
    ASSERT_TRUE(field->leftView());
    EXPECT_EQ(field->leftView()->frame().size, (ui::Size{10, 10}));
    EXPECT_EQ(field->leftViewMode(), ui::TextFieldViewMode::Always);
    EXPECT_EQ(field->text(), ""); // the member's account nickname is a generated one

    EXPECT_EQ(ui::Application::shared().statusBarStyle(), ui::StatusBarStyle::Default);
    // The recognizer belongs to the navigation stack and outlives the screen, so it can be asked
    // again after the screen has gone.
    auto pop = stack()->interactivePopGestureRecognizer();
    EXPECT_FALSE(pop->isEnabled());

    // The back button leaves, and the swipe-back is on again.
    screen->btnBack()->sendActions(ui::ControlEvent::TouchUpInside);
    advance(1);
    EXPECT_EQ(stackNames(), std::vector<std::string>{"RootViewController"});
    EXPECT_TRUE(pop->isEnabled());
}

// One refused input, the message expected for it and the place where that message appears.
struct LocalCase {
    std::string typed;
    std::string text;
    bool onScreen; // on the screen's view, otherwise on the window
};

TEST_F(NickChangeTest, EmptyAndBlankOnlyNamesAreRefusedWithoutAsking)
{
    screen = signInWithoutNick();
    ASSERT_TRUE(screen);
    const std::vector<LocalCase> cases = {
        {"", "请输入您的社区昵称", true},
        {" ", "请输入正确的社区昵称", false},
        {"    ", "请输入正确的社区昵称", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("[" + c.typed + "]");
        // The field gets the focus again for every row, so each refused save is seen to end the
        // editing.
        ASSERT_TRUE(screen->nickField()->becomeFirstResponder());
        save(screen, c.typed);
        EXPECT_FALSE(screen->nickField()->isFirstResponder());
        const auto expected = std::vector<std::string>{c.text};
        // Both places are checked every time: a message in the wrong one, or in both, fails.
        EXPECT_EQ(hudTexts(screen->view()), c.onScreen ? expected : std::vector<std::string>{});
        EXPECT_EQ(hudTexts(lastWindow()), c.onScreen ? std::vector<std::string>{} : expected);
        // Three seconds outlast the message, so the next row starts with none on show.
        advance(3);
        EXPECT_TRUE(hudTexts(screen->view()).empty());
        EXPECT_TRUE(hudTexts(lastWindow()).empty());
        EXPECT_EQ(screen->nickField()->text(), c.typed);
    }
    // Lets any request that was queued by mistake reach the log before the counts are read.
    pump();
    EXPECT_EQ(checks(), 0u);
    EXPECT_EQ(edits(), 0u);
}

TEST_F(NickChangeTest, ATakenNameIsShownAndNothingIsChanged)
{
    screen = signInWithoutNick();
    ASSERT_TRUE(screen);
    NotificationLog log({std::string(ZTNewLoginViewController::kLoginStatusChangedNotification)});
    save(screen, "梅园小管家");
    // The loading message is up as soon as save returns, before any reply; the check's answer then
    // replaces it with a message on the screen's view.
    EXPECT_EQ(hudTexts(lastWindow()), std::vector<std::string>{"加载中..."});
    settle([&] { return !hudTexts(screen->view()).empty(); });

    EXPECT_EQ(hudTexts(screen->view()), std::vector<std::string>{"该昵称已存在"});
    EXPECT_TRUE(hudTexts(lastWindow()).empty());
    EXPECT_EQ(checks(), 1u);
    EXPECT_EQ(server->lastRequest(sandbox::Service::Community, kCheckPath)->queryValue("nick"), "梅园小管家");
    EXPECT_EQ(edits(), 0u);
    EXPECT_EQ(gBindedUser.text("nick"), "");
    EXPECT_FALSE(gBindedUser.flag("is_setnick"));
    EXPECT_EQ(screen->nickField()->text(), "梅园小管家");
    // The extra three seconds would let a delayed opening of the next screen happen, so the stack
    // is compared after them.
    advance(3);
    EXPECT_TRUE(log.entries.empty());
    EXPECT_EQ(stackNames().back(), "ZTNickChangeViewController");
}

// A name the check lets through but the edit refuses; arrange prepares the sandbox first and may
// be empty.
struct RefusalCase {
    std::string label;
    std::string nick;
    std::function<void(sandbox::Sandbox&)> arrange;
    std::string shown;
};

// Each refusal shows once, on the screen: the client's own toast on the
// window is taken down with the loading message.
TEST_F(NickChangeTest, RefusalsOfTheEditShowOnTheScreenAndLeaveTheMemberAsHeWas)
{
    screen = signInWithoutNick();
    ASSERT_TRUE(screen);
    NotificationLog log({std::string(ZTNewLoginViewController::kLoginStatusChangedNotification)});
    const std::vector<RefusalCase> cases = {
        {"markup", "<b>竹影</b>", nullptr, "昵称不合法"},
        {"too long", "山中来客山中来客山中来客山中来客山中来客山", nullptr, "昵称不合法"},
        {"session gone", "山中来客",
         [](sandbox::Sandbox& sb) {
             // The sessions stay gone for the rest of the test, so this row has to come last: an
             // earlier place would turn the other refusals into this one.
             sb.withState([](sandbox::Json& state) { state["account_area"]["sessions"] = sandbox::Json::object(); });
         },
         "请先登录"},
    };
    // The log is not cleared between rows, so the expected number of edits grows by one with each.
    std::size_t sent = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        if (c.arrange)
            c.arrange(*server);
        save(screen, c.nick);
        ++sent;
        // Waits for the request and for the message, since the edit is logged before its answer
        // can be shown.
        settle([&] { return edits() == sent && !hudTexts(screen->view()).empty(); });

        EXPECT_EQ(hudTexts(screen->view()), std::vector<std::string>{c.shown});
        EXPECT_TRUE(hudTexts(keyWindow()).empty());
        EXPECT_TRUE(hudTexts(lastWindow()).empty());
        EXPECT_EQ(server->lastRequest(sandbox::Service::Community, kEditPath)->formValue("nick"), c.nick);
        EXPECT_EQ(screen->nickField()->text(), c.nick);
        advance(3);
        EXPECT_TRUE(hudTexts(screen->view()).empty());
    }
    EXPECT_EQ(gBindedUser.text("nick"), "");
    EXPECT_FALSE(gBindedUser.flag("is_setnick"));
    EXPECT_TRUE(log.entries.empty());
    EXPECT_EQ(stackNames().back(), "ZTNickChangeViewController");
}

// A route to break and the number of edits that should still arrive while it is broken.
struct TransportCase {
    std::string method;
    std::string path;
    std::size_t edits;
};

TEST_F(NickChangeTest, ATransportFailureOfEitherRequestShowsTheErrorOnTheScreen)
{
    screen = signInWithoutNick();
    ASSERT_TRUE(screen);
    const std::vector<TransportCase> cases = {
        {"POST", kEditPath, 1},
        // The edit's route still fails too; the check's failure comes first.
        {"GET", kCheckPath, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        // Replaced routes stay in force for later rows. With the edit broken the check passes and
        // one edit arrives; with the check broken too the edit is never sent, so the count is 0.
        server->route(sandbox::Service::Community, c.method, c.path,
                      [](const sandbox::RecordedRequest&, sandbox::Sandbox&) {
                          return sandbox::Reply::json(sandbox::Json::object(), 503);
                      });
        // Emptied per row so that edits() counts only what this save sent.
        server->clearLog();
        save(screen, "山中来客");
        settle([&] { return !hudTexts(screen->view()).empty(); });

        const auto shown = hudTexts(screen->view());
        ASSERT_EQ(shown.size(), 1u);
        // Only the status in brackets is compared, which leaves the wording around it free to
        // change.
        EXPECT_NE(shown[0].find("(503)"), std::string::npos) << shown[0];
        EXPECT_TRUE(hudTexts(lastWindow()).empty());
        EXPECT_EQ(edits(), c.edits);
        EXPECT_FALSE(gBindedUser.flag("is_setnick"));
        advance(3);
    }
}

TEST_F(NickChangeTest, ASavedNameIsRecordedBeforeTheNewsAndTheContainerOpensLater)
{
    screen = signInWithoutNick();
    ASSERT_TRUE(screen);
    NotificationLog log({std::string(ZTNewLoginViewController::kLoginStatusChangedNotification)});
    std::optional<std::string> nickAtPost;
    bool setAtPost = false;
    // Runs while the notification is being posted and copies the member's values at that moment.
    // Reading them afterwards could not show that they were recorded before observers were told.
    log.onPost = [&](const fnd::Notification& n) {
        EXPECT_FALSE(n.object.has_value());
        nickAtPost = gBindedUser.text("nick");
        setAtPost = gBindedUser.flag("is_setnick");
    };
    save(screen, "山中来客");
    waitFor([&] { return !log.entries.empty(); });
    pump();

    EXPECT_EQ(log.entries, std::vector<std::string>{"LoginStatusChanged"});
    EXPECT_EQ(nickAtPost, "山中来客");
    EXPECT_TRUE(setAtPost);
    ASSERT_TRUE(gBindedUser.dictionary());
    EXPECT_EQ((*gBindedUser.dictionary())["is_setnick"], 1);
    EXPECT_EQ(serverRecord()["nick"], "山中来客");
    EXPECT_EQ(hudTexts(screen->view()), std::vector<std::string>{"设置昵称成功"});
    EXPECT_TRUE(hudTexts(lastWindow()).empty());

    // The two steps bracket the delay: at 1.4 seconds the nickname screen is still on top, at 1.6
    // the opening has begun, and one more second lets the transition end. The nickname screen
    // stays in the stack beneath the container.
    advance(1.4);
    EXPECT_EQ(stackNames().back(), "ZTNickChangeViewController");
    advance(0.2);
    advance(1);
    EXPECT_EQ(stackNames(), (std::vector<std::string>{"RootViewController", "ZTNickChangeViewController",
                                                      "ZTSiedslipViewController"}));
}

TEST_F(NickChangeTest, NothingOpensWhenTheScreenIsGoneBeforeTheDelayEnds)
{
    screen = signInWithoutNick();
    ASSERT_TRUE(screen);
    save(screen, "山中来客");
    // Leaving only after the name is recorded means the delayed opening is already waiting when
    // the screen goes.
    waitFor([&] { return gBindedUser.flag("is_setnick"); });
    pump();

    std::weak_ptr<ZTNickChangeViewController> weak = screen;
    stack()->popViewController(false);
    // The fixture's reference is the last one the test holds. If the weak pointer did not expire,
    // the pending delay would be keeping the screen alive, and it could still open the container.
    screen.reset();
    pump();
    EXPECT_TRUE(weak.expired());
    advance(3);
    EXPECT_EQ(stackNames(), std::vector<std::string>{"RootViewController"});
    EXPECT_EQ(gBindedUser.text("nick"), "山中来客");
}

TEST_F(NickChangeTest, NamesAreCheckedAndSentAsTyped)
{
    screen = signInWithoutNick();
    ASSERT_TRUE(screen);
    // Spaces inside and in front, and a character outside the basic plane, must arrive unchanged;
    // only names made of nothing but blanks are stopped locally.
    const std::vector<std::string> names = {"山 中 客", " 竹影", "竹影😀清风"};
    for (std::size_t i = 0; i < names.size(); ++i) {
        SCOPED_TRACE(names[i]);
        save(screen, names[i]);
        // The edit count rises before the reply has been handled, so the bound member's nickname
        // is awaited as well; otherwise the next save could start too early.
        waitFor([&] { return edits() == i + 1 && gBindedUser.text("nick") == names[i]; });
        EXPECT_EQ(server->lastRequest(sandbox::Service::Community, kCheckPath)->queryValue("nick"), names[i]);
        EXPECT_EQ(server->lastRequest(sandbox::Service::Community, kEditPath)->formValue("nick"), names[i]);
        EXPECT_EQ(serverRecord()["nick"], names[i]);
    }
    // Only the nickname is sent.
    const auto edit = server->lastRequest(sandbox::Service::Community, kEditPath);
    std::vector<std::string> keys;
    for (const auto& [key, value] : edit->formItems)
        keys.push_back(key);
    EXPECT_EQ(keys, std::vector<std::string>{"nick"});
}

TEST_F(NickChangeTest, AMemberWithoutANicknameSignsInChoosesOneAndReachesTheContainer)
{
    // The sign-in is spelled out here so that the stack can be compared between the form and the
    // nickname screen.
    fill(kMemberWithoutNick, kMemberWithoutNickPassword);
    tapLogin();
    settle([&] { return stackNames().size() == 2; });
    ASSERT_EQ(stackNames(), (std::vector<std::string>{"RootViewController", "ZTNickChangeViewController"}));
    screen = std::dynamic_pointer_cast<ZTNickChangeViewController>(stack()->topViewController());
    ASSERT_TRUE(screen);

    auto field = screen->nickField();
    EXPECT_EQ(field->text(), "");
    ASSERT_TRUE(field->becomeFirstResponder());
    // The name goes in through the focused field's text insertion, unlike save(), which sets the
    // text directly.
    field->insertText("新芽");
    screen->saveButton()->sendActions(ui::ControlEvent::TouchUpInside);
    EXPECT_FALSE(field->isFirstResponder());
    waitFor([&] { return gBindedUser.flag("is_setnick"); });
    pump();
    // Uses the screen's own delay, so this test follows a change of it, and adds a second for the
    // transition.
    advance(ZTNickChangeViewController::kShowHomeDelay);
    advance(1);

    EXPECT_EQ(stackNames(), (std::vector<std::string>{"RootViewController", "ZTNickChangeViewController",
                                                      "ZTSiedslipViewController"}));
    EXPECT_EQ(gBindedUser.text("nick"), "新芽");
    EXPECT_EQ(serverRecord()["nick"], "新芽");
    // The server's record has to carry the flag as well as the name, not just the client's copy.
    EXPECT_EQ(serverRecord()["is_setnick"], 1);
}

} // namespace
