#include "app/service/client/ZTUserClient.h"

#include "app/account/BindedUser.h"
#include "app/service/entity/EntityMapper.h"
#include "app/service/request/ZTBaseRequest.h"
#include "app/shell/kit/Tools.h"
#include "platform/foundation/JsonFull.h"
#include "platform/foundation/Log.h"

namespace {

const fnd::Json* member(const fnd::Json* object, std::string_view key)
{
    if (!object || !object->is_object())
        return nullptr;
    auto it = object->find(key);
    if (it == object->end() || it->is_null())
        return nullptr;
    return &*it;
}

// An absent "code" reads as 0, as the records read it.
long replyCode(const fnd::Json* reply)
{
    const auto* code = member(reply, "code");
    return code ? entity::int32Of(*code) : 0;
}

fnd::Error refusal(const fnd::Json* reply)
{
    const auto* message = member(reply, "message");
    return fnd::Error{std::string(ZTUserClient::kRefusedDomain), replyCode(reply),
                      message && message->is_string() ? message->get<std::string>() : std::string()};
}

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
    ZTBaseRequest::communityRequestForPostWithParameters(
        &parameters, kEditPath, false, false,
        [success = std::move(success), failure](net::JsonValue reply) {
            if (replyCode(reply.get()) != 0) {
                auto error = refusal(reply.get());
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
        ZTBaseRequest::communityRequestForPostWithParameters(
            &parameters, kBindPath, false, false,
            [success = std::move(success), failure](net::JsonValue reply) {
                const auto* bound = member(member(reply.get(), "bind"), "binded_user");
                if (replyCode(reply.get()) != 0 || !bound || !bound->is_object()) {
                    fnd::logWarning("community bind refused (code " + std::to_string(replyCode(reply.get())) + ")");
                    if (failure)
                        failure(refusal(reply.get()));
                    return;
                }
                gBindedUser.replace(*bound);
                if (success)
                    success(std::move(reply));
            },
            failure);
    });
}
