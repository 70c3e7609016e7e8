#pragma once

// Loading messages and toasts on the heads-up display, and one whole-text
// regular-expression test. Main thread only; keeps no state: every heads-up
// lives on the view it was added to and is removed from it when hidden.

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace ui {
class View;
}

class Tools {
public:
    Tools() = delete;

    // The default loading text.
    static constexpr std::string_view kLoadingText = "加载中...";
    // What a control whose service is not offered yet says.
    static constexpr std::string_view kComingSoonText = "正在建设中，敬请期待...";
    // How long every toast of the system stays.
    static constexpr double kToastSeconds = 1.7;
    // The toast's box sits this far below the centre of its view; while the
    // keyboard is up, higher if need be, kMargin above the keyboard.
    static constexpr double kToastOffset = 150;
    static constexpr double kLabelFontSize = 12;
    static constexpr double kMargin = 12;

    // A spinner heads-up on the key window (on `view`) with the text, if any,
    // as its label; it stays until hidden.
    static void showHudWithMessage(std::optional<std::string> message);
    static void showHudWithMessage(std::optional<std::string> message, const std::shared_ptr<ui::View>& view);
    // Hides the topmost heads-up of the key window / of `view`, animated.
    static void hideHudMessage();
    static void hideHudMessageWithView(const std::shared_ptr<ui::View>& view);

    // The loading message: replaces every heads-up of the key window with a
    // spinner and the text; stays until hideHudMessage().
    static void showRequestHud();
    static void showRequestHudWithMessage(std::string_view message);

    // A text-only toast on the key window (on `view`) for 1.7 seconds; an
    // empty text only hides the key window's heads-up.
    static void showToastWithMessage(std::string_view message);
    static void showToastWithMessage(std::string_view message, const std::shared_ptr<ui::View>& view);
    // The toast: clears the key window's heads-ups at once (wherever the toast
    // goes), then shows the text on `view`, passing touches through, and
    // hides it after `hideAfterDelay` seconds.
    static void showHudWithMessage(std::string_view message, const std::shared_ptr<ui::View>& view,
                                   double hideAfterDelay);

    // True when the whole text matches the pattern.
    static bool isContainsWithString(std::string_view text, std::string_view regex);
};
