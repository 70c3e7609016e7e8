#pragma once

#include <string_view>

// Whether the side menu is open: one flag for the whole process, read and
// written by the slide of the tab screens and by the side-menu container.
class InfoCenter {
public:
    // Posted (no object) by the side-menu container each time it closes the
    // menu; screens showing the user button deselect it.
    static constexpr std::string_view kChangeItemImageNotification = "changeItemImage";
    // Posted (no object) by the account screens after each sign-in, sign-out
    // or change of the member's nickname or avatar; the side menu's header
    // follows it.
    static constexpr std::string_view kLoginStatusChangedNotification = "LoginStatusChanged";

    static InfoCenter& defaultsInfoCenter();

    bool isLeftMenuShow() const { return isLeftMenuShow_; }
    void setIsLeftMenuShow(bool show) { isLeftMenuShow_ = show; }

    // Closed again, as at start (between tests).
    static void resetForTesting();

private:
    InfoCenter() = default;
    bool isLeftMenuShow_ = false;
};
