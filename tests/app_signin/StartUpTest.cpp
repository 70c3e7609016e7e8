// Launch: analytics, the bar-less root stack with the sign-in screen as the
// root screen's child, and the resume of an archived session.
#include "app/account/AccountModel.h"
#include "app/shell/RootViewController.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Paths.h"
#include "tests/app_signin/SignInTestSupport.h"

#include <fstream>

namespace {

using namespace signintest;

// Follows one launch without a session from the analytics set-up to the view tree. The sign-in
// screen is not on the navigation stack: the stack holds the root screen alone, which has the
// sign-in screen as its child controller and that screen's view inside its own.
TEST_F(SignInTest, LaunchStartsAnalyticsAndShowsTheRootScreenWithTheSignInScreen)
{
    launch();

    const auto& analytics = kit::Analytics::state();
    EXPECT_EQ(analytics.starts, 1);
    EXPECT_EQ(analytics.appVersion, fnd::Bundle::main().shortVersion());
    // Equality with the bundle would also hold if both versions were empty, so this rules that
    // out.
    EXPECT_FALSE(analytics.appVersion->empty());
    // The key is optional and dereferenced on the next line, so its absence has to end the test
    // here.
    ASSERT_TRUE(analytics.appKey);
    EXPECT_TRUE(kit::Analytics::isValidAppKey(*analytics.appKey));
    EXPECT_EQ(analytics.policy, kit::Analytics::ReportPolicy::BatchAtLaunch);
    EXPECT_FALSE(analytics.channelId);
    EXPECT_TRUE(analytics.crashReportEnabled);

    auto nav = stack();
    ASSERT_TRUE(nav);
    EXPECT_TRUE(delegate->window->isKeyWindow());
    EXPECT_TRUE(nav->isNavigationBarHidden());
    ASSERT_EQ(nav->viewControllers().size(), 1u);
    auto root = std::dynamic_pointer_cast<RootViewController>(nav->viewControllers().front());
    ASSERT_TRUE(root);
    ASSERT_EQ(root->childViewControllers().size(), 1u);
    EXPECT_EQ(root->childViewControllers().front(), loginScreen());
    EXPECT_EQ(loginScreen()->view()->superview(), root->view());
    EXPECT_EQ(loginScreen()->parentViewController(), root);
    // The swipe-back never starts on the root screen.
    EXPECT_FALSE(root->gestureRecognizerShouldBegin(*nav->interactivePopGestureRecognizer()));

    // No session: nothing is sent and no indicator shows.
    EXPECT_TRUE(server->requests().empty());
    EXPECT_TRUE(hudTexts(keyWindow()).empty());
}

// Saved credentials alone do not trigger the silent sign-in. The resume needs an archived session
// first, and without one the form stays and the server hears nothing.
TEST_F(SignInTest, SavedCredentialsWithoutATokenSendNothingAtLaunch)
{
    ZTSavedCredentials::save(kMember, kMemberPassword);
    launch();
    // Lets time pass and runs the loop, so that a request or an indicator that starts late would
    // be seen by the checks below.
    advance(1);
    pump();
    EXPECT_TRUE(server->requests().empty());
    EXPECT_TRUE(hudTexts(keyWindow()).empty());
    EXPECT_EQ(stackNames(), std::vector<std::string>{"RootViewController"});
}

// A first launch signs in through the chain and saves what the form would.
class ResumeTest : public SignInTest {
protected:
    // Leaves the state of a user who signed in earlier and now starts the application again: an
    // archived session, saved credentials and an empty request log. It calls the account model
    // directly and not the form, so it has to save the credentials itself. Tests then alter the
    // archive or the credentials before their own launch.
    void signInOnce(const char* account, const char* password)
    {
        launch();
        bool done = false, ok = false;
        AccountModel::loginNoMasksByPhoneNumber(account, password, nullptr, [&](bool yes) {
            done = true;
            ok = yes;
        });
        // The answer arrives through the run loop, and both flags are captured by reference, so
        // the wait has to end before this method returns.
        settle([&] { return done; });
        ASSERT_TRUE(ok);
        ZTSavedCredentials::save(account, password);
        ASSERT_TRUE(User::defauleUser()->isLogin());
        // The log is cleared after the restart, so the request counts in the tests cover the
        // second launch and not this sign-in.
        restart();
        server->clearLog();
    }
};

TEST_F(ResumeTest, AValidTokenOpensTheContainerWithoutTheForm)
{
    signInOnce(kMember, kMemberPassword);
    // Read from the archive before the launch, to show at the end that the resume kept this token
    // and did not fetch a new one.
    const auto token = User::defauleUser()->unarchiverUserInfo()->userToken;
    // Created after signInOnce, so the first sign-in cannot leave entries in it; an empty log at
    // the end means the resume itself posted no change of login status.
    NotificationLog log({std::string(ZTNewLoginViewController::kLoginStatusChangedNotification)});

    // The indicator without text shows while the token is checked; looked at
    // before the run loop runs, which could bring the check's answer already.
    launchWithoutRunning();
    // One empty string means one indicator without text; an empty vector would mean that no
    // indicator shows.
    EXPECT_EQ(hudTexts(keyWindow()), std::vector<std::string>{""});
    // Two entries are the root screen and the container pushed over it.
    settle([&] { return stackNames().size() == 2; });

    EXPECT_EQ(stackNames(), (std::vector<std::string>{"RootViewController", "ZTSiedslipViewController"}));
    EXPECT_TRUE(hudTexts(keyWindow()).empty());
    EXPECT_TRUE(log.entries.empty());
    // The token check is the single detail request. No sign-in request means that the saved
    // credentials were not needed.
    EXPECT_EQ(signInRequests(), 0u);
    EXPECT_EQ(detailRequests(), 1u);
    EXPECT_EQ(User::defauleUser()->unarchiverUserInfo()->userToken, token);
    EXPECT_EQ(gBindedUser.memberId(), "20001");
}

// The token check fails, the saved credentials are sent once, and the container opens with a fresh
// token in the archive. The user sees neither the form's messages nor a login notification.
TEST_F(ResumeTest, AnInvalidTokenWithSavedCredentialsSignsInSilently)
{
    signInOnce(kMember, kMemberPassword);
    auto archived = User::defauleUser()->unarchiverUserInfo();
    archived->userToken = "expired-token";
    // The changed token has to be written back, because the coming launch takes its session from
    // the archive.
    ASSERT_TRUE(archived->archive());
    NotificationLog log({std::string(ZTNewLoginViewController::kLoginStatusChangedNotification)});

    launch();
    settle([&] { return stackNames().size() == 2; });

    EXPECT_EQ(stackNames(), (std::vector<std::string>{"RootViewController", "ZTSiedslipViewController"}));
    EXPECT_EQ(signInRequests(), 1u);
    EXPECT_TRUE(hudTexts(keyWindow()).empty());
    EXPECT_TRUE(hudTexts(lastWindow()).empty());
    EXPECT_TRUE(log.entries.empty());
    const auto token = User::defauleUser()->unarchiverUserInfo()->userToken;
    ASSERT_TRUE(token);
    EXPECT_NE(*token, "expired-token");
}

TEST_F(ResumeTest, AnInvalidTokenWithRefusedCredentialsEmptiesTheSessionAndKeepsTheForm)
{
    signInOnce(kMember, kMemberPassword);
    auto archived = User::defauleUser()->unarchiverUserInfo();
    archived->userToken = "expired-token";
    ASSERT_TRUE(archived->archive());
    // Replaces the good password saved by signInOnce, so that the token check and the silent
    // sign-in after it both fail.
    ZTSavedCredentials::save(kMember, "NoLonger2016");

    launch();
    // Waits for two things: the request count shows that the sign-in was sent, and the vanished
    // indicator shows that its answer was handled. The count alone could be reached before the
    // refusal arrives.
    settle([&] { return signInRequests() == 1 && hudTexts(keyWindow()).empty(); });
    EXPECT_EQ(detailRequests(), 1u);
    // Gives a late message or a late push time to appear before the checks that expect neither.
    advance(3);

    EXPECT_EQ(stackNames(), std::vector<std::string>{"RootViewController"});
    EXPECT_FALSE(User::defauleUser()->isLogin());
    // The archive can still be read after the failure, but it no longer holds a user id.
    EXPECT_FALSE(User::defauleUser()->unarchiverUserInfo()->userId);
    EXPECT_TRUE(hudTexts(keyWindow()).empty());
    // The silent road shows no text of its own.
    EXPECT_TRUE(hudTexts(lastWindow()).empty());
}

TEST_F(ResumeTest, AnInvalidTokenWithoutSavedCredentialsOnlyEmptiesTheSession)
{
    signInOnce(kMember, kMemberPassword);
    auto archived = User::defauleUser()->unarchiverUserInfo();
    archived->userToken = "expired-token";
    ASSERT_TRUE(archived->archive());
    // Undoes the save in signInOnce, leaving the stale token as the sole way back in; the sign-in
    // count of zero below shows that nothing else was tried.
    ZTSavedCredentials::remove();

    launch();
    settle([&] { return !User::defauleUser()->isLogin() && hudTexts(keyWindow()).empty(); });

    EXPECT_EQ(stackNames(), std::vector<std::string>{"RootViewController"});
    EXPECT_FALSE(User::defauleUser()->isLogin());
    EXPECT_EQ(signInRequests(), 0u);
}

// Here the archived token is left as the sign-in stored it, yet the check does not accept this
// member. The resume then falls back to the saved credentials, hence one sign-in request where a
// member with a nickname needs none.
TEST_F(ResumeTest, AMemberWithoutNicknameFailsTheTokenCheckAndSilentlyReachesTheContainer)
{
    signInOnce(kMemberWithoutNick, kMemberWithoutNickPassword);

    launch();
    settle([&] { return stackNames().size() == 2; });

    // The silent road does not look at the nickname flag.
    EXPECT_EQ(stackNames(), (std::vector<std::string>{"RootViewController", "ZTSiedslipViewController"}));
    EXPECT_EQ(signInRequests(), 1u);
}

} // namespace

