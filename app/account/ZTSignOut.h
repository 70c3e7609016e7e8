#pragma once

// The sign-out shared by the account centre and the screens whose success
// ends the session (password change and reset, account name): the archived
// session loses its account, id, code, password and token (nick, phone and
// the two flags stay), the bound member goes, "LoginStatusChanged" is posted
// and the stack pops to its root, where the sign-in form shows.

#include <memory>

namespace ui {
class NavigationController;
}

class ZTSignOut {
public:
    ZTSignOut() = delete;

    enum class SavedCredentials { Remove, Keep };

    // The first half: the archive only (and the saved credentials when asked).
    static void clearUserInfo(SavedCredentials credentials);
    // The whole sign-out; the stack may be gone (nothing is popped then).
    static void exitLogin(ui::NavigationController* navigation, SavedCredentials credentials);
    // The whole sign-out `delay` seconds from now, whether or not the screen
    // that asked for it is still shown; the stack is held weakly.
    static void exitLoginAfter(double delay, const std::shared_ptr<ui::NavigationController>& navigation,
                               SavedCredentials credentials);
};
