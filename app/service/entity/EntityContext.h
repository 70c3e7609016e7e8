#pragma once

// What record operations need from the running application and cannot know
// themselves: the signed-in member's community id and the main screen's
// scale. The session and the screen set these sources once they exist.
#include <functional>
#include <optional>
#include <string>

namespace entity {

// The "id" of the bound community member as text; none when nobody is bound.
using BoundMemberIdSource = std::function<std::optional<std::string>()>;
void setBoundMemberIdSource(BoundMemberIdSource source);
std::optional<std::string> boundMemberId();

// Pixels per point of the main screen; 2 until a source is set.
using ScreenScaleSource = std::function<double()>;
void setScreenScaleSource(ScreenScaleSource source);
double screenScale();

} // namespace entity
