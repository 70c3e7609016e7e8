#pragma once

// The exchanges that create or confirm a session, each answering yes or no
// exactly once through its callback on the main run loop:
//   password sign-in: sign-in code -> access token -> user detail -> community bind
//   silent sign-in:   the same without heads-up messages or texts
//   token check:      user detail -> community bind with the archived token
//   registration by phone
// A sign-in empties gBindedUser first and stores the new token (archive and
// in-memory session) only once the whole chain has succeeded; the password
// sign-in stores the password and the saved credentials with it. What is
// stored is stored together or not at all: a session that cannot be stored
// fails the sign-in like a failed step (logged, no text), and a failed
// sign-in leaves the session as it was. The chain posts no notification.

#include <functional>
#include <memory>
#include <string_view>

namespace ui {
class ViewController;
}

class AccountModel {
public:
    AccountModel() = delete;

    using Answer = std::function<void(bool)>;

    static constexpr std::string_view kWrongPasswordText = "密码错误或用户不存在";
    static constexpr std::string_view kLoginFailedText = "登陆失败";
    static constexpr std::string_view kAccountExistsText = "账户已经存在";
    static constexpr std::string_view kCodeWrongText = "验证码输入有误";
    static constexpr std::string_view kRegisterFailedText = "注册失败";

    // Dims the calling screen's view while the chain runs (the code request
    // adds the wrapper's spinner on the last window); failures show their
    // text: "密码错误或用户不存在" for "301", the server's "errinfo" for a
    // status the map does not know, "登陆失败" for other statuses and for a
    // missing or malformed one. On success the account, password and token
    // are stored (the caller stores nothing more).
    static void loginByPhoneNumber(std::string_view account, std::string_view password,
                                   const std::shared_ptr<ui::ViewController>& viewController, Answer skipBlock);
    // The silent re-login: no messages, no texts; the screen is not used.
    static void loginNoMasksByPhoneNumber(std::string_view account, std::string_view password,
                                          const std::shared_ptr<ui::ViewController>& viewController,
                                          Answer skipBlock);
    // Yes when the archived token still gives the user detail and the bound
    // member has set a community nickname. No archived token: no at once,
    // nothing sent.
    static void isEffectiveForUserTokenSuccessBlock(Answer callback);
    // Yes on success; otherwise no, after "账户已经存在" (status 4),
    // "验证码输入有误" (6), the server's "errinfo" (unknown status) or
    // "注册失败" (anything else, transport failures included).
    static void registAccountByPhoneNumber(std::string_view phone, std::string_view code, std::string_view password,
                                           Answer isCuccess);
};
