// The account service's sign-in calls against the sandbox, and the status map.
#include "app/account/BindedUser.h"
#include "app/account/User.h"
#include "app/service/client/ZTAccountClient.h"
#include "app/service/client/ZTUserCenterClient.h"
#include "app/service/request/ZTBaseRequest.h"
#include "tests/app_account/AccountTestSupport.h"

namespace {

using accounttest::AccountTest;
using fnd::Json;

// The two status maps: the account client's and the account centre's.
TEST(StatusMap, ErrnoTextsMapToTheirNumbers)
{
    // Each row gives one raw reply body and the status expected from each of the two maps, because
    // the same errno can mean something to one client and nothing to the other.
    struct Case {
        const char* reply;
        ZTRequestStats account;
        ZTRequestStats userCenter;
    };
    // The accepted spellings of a status are a text of digits, an integer and a float with no
    // fraction, so "200", 200 and 200.0 all map to success. A leading space, the letters in "2OO"
    // or 200.5 give ZTRequestStatsNone, which is kept apart from ZTRequestStatsUnknown: None means
    // no readable number, Unknown means a number the map does not list.
    const Case cases[] = {
        {R"({"errno": "301"})", ZTRequestStatsWrongPassword, ZTRequestStatsWrongPassword},
        {R"({"errno": "200"})", ZTRequestStatsSuccess, ZTRequestStatsSuccess},
        {R"({"errno": 200})", ZTRequestStatsSuccess, ZTRequestStatsSuccess},
        {R"({"errno": 200.0})", ZTRequestStatsSuccess, ZTRequestStatsSuccess},
        {R"({"errno": "100"})", ZTRequestStatsIncomplete, ZTRequestStatsIncomplete},
        {R"({"errno": "311"})", ZTRequestStatsAccountExists, ZTRequestStatsAccountExists},
        {R"({"errno": 312})", ZTRequestStatsCodeWrong, ZTRequestStatsCodeWrong},
        {R"({"errno": "107"})", ZTRequestStatsSMSFailed, ZTRequestStatsSMSFailed},
        // Known to the account centre only: unknown to the account client,
        // never "wrong password".
        {R"({"errno": "102"})", ZTRequestStatsUnknown, ZTRequestStatsServerMessage},
        {R"({"errno": 102})", ZTRequestStatsUnknown, ZTRequestStatsServerMessage},
        {R"({"errno": "106"})", ZTRequestStatsUnknown, ZTRequestStatsInvalid},
        {R"({"errno": "300"})", ZTRequestStatsUnknown, ZTRequestStatsPhoneNotRegistered},
        {R"({"errno": "305"})", ZTRequestStatsUnknown, ZTRequestStatsAccountNameExists},
        {R"({"errno": "315"})", ZTRequestStatsUnknown, ZTRequestStatsCodeExpired},
        // Unknown to both: a value of its own.
        {R"({"errno": "999"})", ZTRequestStatsUnknown, ZTRequestStatsUnknown},
        {R"({"errno": 400})", ZTRequestStatsUnknown, ZTRequestStatsUnknown},
        {R"({"errno": "-7"})", ZTRequestStatsUnknown, ZTRequestStatsUnknown},
        // No status, or one that is no whole number: a malformed reply, so
        // its "errinfo" is never shown as if the server had refused.
        {R"({"errno": " 200"})", ZTRequestStatsNone, ZTRequestStatsNone},
        {R"({"errno": "2OO"})", ZTRequestStatsNone, ZTRequestStatsNone},
        {R"({"errno": ""})", ZTRequestStatsNone, ZTRequestStatsNone},
        {R"({"errno": 200.5})", ZTRequestStatsNone, ZTRequestStatsNone},
        {R"({"errno": null, "errinfo": "成功"})", ZTRequestStatsNone, ZTRequestStatsNone},
        {R"({"errno": true})", ZTRequestStatsNone, ZTRequestStatsNone},
        {R"({"errno": {"code": 200}})", ZTRequestStatsNone, ZTRequestStatsNone},
        {R"({"errinfo": "x"})", ZTRequestStatsNone, ZTRequestStatsNone},
        {R"([200])", ZTRequestStatsNone, ZTRequestStatsNone},
    };
    // Both maps read the same parsed reply, and the raw body is streamed into each check so that a
    // failure names its row.
    for (const auto& c : cases) {
        const Json reply = Json::parse(c.reply);
        EXPECT_EQ(ZTAccountClient::requestStats(&reply), c.account) << c.reply;
        EXPECT_EQ(ZTUserCenterClient::requestStats(&reply), c.userCenter) << c.reply;
    }
    // The cast makes the argument a typed null pointer, since requestStats is also called with an
    // outcome's value in this file. A null reply counts as one without a status.
    EXPECT_EQ(ZTAccountClient::requestStats(static_cast<const Json*>(nullptr)), ZTRequestStatsNone);
    EXPECT_EQ(ZTUserCenterClient::requestStats(static_cast<const Json*>(nullptr)), ZTRequestStatsNone);
}

// Two calls are compared here: the ordinary one, which shows a spinner while it runs, and the one
// that must stay invisible. Both send the credentials to the same sign-in step.
TEST_F(AccountTest, SignInCodeSendsCredentialsAndCommonParametersWithTheSpinner)
{
    auto o = outcome();
    ZTAccountClient::requestForLoginWithAccount(accounttest::kMember, accounttest::kMemberPassword, onSuccess(o),
                                                onFailure(o));
    // The wrapper's spinner on the last window until the answer.
    EXPECT_EQ(kit::ProgressHUD::allHUDsForView(window).size(), 1u);
    // The spinner can only be seen between the call and this wait, so it is counted before
    // settling and must be gone after it.
    settle([o] { return o->done(); });
    EXPECT_EQ(o->successes, 1);
    EXPECT_EQ(ZTAccountClient::requestStats(o->value), ZTRequestStatsSuccess);
    EXPECT_TRUE(kit::ProgressHUD::allHUDsForView(window).empty());

    auto req = server->lastRequest(sandbox::Service::Account, ZTAccountClient::kAuthCodePath);
    // The request is dereferenced below, so a missing one has to end the test here.
    ASSERT_TRUE(req);
    EXPECT_EQ(req->method, "GET");
    std::vector<std::string> keys;
    for (const auto& [k, v] : req->queryItems)
        keys.push_back(k);
    // The whole key list is compared, so an extra, missing, repeated or reordered parameter fails.
    // The additional parentheses keep the commas inside the braces from splitting the macro's
    // arguments.
    EXPECT_EQ(keys, (std::vector<std::string>{"client_id", "from", "pack_key", "password", "username"}));
    EXPECT_EQ(req->queryValue("pack_key"), "zt");

    // The silent variant shows nothing.
    auto quiet = outcome();
    ZTAccountClient::requestForNomasksLoginWithAccount(accounttest::kMember, "wrong-one", onSuccess(quiet),
                                                       onFailure(quiet));
    // This check has to come before settling: afterwards a spinner would already be gone and its
    // absence would prove nothing.
    EXPECT_TRUE(kit::ProgressHUD::allHUDsForView(window).empty());
    settle([quiet] { return quiet->done(); });
    EXPECT_EQ(ZTAccountClient::requestStats(quiet->value), ZTRequestStatsWrongPassword);
}

TEST_F(AccountTest, RegistrationBodyAndSMSCodeParameters)
{
    auto sms = outcome();
    ZTAccountClient::sendSMSByPhoneNumber("13912345678", onSuccess(sms), onFailure(sms));
    settle([sms] { return sms->done(); });
    // These two calls send their parameters in an encrypted body, so the checks read the sandbox's
    // decrypted copy and not the query.
    auto smsRequest = server->lastRequest(sandbox::Service::Account, ZTAccountClient::kRegisterSMSPath);
    ASSERT_TRUE(smsRequest && smsRequest->decrypted);
    // Comparing the whole object proves that the phone number is the only field sent for an SMS
    // code.
    EXPECT_EQ(*smsRequest->decrypted, (Json{{"mobile", "13912345678"}}));

    // Registration follows the SMS request for the same phone number, and the sandbox accepts
    // 246810 as its code.
    auto reg = outcome();
    ZTAccountClient::registerRequestPhoneNumber("13912345678", "Spring2016", "246810", onSuccess(reg),
                                                onFailure(reg));
    settle([reg] { return reg->done(); });
    EXPECT_EQ(ZTAccountClient::requestStats(reg->value), ZTRequestStatsSuccess);
    auto regRequest = server->lastRequest(sandbox::Service::Account, ZTAccountClient::kRegisterPath);
    ASSERT_TRUE(regRequest && regRequest->decrypted);
    std::vector<std::string> keys;
    for (const auto& [k, v] : regRequest->decrypted->items())
        keys.push_back(k);
    // The order is part of the check. It is not alphabetical ("password" comes before "code"), so
    // it holds only while the body keeps the order in which its fields were added.
    EXPECT_EQ(keys, (std::vector<std::string>{"client_id", "mobile", "password", "code", "from", "pack_key"}));
    EXPECT_EQ((*regRequest->decrypted)["client_id"], ZTConfig::applicationKey());
}

TEST_F(AccountTest, SMSCodeTransportFailureReachesItsCallback)
{
    // The sandbox is stopped before the call, so no reply can arrive and only the transport error
    // can end the request.
    server->stop();
    auto o = outcome();
    ZTAccountClient::sendSMSByPhoneNumber("13912345678", onSuccess(o), onFailure(o));
    settle([o] { return o->done(); });
    // Both counters are checked, because a call that reported success and failure would also
    // satisfy the wait.
    EXPECT_EQ(o->successes, 0);
    EXPECT_EQ(o->failures, 1);
}

// The token exchange sends the in-memory session's sign-in code.
TEST_F(AccountTest, TokenExchangeSendsTheInMemoryCode)
{
    // The code contains the two characters that separate query items. Sent unescaped, "c&d=1"
    // would arrive as auth_code "c" plus a second item d with the value "1", and the comparison
    // below would fail.
    User::defauleUser()->userCode = "c&d=1";
    auto o = outcome();
    ZTAccountClient::cmsRequestForUserAccessTokenRequestSuccess(onSuccess(o), onFailure(o));
    settle([o] { return o->done(); });
    auto req = server->lastRequest(sandbox::Service::Content);
    ASSERT_TRUE(req);
    EXPECT_EQ(req->queryValue("a"), "login");
    EXPECT_EQ(req->queryValue("auth_code"), "c&d=1");
    EXPECT_NE(ZTAccountClient::requestStats(o->value), ZTRequestStatsSuccess); // an unknown code
}

// Runs the profile request to its end for the tests below. A successful request covers two steps,
// reading the detail from the account service and then binding the member at the community
// service, and either can fail it.
class DetailTest : public AccountTest {
protected:
    // Keeps the optional error next to the counters, because the tests tell failures apart by
    // whether an error came with them.
    struct DetailOutcome {
        int successes = 0;
        int failures = 0;
        std::optional<fnd::Error> error;
        net::JsonValue value;
        // True after the first callback of either kind; the tests then compare the counters to see
        // which one ran.
        bool done() const { return successes + failures > 0; }
    };
    std::shared_ptr<DetailOutcome> detail(const std::string& token)
    {
        // The outcome is shared with both callbacks, which hold their own reference, so it stays
        // valid for a callback that runs after this function has returned.
        auto o = std::make_shared<DetailOutcome>();
        ZTAccountClient::requestForGetUserInfo(
            token,
            [o](net::JsonValue v) {
                ++o->successes;
                o->value = std::move(v);
            },
            [o](const std::optional<fnd::Error>& e) {
                ++o->failures;
                o->error = e;
            });
        settle([o] { return o->done(); });
        return o;
    }
};

TEST_F(DetailTest, DetailBindsAndArchivesTheProfileFields)
{
    const auto token = tokenFor(accounttest::kMember, accounttest::kMemberPassword);
    auto o = detail(token);
    EXPECT_EQ(o->successes, 1);
    EXPECT_EQ(o->failures, 0);
    // The fields are read back from the archive and not from the in-memory user, which proves that
    // they were written to disk.
    auto user = User::defauleUser()->unarchiverUserInfo();
    EXPECT_EQ(user->userId, "880001");
    EXPECT_EQ(user->userName, "zhuying_qf");
    EXPECT_EQ(user->userNick, "竹影清风");
    EXPECT_EQ(user->userPhone, "13800138000");
    EXPECT_EQ(user->isNamed, "1");
    EXPECT_EQ(user->isPhoneBind, "1");
    // The community's member id is a different number from the account's 880001, so this value can
    // only have come from the bind reply.
    EXPECT_EQ(gBindedUser.memberId(), "20001");

    auto bind = server->lastRequest(sandbox::Service::Community, "user/bind");
    ASSERT_TRUE(bind);
    std::vector<std::pair<std::string, std::string>> expected{
        {"nick", "竹影清风"}, {"openid", "880001"}, {"third_party", "zt"}};
    EXPECT_EQ(bind->formItems, expected); // the account uid is not sent
}

TEST_F(DetailTest, MissingPhoneIsStoredAsAbsent)
{
    const auto token = tokenFor("xinya_2016", "Sprout2016");
    auto o = detail(token);
    EXPECT_EQ(o->successes, 1);
    // A missing phone has to come back as no value, not as an empty text, so that callers can test
    // for its presence.
    EXPECT_FALSE(User::defauleUser()->unarchiverUserInfo()->userPhone.has_value());
    EXPECT_EQ(User::defauleUser()->unarchiverUserInfo()->isPhoneBind, "0");
}

TEST_F(DetailTest, FailedBindLeavesTheSessionRecordAndReportsTheBindError)
{
    const auto token = tokenFor("tingyun_01", "Cloudy2016");
    auto o = detail(token);
    EXPECT_EQ(o->successes, 0);
    EXPECT_EQ(o->failures, 1);
    ASSERT_TRUE(o->error);
    // The code and message are those of the community's refusal, passed through unchanged to the
    // failure callback.
    EXPECT_EQ(o->error->code, 1004);
    EXPECT_EQ(o->error->message, "该社区账号已被停用");
    EXPECT_FALSE(User::defauleUser()->unarchiverUserInfo()->userId.has_value());
    // The detail had already been answered when the bind was refused. That no archive exists shows
    // that the profile is stored only once the bind has succeeded.
    EXPECT_FALSE(std::filesystem::exists(User::archivePath()));
    EXPECT_FALSE(gBindedUser.isPresent());
}

TEST_F(DetailTest, RefusedOrMalformedDetailFailsWithoutErrorAndWithoutBind)
{
    struct Case {
        const char* name;
        Json reply;
    };
    // The first row is refused by its status. The others report success but carry no object under
    // "data", so the status alone must not be enough to go on to the bind.
    const std::vector<Case> cases = {
        {"refused", sandbox::accountEnvelope("102", "access_token无效或已过期")},
        {"data is a list", sandbox::accountEnvelope("200", "成功", Json::array({1, 2}))},
        {"data is a text", sandbox::accountEnvelope("200", "成功", "880001")},
        {"no data", sandbox::accountEnvelope("200", "成功")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Json reply = c.reply;
        // Replaces the sandbox's own detail handler, so the token's value does not matter and any
        // text will do.
        server->route(sandbox::Service::Account, "GET", std::string(ZTAccountClient::kUserDetailPath),
                      [reply](const sandbox::RecordedRequest&, sandbox::Sandbox&) {
                          return sandbox::Reply::jsonAsHTML(reply);
                      });
        // Clears the requests of the previous row, so the check for community requests below
        // speaks of this run alone.
        server->clearLog();
        auto o = detail("any-token");
        EXPECT_EQ(o->successes, 0);
        EXPECT_EQ(o->failures, 1);
        // The absent error separates a refused or malformed detail from a transport failure or a
        // refused bind, which both deliver one.
        EXPECT_FALSE(o->error.has_value());
        EXPECT_TRUE(server->requests(sandbox::Service::Community).empty());
        EXPECT_FALSE(std::filesystem::exists(User::archivePath()));
    }
}

TEST_F(DetailTest, TransportFailureGivesTheError)
{
    server->stop();
    auto o = detail("any-token");
    EXPECT_EQ(o->failures, 1);
    EXPECT_TRUE(o->error.has_value());
}

} // namespace
