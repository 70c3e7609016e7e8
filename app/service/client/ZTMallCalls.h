#pragma once

// What the order, address and payment clients share, for their .cpp files
// only: putting parameters the way the store's operations do, sending through
// the community wrappers without their indicator, and judging the reply to a
// change.

#include "app/service/client/ZTCommunityReply.h"
#include "app/service/request/ZTBaseRequest.h"
#include "app/service/request/ReplyRecord.h"
#include "platform/foundation/JsonFull.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace ZTMallCalls {

using fnd::Json;
using Failure = std::function<void(const fnd::Error&)>;
using OptionalText = std::optional<std::string>;

// A text when given (the empty text counts as given), an integer when not 0,
// a flag as the number 1 when set.
inline void putText(Json& parameters, const char* key, const OptionalText& value)
{
    if (value)
        parameters[key] = *value;
}
inline void putNonZero(Json& parameters, const char* key, int value)
{
    if (value != 0)
        parameters[key] = value;
}
inline void putFlag(Json& parameters, const char* key, bool value)
{
    if (value)
        parameters[key] = 1;
}

inline void get(const Json& parameters, std::string_view path, ZTHTTPRequest::Success success, Failure failure,
                ZTHTTPRequest::Effect effect = ZTHTTPRequest::Effect::Read)
{
    ZTBaseRequest::communityRequestForGetWithParameters(&parameters, path, false, false, std::move(success),
                                                        std::move(failure), effect);
}
inline void post(const Json& parameters, std::string_view path, ZTHTTPRequest::Success success, Failure failure)
{
    ZTBaseRequest::communityRequestForPostWithParameters(&parameters, path, false, false, std::move(success),
                                                         std::move(failure));
}

// The record of class R made from `value`; none without a dictionary.
template <class R>
std::shared_ptr<R> mapped(const Json* value)
{
    return value ? R::fromDictionary(*value) : nullptr;
}

// A read: the record made from the whole reply (or from its member `key`)
// goes to success whatever the reply's "code"; the caller judges it.
template <class R>
ZTHTTPRequest::Success record(std::function<void(std::shared_ptr<R>)> success, std::string_view key = {})
{
    return [success = std::move(success), key](net::JsonValue reply) {
        if (!success)
            return;
        success(replyRecord<R>(reply, key));
    };
}

// A change: "code" 0 hands the reply to `accepted`; any other code is a
// refusal, which reaches failure as an error of the refused domain carrying
// the reply's code and message, and nothing else happens.
inline ZTHTTPRequest::Success judged(std::function<void(const Json* reply)> accepted, Failure failure)
{
    return [accepted = std::move(accepted), failure = std::move(failure)](net::JsonValue reply) {
        if (!ZTCommunityReply::isAccepted(reply.get())) {
            if (failure)
                failure(ZTCommunityReply::refusal(reply.get()));
            return;
        }
        accepted(reply.get());
    };
}

// A change whose success takes the record made from the whole reply (or
// from its member `key`; none when the member is missing).
template <class R>
ZTHTTPRequest::Success judgedRecord(std::function<void(std::shared_ptr<R>)> success, Failure failure,
                                    std::string_view key = {})
{
    return judged(
        [success = std::move(success), key](const Json* reply) {
            if (success)
                success(mapped<R>(key.empty() ? reply : ZTCommunityReply::member(reply, key)));
        },
        std::move(failure));
}

// A change whose success takes nothing.
inline ZTHTTPRequest::Success judgedDone(std::function<void()> success, Failure failure)
{
    return judged(
        [success = std::move(success)](const Json*) {
            if (success)
                success();
        },
        std::move(failure));
}

} // namespace ZTMallCalls
