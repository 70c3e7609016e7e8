#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace ui {

// Developer tools, not part of the product: opens any registered screen by
// name (a storyboard scene, of `storyboard` when given, else an
// interface-file screen, else a code-made class; StoryboardRegistry). The
// screen is pushed, animated, on the navigation controller of the key
// window's front screen, or presented modally inside a new navigation
// controller when there is none; a navigation controller registered under
// the name (a screen shown at the root of a stack of its own) is presented as
// it is. `values` are handed to the screen first (setOpenerValue). False,
// with the reason in `error`, when nothing by that name is registered, the
// screen takes no such value, or no window shows.
bool openRegisteredScreen(const std::string& name, const std::optional<std::string>& storyboard,
                          std::string* error = nullptr,
                          const std::vector<std::pair<std::string, std::string>>& values = {});

} // namespace ui
