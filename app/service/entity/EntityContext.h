#pragma once

// What record operations need from the session and cannot know themselves:
// the signed-in member's community id. The session sets the source once it
// keeps the bound member.
#include <functional>
#include <optional>
#include <string>

namespace entity {

// The "id" of the bound community member as text; none when nobody is bound.
using BoundMemberIdSource = std::function<std::optional<std::string>()>;
void setBoundMemberIdSource(BoundMemberIdSource source);
std::optional<std::string> boundMemberId();

// Whether two member ids name the same member: both present, not empty and
// the same text (an empty id names nobody).
bool sameMember(const std::optional<std::string>& a, const std::optional<std::string>& b);

} // namespace entity
