// The sign-in chain against the sandbox: every run answers exactly once, a
// failed run leaves no half session, and secrets stay out of the log.
#include "app/account/AccountModel.h"
#include "app/account/BindedUser.h"
#include "app/account/User.h"
#include "app/service/client/ZTAccountClient.h"
#include "platform/foundation/FileIO.h"
#include "platform/foundation/KeyedArchive.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Paths.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/security/Keychain.h"
#include "platform/ui/ViewController.h"
#include "tests/app_account/AccountTestSupport.h"

#include <mutex>

namespace {

using accounttest::AccountTest;
using accounttest::Answers;
using fnd::Json;

// Puts a real screen into the window, because the chain shows its messages in two places: the
// dimming one on the screen's view and the spinner and result texts on the window. The helpers
// start a run and wait for its answer.
class ChainTest : public AccountTest {
protected:
    void SetUp() override
    {
        // The base fixture has to be set up first, since it provides the window that receives the
        // screen.
        AccountTest::SetUp();
        screen = std::make_shared<ui::ViewController>();
        window->setRootViewController(screen);
    }
    void TearDown() override
    {
        // The test's own reference to the screen is dropped before the base fixture takes down
        // what it set up.
        screen.reset();
        AccountTest::TearDown();
    }

    void signIn(const std::string& account, const std::string& password, Answers& answers)
    {
        // The callback writes into the caller's Answers, so that object has to outlive the run;
        // waiting for the answer before returning ensures this for a run that answers once.
        AccountModel::loginByPhoneNumber(account, password, screen, answers.callback());
        settle([&answers] { return answers.done(); });
    }
    void signInSilently(const std::string& account, const std::string& password, Answers& answers)
    {
        AccountModel::loginNoMasksByPhoneNumber(account, password, screen, answers.callback());
        settle([&answers] { return answers.done(); });
    }
    void checkToken(Answers& answers)
    {
        AccountModel::isEffectiveForUserTokenSuccessBlock(answers.callback());
        settle([&answers] { return answers.done(); });
    }
    // The token the sandbox handed out last.
    std::optional<std::string> lastIssuedToken() const
    {
        // The token is read from the latest profile request in the sandbox's log, so it is the one
        // the client really presented. There is none if no run got as far as that request.
        auto req = server->lastRequest(sandbox::Service::Account, ZTAccountClient::kUserDetailPath);
        return req ? req->queryValue("access_token") : std::nullopt;
    }
    static std::optional<std::string> storedToken()
    {
        // Reads the keychain entry directly, so the tests do not depend on what the User object
        // reports about itself.
        return sec::Keychain::password(User::kKeychainService, User::kTokenAccount);
    }

