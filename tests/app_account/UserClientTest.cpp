// The community member calls and the bound member record.
#include "app/account/BindedUser.h"
#include "app/service/client/ZTCommunityReply.h"
#include "app/service/client/ZTUserClient.h"
#include "app/service/entity/EntityContext.h"
#include "app/service/entity/ZTAccountEntity.h"
#include "app/service/request/ZTBaseRequest.h"
#include "platform/net/CookieStore.h"
#include "tests/app_account/AccountTestSupport.h"

namespace {

using accounttest::AccountTest;
using fnd::Json;

// Drives the account client calls against the sandbox server and checks the outcome, the recorded
// request and the process-wide gBindedUser. Tests that need an earlier member or a community
// session call bind first, because both come from a successful bind.
class UserClientTest : public AccountTest {
protected:
    std::shared_ptr<accounttest::Outcome> bind(const std::string& openid, const std::string& nick = "n")
    {
        // One shared outcome goes to both callbacks and is returned, so a test can tell success
        // from failure and read the reply or error after the wait has ended.
        auto o = outcome();
        ZTUserClient::requestForBindQuorvaneAccount("uid-not-sent", nick, openid, onSuccess(o), onFailure(o));
        settle([o] { return o->done(); });
        return o;
    }
    void routeBindReply(const Json& reply)
    {
        // The handler captures the reply by value, since it runs when a later request arrives,
        // after the caller's temporary Json is gone.
        server->route(sandbox::Service::Community, "POST", "user/bind",
                      [reply](const sandbox::RecordedRequest&, sandbox::Sandbox&) {
                          return sandbox::Reply::json(reply);
                      });
    }
};

TEST_F(UserClientTest, BindKeepsTheMemberProcessWide)
{
    auto o = bind("880001");
    EXPECT_EQ(o->successes, 1);
    ASSERT_TRUE(gBindedUser.isPresent());
    EXPECT_EQ(gBindedUser.memberId(), accounttest::kMemberCommunityId);
    EXPECT_TRUE(gBindedUser.flag("is_setnick"));
    EXPECT_EQ(entity::boundMemberId(), accounttest::kMemberCommunityId);
    auto member = gBindedUser.entity();
    ASSERT_NE(member, nullptr);
    EXPECT_EQ(member->nick, "竹影清风");
    ASSERT_NE(member->grade, nullptr);
    EXPECT_EQ(member->grade->level, 7);
    // The avatar comes expanded from its id, for the side menu to show.
    ASSERT_NE(member->avatar, nullptr);
    EXPECT_EQ(member->avatar->id, "img_a02");
    // The success callback got the whole reply.
    ASSERT_TRUE(o->value);
    EXPECT_EQ((*o->value)["bind"]["binded_user"]["id"], "20001");

    // Edits in place, as the nickname screen makes them.
    gBindedUser.setValue("nick", "新名字");
    EXPECT_EQ(gBindedUser.text("nick"), "新名字");
    gBindedUser.clear();
    // Setting a value after clear must not bring a member into being: the holder stays absent and
    // the bound id stays empty, so a late edit cannot leave a half-filled member.
    gBindedUser.setValue("nick", "无人");
    EXPECT_FALSE(gBindedUser.isPresent());
    EXPECT_FALSE(entity::boundMemberId().has_value());
}

TEST_F(UserClientTest, RefusedBindKeepsThePreviousMember)
{
    // A member has to be held first. Otherwise the id check at the end of the loop could not show
    // that a failed bind left the old one alone.
    ASSERT_EQ(bind("880001")->successes, 1);
    struct Case {
        const char* name;
        std::function<void()> arrange;
        long code;
    };
    // The first case arranges nothing, so the sandbox itself answers 880003; it has to run before
    // the cases that replace that answer through routeBindReply. The two cases with code 0 are
    // replies that claim success but hold no member object. They still fail, in the refused domain
    // and with code 0, so a failure callback cannot read code 0 as success.
    const std::vector<Case> cases = {
        {"refused member", [] {}, 1004},
        {"no bind object", [this] { routeBindReply(sandbox::communityEnvelope(0, "", 0)); }, 0},
        {"binded_user not an object",
         [this] { routeBindReply(sandbox::communityEnvelope(0, "", 0, Json{{"bind", {{"binded_user", "20007"}}}})); },
         0},
        {"non-zero code with a member",
         [this] {
             // The member here is well formed, but the code decides: with code 3 the id 99999 must
             // not replace the one already held.
             routeBindReply(sandbox::communityEnvelope(
                 3, "绑定过于频繁", 0, Json{{"bind", {{"binded_user", {{"id", "99999"}}}}}}));
         },
         3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.arrange();
        auto o = bind("880003");
        EXPECT_EQ(o->successes, 0);
        EXPECT_EQ(o->failures, 1);
        ASSERT_TRUE(o->error);
        EXPECT_EQ(o->error->domain, ZTCommunityReply::kRefusedDomain);
        EXPECT_EQ(o->error->code, c.code);
        EXPECT_EQ(gBindedUser.memberId(), accounttest::kMemberCommunityId);
    }
}

TEST_F(UserClientTest, OfflineBindFailsAndKeepsThePreviousMember)
{
    ASSERT_EQ(bind("880001")->successes, 1);
    // The first bind needs the server and is logged there. Clearing the log afterwards makes the
    // final count of 0 speak for the offline attempt alone.
    server->clearLog();
    net::Reachability::setForcedStatus(net::Reachability::Status::Unreachable);
    auto o = bind("880002");
    EXPECT_EQ(o->failures, 1);
    ASSERT_TRUE(o->error);
    EXPECT_EQ(*o->error, ZTBaseRequest::offlineError());
    EXPECT_EQ(gBindedUser.memberId(), accounttest::kMemberCommunityId);
    EXPECT_EQ(server->requestCount(), 0u);
}

TEST_F(UserClientTest, BindStartsFromAnEmptySession)
{
    const std::string url = server->baseURL(sandbox::Service::Community);
    // Plants a session cookie for the service's own address, one that would otherwise go out with
    // the bind. The check below looks for the old value, so a request with no Cookie header passes
    // as well.
    net::CookieStore::shared().setCookie(net::Cookie{"ZXSESSID", "previous-member", "127.0.0.1", "/"}, url);
    ASSERT_EQ(bind("880001")->successes, 1);
    auto req = server->lastRequest(sandbox::Service::Community, "user/bind");
    ASSERT_TRUE(req);
    EXPECT_EQ(req->header("Cookie").value_or("").find("previous-member"), std::string::npos);
}

TEST_F(UserClientTest, CheckNickSendsTheNickOnlyWhenGiven)
{
    struct Case {
        std::optional<std::string> nick;
        std::optional<bool> exist;
    };
    // An empty exist marks the case where the service is expected to answer with a non-zero code
    // instead of an exist field.
    const std::vector<Case> cases = {
        {"竹影清风", true},
        {"梅园小管家", true},
        {"山中来客", false},
        {std::nullopt, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.nick.value_or("(none)"));
        auto o = outcome();
        ZTUserClient::requestForCheckNickExist(c.nick, onSuccess(o), onFailure(o));
        settle([o] { return o->done(); });
        // Success is expected even for the call without a nick, whose code is not 0. Unlike bind
        // and edit, this call hands the reply over and leaves the code to the caller.
        EXPECT_EQ(o->successes, 1);
        auto req = server->lastRequest(sandbox::Service::Community, "user/check_nick");
        ASSERT_TRUE(req);
        // Compared as an optional: without a nick the parameter must be missing from the query,
        // not present and empty.
        EXPECT_EQ(req->queryValue("nick"), c.nick);
        if (c.exist)
            EXPECT_EQ((*o->value)["exist"], *c.exist);
        else
            EXPECT_NE((*o->value)["code"], 0);
    }
}

TEST_F(UserClientTest, EditSendsOnlyGivenFieldsAndJudgesTheCode)
{
    // Without a community session the service refuses: a toast and the failure.
    auto refused = outcome();
    ZTUserClient::requestForChangeUserInfo(std::nullopt, std::nullopt, std::nullopt, std::nullopt, "f",
                                           onSuccess(refused), onFailure(refused));
    waitFor([refused] { return refused->done(); });
    EXPECT_EQ(refused->successes, 0);
    EXPECT_EQ(refused->failures, 1);
    EXPECT_EQ(refused->error->code, 401);
    EXPECT_EQ(hudTexts(window), (std::vector<std::string>{"请先登录"}));
    auto req = server->lastRequest(sandbox::Service::Community, "user/edit");
    ASSERT_TRUE(req);
    // The whole form is compared, so a field passed as nullopt that went out as an empty value
    // would fail here.
    EXPECT_EQ(req->formItems, (std::vector<std::pair<std::string, std::string>>{{"gender", "f"}}));

    // The bind gives the session that the refused call above lacked, so the order of the two edits
    // matters.
    ASSERT_EQ(bind("880001")->successes, 1);
    auto edited = outcome();
    ZTUserClient::requestForChangeUserInfo("img_a03", std::nullopt, "山中来客", "新简介", "m", onSuccess(edited),
                                           onFailure(edited));
    settle([edited] { return edited->done(); });
    EXPECT_EQ(edited->successes, 1);
    EXPECT_EQ((*edited->value)["user"]["nick"], "山中来客");
    EXPECT_EQ((*edited->value)["user"]["avatar"]["id"], "img_a03");
    req = server->lastRequest(sandbox::Service::Community, "user/edit");
    // The keys are sorted before comparing, which leaves the order of the form free. Four of the
    // five values were given, so four keys are expected and the nullopt second argument adds none.
    std::vector<std::string> keys;
    for (const auto& [k, v] : req->formItems)
        keys.push_back(k);
    std::sort(keys.begin(), keys.end());
    EXPECT_EQ(keys, (std::vector<std::string>{"avatar_id", "gender", "intro", "nick"}));

    // An avatar id the service never stored is refused, and changes nothing.
    auto unknown = outcome();
    // A new nickname travels with the unknown avatar id, so a partly applied edit would rename the
    // member.
    ZTUserClient::requestForChangeUserInfo("img_missing", std::nullopt, "又一个名字", std::nullopt, std::nullopt,
                                           onSuccess(unknown), onFailure(unknown));
    settle([unknown] { return unknown->done(); });
    EXPECT_EQ(unknown->failures, 1);
    ASSERT_TRUE(unknown->error);
    EXPECT_EQ(unknown->error->code, 404);
    EXPECT_EQ(unknown->error->message, "图片不存在");

    // The new nickname is taken now.
    auto check = outcome();
    // CheckNickSendsTheNickOnlyWhenGiven expects false for this name. True here therefore comes
    // from the accepted edit, and also shows that the refused one did not rename the member.
    ZTUserClient::requestForCheckNickExist("山中来客", onSuccess(check), onFailure(check));
    settle([check] { return check->done(); });
    EXPECT_EQ((*check->value)["exist"], true);
}

} // namespace
