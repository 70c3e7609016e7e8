/*
 * Checks the shared cookie store and the forced reachability status. The cookie tests send GETs to
 * the sandbox server through get(), then look at both sides: what the store holds and which Cookie
 * header the server last received. The header has to be read after get() returns, since that is
 * when the request has ended. The reachability test sends no requests.
 */
#include "tests/net/NetTestSupport.h"

#include "platform/net/CookieStore.h"
#include "platform/net/Reachability.h"

namespace {

using nettest::SandboxTest;
using sandbox::Service;

class CookieStoreTest : public SandboxTest {
protected:
    // Makes a new session manager for each call, so a cookie seen in a later request must have
    // come from the shared store. The callbacks share the outcome with the caller, who has to look
    // at it to learn whether the request failed.
    std::shared_ptr<nettest::Outcome> get(Service service, const std::string& path)
    {
        auto o = outcome();
        net::HTTPSessionManager::create()->GET(url(service, path), nullptr, onSuccess(o), onFailure(o));
        waitFor([o] { return o->done(); });
        return o;
    }
};

TEST_F(CookieStoreTest, ServerCookiesTravelWithLaterRequestsOfEveryManager)
{
    get(Service::Community, "test/cookie?set=PHPSESSID%3Dzx81");
    auto cookies = net::CookieStore::shared().allCookies();
    ASSERT_EQ(cookies.size(), 1u);
    EXPECT_EQ(cookies[0].name, "PHPSESSID");
    EXPECT_EQ(cookies[0].value, "zx81");
    EXPECT_EQ(cookies[0].domain, "127.0.0.1");
    EXPECT_EQ(cookies[0].path, "/community/");

    get(Service::Community, "test/ping");
    EXPECT_EQ(server->lastRequest(Service::Community, "test/ping")->header("Cookie"), "PHPSESSID=zx81");
    // Scoped to the community service's path.
    get(Service::Account, "test/ping");
    EXPECT_FALSE(server->lastRequest(Service::Account, "test/ping")->header("Cookie"));
}

TEST_F(CookieStoreTest, ResetEmptiesTheStoreAndCompletesLater)
{
    get(Service::Community, "test/cookie?set=PHPSESSID%3Dzx81");
    ASSERT_EQ(net::CookieStore::shared().allCookies().size(), 1u);

    bool completed = false;
    // The completion must not run inside this call. It writes to a local by reference, so pump()
    // has to run it before the test returns.
    net::resetSharedSession([&] { completed = true; });
    EXPECT_FALSE(completed);
    pump();
    EXPECT_TRUE(completed);
    EXPECT_TRUE(net::CookieStore::shared().allCookies().empty());

    get(Service::Community, "test/ping");
    EXPECT_FALSE(server->lastRequest(Service::Community, "test/ping")->header("Cookie"));
}

TEST_F(CookieStoreTest, CookiesSetByHandAreSentAndDeleted)
{
    // Only name and value are set; the URL given to setCookie ties the cookie to the community
    // service, and a longer path below it matches too.
    net::Cookie cookie;
    cookie.name = "token_hint";
    cookie.value = "abc";
    ASSERT_TRUE(net::CookieStore::shared().setCookie(cookie, url(Service::Community, "")));
    EXPECT_EQ(net::CookieStore::shared().cookiesForURL(url(Service::Community, "topic/info")).size(), 1u);

    get(Service::Community, "test/ping");
    EXPECT_EQ(server->lastRequest(Service::Community, "test/ping")->header("Cookie"), "token_hint=abc");

    net::CookieStore::shared().deleteCookie(cookie);
    EXPECT_TRUE(net::CookieStore::shared().allCookies().empty());
}

TEST(Reachability, ForcedStatusWinsUntilCleared)
{
    using Status = net::Reachability::Status;
    for (auto status : {Status::Reachable, Status::Unreachable, Status::FlagsUnreadable}) {
        net::Reachability::setForcedStatus(status);
        EXPECT_EQ(net::Reachability::statusForHost("www.example.com"), status);
        EXPECT_EQ(net::Reachability::statusForHost("127.0.0.1"), status);
    }
    // The forced status would outlive this test and mislead later ones. The checks above are
    // EXPECTs, which do not return, so this line is reached even when one fails.
    net::Reachability::setForcedStatus(std::nullopt);
    EXPECT_FALSE(net::Reachability::forcedStatus());
    // Loopback is always up on a machine that runs these tests.
    EXPECT_EQ(net::Reachability::statusForHost("127.0.0.1"), Status::Reachable);
    EXPECT_EQ(net::Reachability::statusForHost("localhost"), Status::Reachable);
    EXPECT_EQ(net::Reachability::statusForHost("::1"), Status::Reachable);
}

} // namespace