    std::shared_ptr<ui::ViewController> screen;
};

TEST_F(ChainTest, SuccessfulSignInStoresTheWholeSession)
{
    // The member signs in once by name and once by phone, and both must lead to the same stored
    // session.
    for (const char* account : {accounttest::kMember, accounttest::kMemberPhone}) {
        SCOPED_TRACE(account);
        // Without this the second pass could succeed on the binding left by the first.
        gBindedUser.clear();
        Answers answers;
        // Called directly and not through signIn, which waits for the answer; the two indicators
        // exist only before that.
        AccountModel::loginByPhoneNumber(account, accounttest::kMemberPassword, screen, answers.callback());
        // The dimming message on the screen and the wrapper's spinner on the window.
        EXPECT_EQ(kit::ProgressHUD::allHUDsForView(screen->view()).size(), 1u);
        EXPECT_EQ(kit::ProgressHUD::allHUDsForView(window).size(), 1u);
        settle([&answers] { return answers.done(); });

        // Comparing the whole list checks the count as well as the value: a second answer would
        // make it longer than one.
        EXPECT_EQ(answers.values, std::vector<bool>{true});
        EXPECT_TRUE(hudTexts(window).empty());
        EXPECT_TRUE(hudTexts(screen->view()).empty());
        const auto token = lastIssuedToken();
        ASSERT_TRUE(token);
        auto archived = User::defauleUser()->unarchiverUserInfo();
        EXPECT_TRUE(archived->isLogin());
        // The token sent with the profile request, the archived one and the in-memory one must be
        // the same, or a restart would continue with another session than the one just opened.
        EXPECT_EQ(archived->userToken, token);
        EXPECT_EQ(User::defauleUser()->userToken, token);
        EXPECT_FALSE(User::defauleUser()->userCode) << "spent by the exchange";
        // The raw archive is searched for the key as well, since a spent sign-in code must not
        // reach the disk even if the user object no longer shows it.
        EXPECT_FALSE(fnd::KeyedArchive::readFromFile(User::archivePath())->contains("userCode"));
        EXPECT_EQ(archived->userId, "880001");
        EXPECT_EQ(archived->userNick, "竹影清风");
        EXPECT_EQ(gBindedUser.memberId(), accounttest::kMemberCommunityId);
        EXPECT_TRUE(gBindedUser.flag("is_setnick"));
    }
}

TEST_F(ChainTest, FailedSignInsAnswerOnceAndLeaveNoHalfSession)
{
    struct Case {
        const char* name;
        const char* account;
        const char* password;
        std::vector<std::string> texts; // shown on the window afterwards
    };
    // The rows follow the chain. The first three fail at the sign-in code and show a text, the
    // last of them the server's own for a status the map does not know. The other three fail at
    // the token, detail and bind steps and show none.
    const std::vector<Case> cases = {
        {"wrong password", accounttest::kMember, "Bamboo2017", {"密码错误或用户不存在"}},
        {"unknown user", "nobody_here", "Bamboo2016", {"密码错误或用户不存在"}},
        {"unknown status", "suoyue_lock", "Locked2016", {"账户已被锁定，请联系客服"}},
        {"token exchange refused", "shuangjiang", "Frost2016", {}},
        {"detail refused", "wanzhong_x", "Evening2016", {}},
        {"bind refused", "tingyun_01", "Cloudy2016", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A member bound by an earlier run must not outlive the new sign-in.
        gBindedUser.replace(Json{{"id", "10086"}, {"is_setnick", 1}});
        // A leftover code is planted so that the check below proves it was cleared, and not merely
        // never set.
        User::defauleUser()->userCode = "earlier-code";

        Answers answers;
        signIn(c.account, c.password, answers);
        EXPECT_EQ(answers.values, std::vector<bool>{false});
        EXPECT_TRUE(hudTexts(screen->view()).empty());
        EXPECT_EQ(hudTexts(window), c.texts);
        // Moves the clock past the two seconds of display and the closing animation, so the window
        // is also empty for the next row.
        advance(2.0 + kit::ProgressHUD::kAnimationDuration); // the text leaves after two seconds
        EXPECT_TRUE(hudTexts(window).empty());

        // With no session before the run, a failure at any of these steps must leave nothing
        // behind in the keychain, the archive, the memory or the saved credentials.
        EXPECT_FALSE(User::defauleUser()->isLogin());
        EXPECT_FALSE(storedToken().has_value());
        EXPECT_FALSE(std::filesystem::exists(User::archivePath()));
        EXPECT_FALSE(User::defauleUser()->userToken.has_value());
        EXPECT_FALSE(User::defauleUser()->userCode) << "no code outlives its sign-in";
        EXPECT_FALSE(gBindedUser.isPresent());
        EXPECT_FALSE(ZTSavedCredentials::password().has_value());
    }
}

TEST_F(ChainTest, FailedSignInKeepsThePreviousSession)
{
    Answers first;
    signIn(accounttest::kMember, accounttest::kMemberPassword, first);
    ASSERT_EQ(first.values, std::vector<bool>{true});
    const auto token = storedToken();
    ASSERT_TRUE(token);

    Answers second;
    // This member's sign-in is refused only at the detail step, after a new token has been issued.
    // That token must not replace the earlier member's.
    signIn("wanzhong_x", "Evening2016", second);
    EXPECT_EQ(second.values, std::vector<bool>{false});
    EXPECT_EQ(storedToken(), token);
    // The archive still belongs to the first member, so the token and the profile on disk continue
    // to match.
    EXPECT_EQ(User::defauleUser()->unarchiverUserInfo()->userId, "880001");
}

TEST_F(ChainTest, TransportFailureAnswersNoOnce)
{
    // With the sandbox stopped the first request already fails. The answer is a single no, both
    // indicators are taken down and no text is shown.
    server->stop();
    Answers loud;
    signIn(accounttest::kMember, accounttest::kMemberPassword, loud);
    EXPECT_EQ(loud.values, std::vector<bool>{false});
    EXPECT_TRUE(hudTexts(window).empty());
    EXPECT_TRUE(hudTexts(screen->view()).empty());

    Answers quiet;
    signInSilently(accounttest::kMember, accounttest::kMemberPassword, quiet);
    EXPECT_EQ(quiet.values, std::vector<bool>{false});
}

TEST_F(ChainTest, OfflineSignInShowsTheOfflineTextAndAnswersNo)
{
    // The forced status makes the client believe it is offline while the sandbox is still running,
    // so the request count below can show that nothing was sent.
    net::Reachability::setForcedStatus(net::Reachability::Status::Unreachable);
    Answers answers;
    signIn(accounttest::kMember, accounttest::kMemberPassword, answers);
    EXPECT_EQ(answers.values, std::vector<bool>{false});
    EXPECT_EQ(hudTexts(window), (std::vector<std::string>{"亲你没联网哦"}));
    EXPECT_TRUE(hudTexts(screen->view()).empty());
    EXPECT_EQ(server->requestCount(), 0u);
}

TEST_F(ChainTest, SilentSignInShowsNothing)
{
    struct Case {
        const char* account;
        const char* password;
        bool yes;
    };
    // Covers one success and failures at the first and the last step, including a status whose
    // text the ordinary sign-in would display.
    const Case cases[] = {
        {accounttest::kMember, accounttest::kMemberPassword, true},
        {accounttest::kMember, "Bamboo2017", false},
        {"suoyue_lock", "Locked2016", false},
        {"tingyun_01", "Cloudy2016", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.account);
        Answers answers;
        // No screen is passed, because the silent run has nothing to show and must work without
        // one.
        AccountModel::loginNoMasksByPhoneNumber(c.account, c.password, nullptr, answers.callback());
        // Looks while the run is still going; a spinner would be gone once it has settled.
        EXPECT_TRUE(hudTexts(window).empty());
        settle([&answers] { return answers.done(); });
        EXPECT_EQ(answers.values, std::vector<bool>{c.yes});
        EXPECT_TRUE(hudTexts(window).empty());
        EXPECT_TRUE(hudTexts(screen->view()).empty());
    }
}

TEST_F(ChainTest, SilentReloginFromStoredCredentials)
{
    Answers first;
    signIn(accounttest::kMember, accounttest::kMemberPassword, first);
    ASSERT_EQ(first.values, std::vector<bool>{true});
    ZTSavedCredentials::save(accounttest::kMember, accounttest::kMemberPassword);

    // A new launch whose archived token the service no longer accepts.
    server->withState([](Json& state) { state["account_area"]["tokens"] = Json::object(); });
    // Drops the in-memory user as a restart would, so the token check has to work from what was
    // stored on disk.
    User::resetForTesting();
    gBindedUser.clear();
    Answers check;
    checkToken(check);
    EXPECT_EQ(check.values, std::vector<bool>{false});

    // Clearing the user ends the session but must leave the saved name and password, which the
    // silent sign-in below depends on.
    User::cleanUserInfo();
    EXPECT_FALSE(User::defauleUser()->isLogin());
    const auto name = ZTSavedCredentials::userName();
    const auto password = ZTSavedCredentials::password();
    ASSERT_TRUE(name && password);
    Answers silent;
    signInSilently(*name, *password, silent);
    EXPECT_EQ(silent.values, std::vector<bool>{true});
    EXPECT_TRUE(User::defauleUser()->isLogin());
    // The old token was refused, so the keychain has to hold the one issued by this second
    // sign-in.
    EXPECT_EQ(storedToken(), lastIssuedToken());
    EXPECT_EQ(gBindedUser.memberId(), accounttest::kMemberCommunityId);
}

TEST_F(ChainTest, TokenCheck)
{
    // No archived token: no at once, nothing sent.
    Answers none;
    // Called without waiting: with no archived token the answer must already be there when the
    // call returns.
    AccountModel::isEffectiveForUserTokenSuccessBlock(none.callback());
    EXPECT_EQ(none.values, std::vector<bool>{false});
    // Gives queued work a chance to run before the count, so a request that was merely postponed
    // would be noticed too.
    pump();
    EXPECT_EQ(server->requestCount(), 0u);

    Answers signedIn;
    signIn(accounttest::kMember, accounttest::kMemberPassword, signedIn);
    ASSERT_EQ(signedIn.values, std::vector<bool>{true});
    const auto token = storedToken();

    // After a restart the archived token brings the member back.
    User::resetForTesting();
    gBindedUser.clear();
    Answers valid;
    checkToken(valid);
    EXPECT_EQ(valid.values, std::vector<bool>{true});
    EXPECT_EQ(gBindedUser.memberId(), accounttest::kMemberCommunityId);
    EXPECT_EQ(storedToken(), token);
    EXPECT_FALSE(User::defauleUser()->userToken.has_value()); // the in-memory session is not touched

    // A refused bind answers no and keeps the bound member.
    server->withState([](Json& state) {
        // Makes the sandbox refuse the next bind of this one member, while the token itself stays
        // valid.
        for (auto& m : state["account_area"]["members"])
            if (m["username"] == accounttest::kMember)
                m["fail"]["bind"] = {{"code", 1004}, {"message", "该社区账号已被停用"}};
    });
    Answers refused;
    checkToken(refused);
    EXPECT_EQ(refused.values, std::vector<bool>{false});
    EXPECT_EQ(gBindedUser.memberId(), accounttest::kMemberCommunityId);
}

TEST_F(ChainTest, TokenCheckOfAMemberWithoutCommunityNicknameAnswersNo)
{
    Answers signedIn;
    signIn("xinya_2016", "Sprout2016", signedIn);
    // Signing in and checking the token judge the same member differently. A missing community
    // nickname does not fail the sign-in, but it makes the later token check answer no.
    EXPECT_EQ(signedIn.values, std::vector<bool>{true});
    EXPECT_FALSE(gBindedUser.flag("is_setnick"));
    Answers check;
    checkToken(check);
    EXPECT_EQ(check.values, std::vector<bool>{false});
    // The no concerns only the nickname; the member stays bound.
    EXPECT_EQ(gBindedUser.memberId(), "20006");
}

TEST_F(ChainTest, RegistrationAnswersOnceWithItsText)
{
    auto sendCode = [this](const std::string& phone) {
        auto o = outcome();
        ZTAccountClient::sendSMSByPhoneNumber(phone, onSuccess(o), onFailure(o));
        settle([o] { return o->done(); });
    };
    struct Case {
        const char* name;
        const char* phone;
        const char* code;
        const char* password;
        bool yes;
        std::vector<std::string> texts;
    };
    // The rows share one sandbox and run in this order. The failing ones must leave the number
    // unregistered and its code usable, because the last row registers the same phone with the
    // same code.
    const std::vector<Case> cases = {
        {"wrong code", "13912345678", "000000", "Spring2016", false, {"验证码输入有误"}},
        {"phone registered", accounttest::kMemberPhone, "246810", "Spring2016", false, {"账户已经存在"}},
        {"unknown status: the server's text", "13912345678", "246810", "a b c d e", false, {"密码不合法"}},
        {"missing field", "13912345678", "", "Spring2016", false, {"注册失败"}},
        {"success", "13912345678", "246810", "Spring2016", true, {}},
    };
    // One SMS serves all the rows, so the code survives a wrong attempt and the refused ones after
    // it.
    sendCode("13912345678");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Answers answers;
        AccountModel::registAccountByPhoneNumber(c.phone, c.code, c.password, answers.callback());
        settle([&answers] { return answers.done(); });
        EXPECT_EQ(answers.values, std::vector<bool>{c.yes});
        EXPECT_EQ(hudTexts(window), c.texts);
        // Lets the text disappear, or it would still be on the window when the next row compares
        // its texts.
        advance(2.0 + kit::ProgressHUD::kAnimationDuration);
    }

    // The new member signs in with the phone.
    Answers signedIn;
    signIn("13912345678", "Spring2016", signedIn);
    EXPECT_EQ(signedIn.values, std::vector<bool>{true});
    // A newly registered member has no community nickname yet, and still signs in.
    EXPECT_FALSE(gBindedUser.flag("is_setnick"));

    server->stop();
    Answers offline;
    AccountModel::registAccountByPhoneNumber("13912345679", "246810", "Spring2016", offline.callback());
    settle([&offline] { return offline.done(); });
    EXPECT_EQ(offline.values, std::vector<bool>{false});
    // Unlike a sign-in, a registration that fails in transport does show a text.
    EXPECT_EQ(hudTexts(window), (std::vector<std::string>{"注册失败"}));
}

// Every line written while a sign-in runs, at every level.
std::mutex logMutex;
// The list lives inside the function, so it is created on first use. The sink below is a plain
// function without captures and needs storage it can reach by itself.
std::vector<std::string>& logLines()
{
    static std::vector<std::string> lines;
    return lines;
}
void captureLog(fnd::LogLevel, std::string_view line)
{
    // Log lines may be written from more than one thread, so appending is serialised. The line is
    // copied because a string_view does not own its text.
    std::lock_guard lock(logMutex);
    logLines().emplace_back(line);
}

TEST_F(ChainTest, NoPasswordCodeOrTokenInTheLog)
{
    logLines().clear();
    // The threshold is kept and then lowered to Debug, since a secret in the most detailed lines
    // would count as well.
    const auto threshold = fnd::logThreshold();
    fnd::setLogThreshold(fnd::LogLevel::Debug);
    fnd::setLogSink(&captureLog);
    Answers answers;
    signIn(accounttest::kMember, accounttest::kMemberPassword, answers);
    Answers check;
    checkToken(check);
    // The sink and the threshold are put back before the first assertion, because a failing ASSERT
    // returns from the test at once and would leave them changed for later tests.
    fnd::setLogSink(nullptr);
    fnd::setLogThreshold(threshold);
    ASSERT_EQ(answers.values, std::vector<bool>{true});

    auto exchange = server->lastRequest(sandbox::Service::Content);
    ASSERT_TRUE(exchange);
    const auto code = exchange->queryValue("auth_code");
    const auto token = lastIssuedToken();
    ASSERT_TRUE(code && token);
    // An empty log would pass the search below without proving anything.
    ASSERT_FALSE(logLines().empty());
    for (const auto& line : logLines()) {
        EXPECT_EQ(line.find(accounttest::kMemberPassword), std::string::npos) << line;
        EXPECT_EQ(line.find(*code), std::string::npos) << line;
        EXPECT_EQ(line.find(*token), std::string::npos) << line;
    }
}

} // namespace

