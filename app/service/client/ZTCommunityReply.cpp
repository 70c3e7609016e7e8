/*
 * Looks up reply fields through member(), so a missing reply, one that is no dictionary and a null
 * value all fall to the same defaults in the accept test and the refusal error.
 */
#include "app/service/client/ZTCommunityReply.h"

#include "app/service/entity/EntityMapper.h"
#include "platform/foundation/JsonFull.h"

namespace ZTCommunityReply {

const fnd::Json* member(const fnd::Json* reply, std::string_view key)
{
    if (!reply || !reply->is_object())
        return nullptr;
    auto it = reply->find(std::string(key));
    if (it == reply->end() || it->is_null())
        return nullptr;
    // Points into the reply itself, so it is valid only while the caller keeps that reply alive
    // and unchanged.
    return &*it;
}

std::int32_t code(const fnd::Json* reply)
{
    const fnd::Json* value = member(reply, "code");
    return value ? entity::int32Of(*value) : 0;
}

std::optional<std::string> message(const fnd::Json* reply)
{
    const fnd::Json* value = member(reply, "message");
    if (!value || !value->is_string())
        return std::nullopt;
    return value->get<std::string>();
}

bool isAccepted(const fnd::Json* reply) { return code(reply) == 0; }

fnd::Error refusal(const fnd::Json* reply)
{
    return fnd::Error{std::string(kRefusedDomain), code(reply), message(reply).value_or("")};
}

} // namespace ZTCommunityReply
