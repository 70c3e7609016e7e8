#pragma once

// A sandbox on loopback that the client is configured for, the network up
// and a visible key window; helpers to count answers and read heads-ups.

#include "app/account/User.h"
#include "app/service/client/ZTAccountClient.h"
#include "platform/foundation/JsonFull.h"
#include "platform/kit/ProgressHUD.h"
#include "platform/ui/Application.h"
#include "tests/support/ClientSandboxTest.h"
#include "tests/support/SampleMembers.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace accounttest {

using pgtest::sample::kMember;
using pgtest::sample::kMemberCommunityId;
using pgtest::sample::kMemberPassword;
using pgtest::sample::kMemberPhone;

// Every yes/no a callback gave, in order.
struct Answers {
    std::vector<bool> values;
    std::function<void(bool)> callback()
    {
        return [this](bool v) { values.push_back(v); };
    }
    bool done() const { return !values.empty(); }
};

using Outcome = pgtest::Outcome;

class AccountTest : public pgtest::ClientWindowTest {
protected:
    // Runs until the answer came, then a little longer so that a second
    // answer would show.
    void settle(const std::function<bool()>& done)
    {
        waitFor(done);
        pump();
        advance(kit::ProgressHUD::kAnimationDuration);
    }

    // A token for the member, as the chain would have it.
    std::string tokenFor(const std::string& member, const std::string& password)
    {
        auto code = outcome();
        ZTAccountClient::requestForNomasksLoginWithAccount(member, password, onSuccess(code), onFailure(code));
        waitFor([code] { return code->done(); });
        User::defauleUser()->userCode = (*code->value)["data"]["code"].get<std::string>();
        auto token = outcome();
        ZTAccountClient::cmsRequestForUserAccessTokenRequestSuccess(onSuccess(token), onFailure(token));
        waitFor([token] { return token->done(); });
        return (*token->value)["data"]["access_token"].get<std::string>();
    }

    // The texts of the heads-ups on a view, back to front.
    static std::vector<std::string> hudTexts(const std::shared_ptr<ui::View>& view)
    {
        std::vector<std::string> out;
        for (const auto& hud : kit::ProgressHUD::allHUDsForView(view))
            out.push_back(hud->labelText());
        return out;
    }
};

} // namespace accounttest