namespace {

// Each step of the chain answered badly: the run answers no once, shows at
// most "登陆失败", and the session stored before it stays exactly as it was.
TEST_F(ChainTest, HostileRepliesAtEveryStepLeaveTheStoredSessionAlone)
{
    Answers first;
    signIn(accounttest::kMember, accounttest::kMemberPassword, first);
    ASSERT_EQ(first.values, std::vector<bool>{true});
    const User::Stored before = User::stored();
    // All three parts have to exist beforehand; otherwise the later comparisons could hold between
    // two absent values.
    ASSERT_TRUE(before.archiveBytes && before.token && before.password);

    struct Step {
        const char* name;
        sandbox::Service service;
        const char* method;
        std::string path;
    };
    const Step steps[] = {
        {"code", sandbox::Service::Account, "GET", std::string(ZTAccountClient::kAuthCodePath)},
        {"token", sandbox::Service::Content, "GET", "index.php?m=user&c=index&a=login"},
        {"detail", sandbox::Service::Account, "GET", std::string(ZTAccountClient::kUserDetailPath)},
        {"bind", sandbox::Service::Community, "POST", "user/bind"},
    };
    struct Hostile {
        const char* name;
        sandbox::Reply reply;
    };
    // Covers a server error, JSON cut off inside a key, fields of the wrong types, a null status
    // beside a text meaning success, valid JSON that is no object, and a page in place of JSON.
    // With four steps this makes 24 sign-ins.
    const Hostile replies[] = {
        {"500", sandbox::Reply::html("<html>Internal Server Error</html>", 500)},
        {"truncated", sandbox::Reply::html(R"({"errno":"200","errinfo":"成功","data":{"code":"c-1","acc)")},
        {"mistyped", sandbox::Reply::html(R"({"errno":"200","code":[0],"data":[{"code":7}],"access_token":{}})")},
        {"null status", sandbox::Reply::html(R"({"errno":null,"code":null,"errinfo":"成功","message":"成功"})")},
        {"scalar", sandbox::Reply::text("200", "application/json")},
        {"html page", sandbox::Reply::html("<html><body>维护中</body></html>")},
    };
    for (const auto& step : steps) {
        for (const auto& hostile : replies) {
            SCOPED_TRACE(std::string(step.name) + ": " + hostile.name);
            // Only the step under test is replaced. Each run starts from the beginning, so the
            // steps before it are answered normally and the bad reply is really reached.
            server->route(step.service, step.method, step.path,
                          [reply = hostile.reply](const sandbox::RecordedRequest&, sandbox::Sandbox&) {
                              return reply;
                          });
            Answers answers;
            signIn(accounttest::kMember, accounttest::kMemberPassword, answers);
            EXPECT_EQ(answers.values, std::vector<bool>{false});
            // Accepts an empty window as well as the failure text, but no wording taken from a bad
            // reply.
            for (const auto& text : hudTexts(window))
                EXPECT_EQ(text, AccountModel::kLoginFailedText);
            advance(2.0 + kit::ProgressHUD::kAnimationDuration);

            const User::Stored after = User::stored();
            // The archive is compared byte by byte, so even rewriting it with another member's or
            // a partial profile would be noticed.
            EXPECT_EQ(after.archiveBytes, before.archiveBytes);
            EXPECT_EQ(after.token, before.token);
            EXPECT_EQ(after.password, before.password);
        }
        // A fresh sandbox answers this step soundly again for the next one.
        net::resetSharedState();
        net::Reachability::setForcedStatus(net::Reachability::Status::Reachable);
        // The old sandbox is stopped first, because the new one is constructed before the
        // assignment destroys the old.
        server->stop();
        server = std::make_unique<sandbox::Sandbox>(sandboxOptions());
        ASSERT_TRUE(server->start());
        // The new sandbox has its own addresses and key, so the client's settings must follow it
        // or the next step would still talk to the stopped one. The stored session is not touched,
        // which lets the snapshot taken at the start serve for all the steps.
        fnd::Settings::set(ZTConfig::kAccountURLKey, server->baseURL(sandbox::Service::Account));
        fnd::Settings::set(ZTConfig::kContentURLKey, server->baseURL(sandbox::Service::Content));
        fnd::Settings::set(ZTConfig::kCommunityURLKey, server->baseURL(sandbox::Service::Community));
        fnd::Settings::set(ZTConfig::kRSAPublicKeyKey, server->publicKeyBase64());
    }
}

// A status that is missing or no number is a malformed reply, whatever its
// "errinfo" says.
TEST_F(ChainTest, AMissingOrMalformedStatusShowsTheSignInFailure)
{
    // The status is in turn null, absent, a word and an object, each beside a text that means
    // success. Showing that text would announce a success for a failed sign-in.
    for (const char* body : {R"({"errno":null,"errinfo":"成功"})", R"({"errinfo":"成功"})",
                             R"({"errno":"ok","errinfo":"成功"})", R"({"errno":{"v":200},"errinfo":"成功"})"}) {
        SCOPED_TRACE(body);
        answer(sandbox::Service::Account, "GET", std::string(ZTAccountClient::kAuthCodePath),
               sandbox::Reply::html(body));
        Answers answers;
        signIn(accounttest::kMember, accounttest::kMemberPassword, answers);
        EXPECT_EQ(answers.values, std::vector<bool>{false});
        EXPECT_EQ(hudTexts(window), (std::vector<std::string>{std::string(AccountModel::kLoginFailedText)}));
        advance(2.0 + kit::ProgressHUD::kAnimationDuration);
    }
}

// A session that cannot be stored fails the sign-in like a failed step: logged,
// and the password, token, archive and saved credentials all as before.
TEST_F(ChainTest, ASessionThatCannotBeStoredFailsTheSignInAndKeepsTheEarlierOne)
{
    Answers first;
    signIn(accounttest::kMember, accounttest::kMemberPassword, first);
    ASSERT_EQ(first.values, std::vector<bool>{true});
    const User::Stored before = User::stored();
    const auto savedName = ZTSavedCredentials::userName();
    const auto savedPassword = ZTSavedCredentials::password();
    // The sign-in itself has saved the credentials, so they are part of what a failed one must
    // preserve.
    ASSERT_EQ(savedPassword, accounttest::kMemberPassword);

    // Each file the session lives in refuses the write in turn.
    const std::filesystem::path files[] = {User::archivePath(), sec::Keychain::storePath(),
                                           fnd::Paths::preferences() / "com.plumgrove.json"};
    for (const auto& file : files) {
        SCOPED_TRACE(file.filename().string());
        logLines().clear();
        fnd::setLogSink(&captureLog);
        // Only the named file refuses to be written. The others still accept writes, so a part of
        // the session that was stored before the fault has to be put back.
        fnd::setWriteFaultForTesting([file](const std::filesystem::path& p) { return p == file; });
        Answers answers;
        // The same member signs in by phone this time, so a saved name that was wrongly replaced
        // would differ from the earlier one.
        signIn(accounttest::kMemberPhone, accounttest::kMemberPassword, answers);
        // The fault and the sink are removed before the checks, so they cannot affect the reads
        // below or the next round.
        fnd::setWriteFaultForTesting(nullptr);
        fnd::setLogSink(nullptr);

        EXPECT_EQ(answers.values, std::vector<bool>{false});
        const User::Stored after = User::stored();
        EXPECT_EQ(after.archiveBytes, before.archiveBytes);
        EXPECT_EQ(after.token, before.token);
        EXPECT_EQ(after.password, before.password);
        // The in-memory token has to return to the earlier one too, or the running app and the
        // disk would hold different sessions.
        EXPECT_EQ(User::defauleUser()->userToken, before.token);
        // Reads the preferences from disk again, so the comparison is with what was really stored
        // and not with values still held in memory.
        fnd::UserDefaults::standard().reload();
        EXPECT_EQ(ZTSavedCredentials::userName(), savedName);
        EXPECT_EQ(ZTSavedCredentials::password(), savedPassword);
        // One matching line is enough; the answer is the same no as for any failed step, so the
        // log is where the cause can be found.
        bool logged = false;
        for (const auto& line : logLines())
            logged = logged || line.find("could not be stored") != std::string::npos;
        EXPECT_TRUE(logged);
    }
}

} // namespace
