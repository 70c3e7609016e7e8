#pragma once

#include <optional>
#include <string>

namespace ui {

// Developer tools, not part of the product: opens any registered screen by
// name (a storyboard scene, of `storyboard` when given, else an
// interface-file screen, else a code-made class; StoryboardRegistry). The
// screen is pushed, animated, on the navigation controller of the key
// window's front screen, or presented modally inside a new navigation
// controller when there is none. False, with the reason in `error`, when
// nothing by that name is registered or no window shows.
bool openRegisteredScreen(const std::string& name, const std::optional<std::string>& storyboard,
                          std::string* error = nullptr);

} // namespace ui
