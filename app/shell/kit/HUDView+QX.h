#pragma once

// Heads-up messages over a view (the application's last window when none):
// short texts that hide themselves after two seconds, and a dimming loading
// message that stays until hidden. A hide reaches the topmost heads-up of the
// view, whoever showed it.

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace ui {
class View;
}
namespace kit {
class ProgressHUD;
}

namespace QX {

inline constexpr double kShortMessageSeconds = 2.0;
inline constexpr std::string_view kErrorIcon = "error.png";
// Where the icons live in the bundle.
inline constexpr std::string_view kIconFolder = "images/HUDView.bundle";

// The text with the named icon above it (none or an unknown name: an empty
// image area), hidden after two seconds.
std::shared_ptr<kit::ProgressHUD> show(std::string_view text, std::optional<std::string> icon,
                                       std::shared_ptr<ui::View> view);
// Plain text messages.
std::shared_ptr<kit::ProgressHUD> showSuccess(std::string_view text);
std::shared_ptr<kit::ProgressHUD> showSuccess(std::string_view text, std::shared_ptr<ui::View> view);
// The text under the "error.png" icon.
std::shared_ptr<kit::ProgressHUD> showError(std::string_view text);
std::shared_ptr<kit::ProgressHUD> showError(std::string_view text, std::shared_ptr<ui::View> view);
// A spinner over a dimmed view with the text (if any) as its label; stays
// until hidden.
std::shared_ptr<kit::ProgressHUD> showMessage(std::optional<std::string> text);
std::shared_ptr<kit::ProgressHUD> showMessage(std::optional<std::string> text, std::shared_ptr<ui::View> view);
// Hides the topmost heads-up of the last window / of the view, animated.
void hideHUD();
void hideHUDForView(std::shared_ptr<ui::View> view);

} // namespace QX