namespace {

// Files of the app home that a crash, a full disk or another program spoiled:
// the application still starts on the sign-in form, keeps the unreadable
// keychain aside, and removes what interrupted writes left behind.
TEST_F(SignInTest, SpoiledFilesInTheAppHomeStillStartOnTheSignInForm)
{
    const std::filesystem::path keychain = home() / "Library" / "Keychains" / "keychain.json";
    // Each entry is cut off in the middle or holds bytes that are not valid text. The keychain's
    // length is given explicitly because a string built from a plain literal would stop at the
    // first NUL: 63 characters of text and 3 NULs make 66.
    const std::pair<std::filesystem::path, std::string> spoiled[] = {
        {home() / "settings.json", R"({"account_url": "http://127.0.0.1:1/", "time_zone": [)"},
        {keychain, std::string("{\"passwords\":[{\"service\":\"com.plumgrove\",\"account\":\"session.use\0\0\0", 66)},
        {User::archivePath(), R"({"format":"plumgrove.keyed-archive","values":{"userName":)"},
        {fnd::Paths::preferences() / "com.plumgrove.json", "\xff\xfe{\"userName\":1}"},
        {fnd::Paths::caches() / "searchHistory.plist", "<?xml version=\"1.0\"?><plist><dict><key>1"},
    };
    // The folders may not exist yet, and a stream does not create them. Binary mode writes the
    // bytes exactly as listed.
    for (const auto& [file, bytes] : spoiled) {
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << bytes;
    }
    // Both names are that of the real file with a .tmp- suffix, the form in which an interrupted
    // write leaves its half-written copy.
    const std::filesystem::path leftovers[] = {User::archivePath().string() + ".tmp-123456",
                                               keychain.string() + ".tmp-99"};
    for (const auto& file : leftovers)
        std::ofstream(file) << "half";
    // Comes after the files are written, so that the launch works from the spoiled contents and
    // not from values read earlier.
    fnd::Settings::reload();
    fnd::UserDefaults::resetForTesting();

    launch();
    advance(1);
    pump();
    EXPECT_EQ(stackNames(), std::vector<std::string>{"RootViewController"});
    ASSERT_TRUE(loginScreen());
    EXPECT_EQ(loginScreen()->view()->superview(), stack()->viewControllers().front()->view());
    EXPECT_FALSE(User::defauleUser()->isLogin());
    EXPECT_TRUE(server->requests().empty());
    for (const auto& file : leftovers)
        EXPECT_FALSE(std::filesystem::exists(file)) << file;

    // The next save starts a new keychain; the spoiled one is still there.
    ZTSavedCredentials::setPassword("Bamboo2016");
    // Counts by prefix, as the end of the name is not fixed. Each comparison adds 0 or 1, and a
    // total of exactly 1 shows that the spoiled keychain was set aside once and not again by the
    // save.
    std::size_t aside = 0;
    for (const auto& entry : std::filesystem::directory_iterator(keychain.parent_path()))
        aside += entry.path().filename().string().starts_with("keychain.json.unreadable-");
    EXPECT_EQ(aside, 1u);
    EXPECT_EQ(ZTSavedCredentials::password(), "Bamboo2016");
}

} // namespace
