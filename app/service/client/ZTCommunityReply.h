#pragma once

// How a community-service reply to a change is judged: it is accepted when its
// "code" is 0, and an absent "code" (or a reply that is no dictionary) reads
// as 0, as the records read it. A refused change reaches the failure callback
// as an error of kRefusedDomain carrying the reply's code and message, so a
// caller can tell it from a transport failure.

#include "platform/foundation/Error.h"
#include "platform/foundation/Json.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace ZTCommunityReply {

inline constexpr std::string_view kRefusedDomain = "community.refused";

// The reply's "code" read as an integer; 0 when absent.
std::int32_t code(const fnd::Json* reply);
// The reply's "message" as text; none when absent or not a text.
std::optional<std::string> message(const fnd::Json* reply);
bool isAccepted(const fnd::Json* reply);
// The error a refused change hands to its failure callback.
fnd::Error refusal(const fnd::Json* reply);
// The reply's member `key` when the reply is a dictionary that has it (and
// it is not null); none otherwise.
const fnd::Json* member(const fnd::Json* reply, std::string_view key);

} // namespace ZTCommunityReply
