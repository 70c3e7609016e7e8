/*
 * Builds the community service's member requests as JSON parameters and sends them through
 * ZTBaseRequest, keeping no state of its own. The nickname check hands its reply on unread, while
 * the edit and the bind first test theirs with ZTCommunityReply and turn a refusal into an error
 * for the failure callback. The bind alone resets the shared session before it sends and, once
 * accepted, replaces the global gBindedUser.
 */
#include "app/service/client/ZTUserClient.h"

#include "app/account/BindedUser.h"
#include "app/service/client/ZTCommunityReply.h"
#include "app/service/request/ZTBaseRequest.h"
#include "app/shell/kit/Tools.h"
#include "platform/foundation/JsonFull.h"
#include "platform/foundation/Log.h"

namespace {

using ZTCommunityReply::member;

// An absent value leaves its key out, while a given empty text is still put in: nick = "" yields
// {"nick": ""}.
void putIfGiven(fnd::Json& parameters, const char* key, const std::optional<std::string>& value)
{
    if (value)
        parameters[key] = *value;
}

} // namespace

void ZTUserClient::requestForCheckNickExist(const OptionalText& nick, Reply success, Failure failure)
{
    fnd::Json parameters = fnd::Json::object();
    putIfGiven(parameters, "nick", nick);
    // No acceptance test here, so a reply with a non-zero "code" also reaches success and the
    // caller must look at it.
    ZTBaseRequest::communityRequestForGetWithParameters(&parameters, kCheckNickPath, false, false,
                                                        std::move(success), std::move(failure));
}

void ZTUserClient::requestForChangeUserInfo(const OptionalText& avatarId, const OptionalText& email,
                                            const OptionalText& nick, const OptionalText& intro,
                                            const OptionalText& gender, Reply success, Failure failure)
{
    fnd::Json parameters = fnd::Json::object();
    putIfGiven(parameters, "avatar_id", avatarId);
    putIfGiven(parameters, "email", email);
    putIfGiven(parameters, "nick", nick);
    putIfGiven(parameters, "intro", intro);
    putIfGiven(parameters, "gender", gender);
    // failure is copied into the wrapper, not moved, because the same callback is also passed on
    // as the request's own failure handler.
    ZTBaseRequest::communityRequestForPostWithParameters(
        &parameters, kEditPath, false, false,
        [success = std::move(success), failure](net::JsonValue reply) {
            if (!ZTCommunityReply::isAccepted(reply.get())) {
                auto error = ZTCommunityReply::refusal(reply.get());
                Tools::showToastWithMessage(error.message);
                if (failure)
                    failure(error);
                return;
            }
            if (success)
                success(std::move(reply));
        },
        failure);
}

void ZTUserClient::requestForBindQuorvaneAccount(const OptionalText& /*uid*/, const OptionalText& nick,
                                                 const OptionalText& openid, Reply success, Failure failure)
{
    fnd::Json parameters = fnd::Json::object();
    parameters["third_party"] = kThirdParty;
    putIfGiven(parameters, "nick", nick);
    putIfGiven(parameters, "openid", openid);

    // The bind must not carry the previous member's community session. The
    // reset completes on the main run loop, where the request layer belongs.
    net::resetSharedSession([parameters = std::move(parameters), success = std::move(success),
                             failure = std::move(failure)]() mutable {
        // The closure owns the parameters and callbacks, since this method may have returned
        // before the reset completes.
        ZTBaseRequest::communityRequestForPostWithParameters(
            &parameters, kBindPath, false, false,
            [success = std::move(success), failure](net::JsonValue reply) {
                const auto* bound = member(member(reply.get(), "bind"), "binded_user");
                if (!ZTCommunityReply::isAccepted(reply.get()) || !bound || !bound->is_object()) {
                    auto error = ZTCommunityReply::refusal(reply.get());
                    fnd::logWarning("community bind refused (code " + std::to_string(error.code) + ")");
                    if (failure)
                        failure(error);
                    return;
                }
                // bound points into the reply, so the record is replaced before the reply is moved
                // away; success then already finds the new member in gBindedUser.
                gBindedUser.replace(*bound);
                if (success)
                    success(std::move(reply));
            },
            failure);
    });
}
