// The sign-in chain against a service that fails at one step: every step and
// every fault end the sign-in once, with no half session, nothing typed lost,
// and no step that changes something sent twice.
#include "app/account/User.h"
#include "app/service/client/ZTAccountClient.h"
#include "app/service/client/ZTUserClient.h"
#include "platform/security/Keychain.h"
#include "tests/app_signin/SignInTestSupport.h"

namespace signinfaults {

using namespace signintest;
using sandbox::Fault;
using sandbox::Service;

class SignInFaultsTest : public SignInScreenTest {};

struct Step {
    const char* name;
    Service service;
    std::string method;
    std::string route;
    bool changes; // a read may be sent again by the transport; a change never
};

TEST_F(SignInFaultsTest, AFaultAtAnyStepEndsTheSignInWithNothingHalfDone)
{
    const Step steps[] = {
        {"code", Service::Account, "GET", std::string(ZTAccountClient::kAuthCodePath), true},
        {"token", Service::Content, "GET", "index.php?" + std::string(ZTAccountClient::kAccessTokenQuery), true},
        {"detail", Service::Account, "GET", std::string(ZTAccountClient::kUserDetailPath), false},
        {"bind", Service::Community, "POST", std::string(ZTUserClient::kBindPath), true},
    };
    const Fault faults[] = {Fault::Close,     Fault::Reset,     Fault::CloseUnhandled, Fault::ServerError,
                            Fault::Garbage,   Fault::Truncated, Fault::WrongType,      Fault::Stall};
    for (const auto& step : steps) {
        // The requests of the step so far.
        auto asked = [&] {
            std::size_t count = 0;
            for (const auto& request : server->requests(step.service))
                if (request.method == step.method &&
                    (step.service == Service::Content ? request.queryValue("a") == "login"
                                                      : request.path == step.route))
                    ++count;
            return count;
        };
        for (const Fault fault : faults) {
            SCOPED_TRACE(std::string(step.name) + ", " + std::string(sandbox::faultName(fault)));
            server->clearFaults();
            server->injectFault(step.service, step.method, step.route, fault);
            const std::size_t before = asked();
            fill(kMember, kMemberPassword);
            tapLogin();
            if (fault == Fault::Stall) {
                waitFor([&] { return asked() > before; });
                advance(60); // past every wrapper's time-out
            }
            settle([&] { return asked() > before && net::runningTaskCount() == 0; });
            server->releaseHeldReplies();

            if (step.changes)
                EXPECT_EQ(asked(), before + 1) << "never sent again";
            else
                EXPECT_GE(asked(), before + 1);
            EXPECT_EQ(stackNames(), std::vector<std::string>{"RootViewController"});
            EXPECT_FALSE(User::defauleUser()->isLogin());
            EXPECT_FALSE(sec::Keychain::password(User::kKeychainService, User::kTokenAccount));
            EXPECT_FALSE(User::defauleUser()->userToken);
            EXPECT_FALSE(User::defauleUser()->userCode) << "the code lives only while the sign-in runs";
            EXPECT_FALSE(gBindedUser.isPresent());
            EXPECT_EQ(screen->accountTxtField()->text(), kMember);
            EXPECT_EQ(screen->passwordTxtField()->text(), kMemberPassword);
            advance(3);
            EXPECT_TRUE(hudTexts(screen->view()).empty());
            EXPECT_TRUE(hudTexts(keyWindow()).empty());
        }
    }
    // With the service well again the same form signs in.
    server->clearFaults();
    tapLogin();
    settle([&] { return stackNames().size() == 2; });
    EXPECT_TRUE(User::defauleUser()->isLogin());
}

} // namespace signinfaults
