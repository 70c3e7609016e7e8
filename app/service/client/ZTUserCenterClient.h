#pragma once

// The account centre's calls: password change, the account nickname and the
// account name, the SMS codes for binding and unbinding a phone and the
// binding and unbinding themselves, the forgotten-password code and the
// reset (account service), and the feedback text and pictures (content
// service). Class-level operations only; no loading indicator; a callback
// not given is skipped, the other is called once, on the main run loop.
//
// The client never judges a reply nor shows anything: success receives every
// well-formed reply, and the screens map its "errno" with requestStats() and
// show the refused text (the reply's "errinfo" where the status says so).

#include "app/service/client/ZTAccountClient.h"
#include "app/service/request/ZTBaseClient.h"
#include "platform/foundation/Error.h"
#include "platform/net/HTTPSessionManager.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ui {
class Image;
}

class ZTUserCenterClient : public ZTBaseClient {
public:
    ZTUserCenterClient() = delete;

    using Reply = std::function<void(net::JsonValue)>;
    using Failure = std::function<void(const fnd::Error&)>;

    static constexpr std::string_view kSetPasswordPath = "V201601/profile/setPassword";
    static constexpr std::string_view kSetNicknamePath = "V201601/profile/setNickname";
    static constexpr std::string_view kSetUsernamePath = "V201601/profile/setUsername";
    static constexpr std::string_view kBindSMSPath = "V201601/sms/bind";
    static constexpr std::string_view kUnbindSMSPath = "V201601/sms/unbind";
    static constexpr std::string_view kBindPhonePath = "V201601/profile/bindPhone";
    static constexpr std::string_view kUnbindPhonePath = "V201601/profile/unbindPhone";
    static constexpr std::string_view kResetSMSPath = "api/user/send_repass_sms_code";
    static constexpr std::string_view kResetPasswordPath = "api/user/repass";
    // Appended directly to the content script address.
    static constexpr std::string_view kFeedbackQuery = "?m=feedback&c=index&a=add";
    // Appended after "?".
    static constexpr std::string_view kFeedbackUploadQuery = "m=attachment&c=feedback&a=upload";
    // The "version" of the two reset calls.
    static constexpr std::string_view kResetVersion = "201602";

    // ---- Encrypted account POSTs, each with the common parameters last ----
    // "access_token", "password" (the new one), "old_password".
    static void requestForEditUserpasswordAccess_token(std::string_view accessToken, std::string_view oldPassword,
                                                       std::string_view password, Reply success, Failure failure);
    // "access_token", "nickname".
    static void requestForEditUserNickNameAccess_token(std::string_view accessToken, std::string_view newNickName,
                                                       Reply success, Failure failure);
    // "access_token", "username".
    static void requestForEditUserAccountAccess_token(std::string_view accessToken, std::string_view userName,
                                                      Reply success, Failure failure);
    // "mobile": the code for binding / for unbinding that phone.
    static void requestForLockSenderAuthCodePhoneNumber(std::string_view phone, Reply success, Failure failure);
    static void requestForUnLockSenderAuthCodePhoneNumber(std::string_view phone, Reply success, Failure failure);
    // "access_token", "mobile", "verify_code".
    static void requestForLockPhoneNumber(std::string_view phone, std::string_view accessToken,
                                          std::string_view authCode, Reply success, Failure failure);
    // "access_token", "verify_code".
    static void requestForUnLockAccess_token(std::string_view accessToken, std::string_view verifyCode,
                                             Reply success, Failure failure);

    // ---- Account form POSTs (15 s, no reachability test, not logged) ----
    // "version", the common parameters and "sign", the signature of
    // {"phone"} / {"phone", "password", "verify_code"}: the phone, password
    // and code never travel as fields of their own. When the signature
    // cannot be made nothing is sent and failure receives the error.
    static void requestForForgetPwdSenderAuthCodePhoneNumber(std::string_view phone, Reply success,
                                                             Failure failure);
    static void requestForSetPasswordWithVerifyCode(std::string_view verifyCode, std::string_view phone,
                                                    std::string_view password, Reply success, Failure failure);

    // ---- Content service ----
    // Form POST "?m=feedback&c=index&a=add": "id", "description", one
    // "pics[]" pair per path when a list is given, the common parameters.
    static void requestForSuggestUserID(std::string_view userId, std::string_view description,
                                        const std::optional<std::vector<std::string>>& filePaths, Reply success,
                                        Failure failure);
    // Upload "m=attachment&c=feedback&a=upload": the field "id", then the
    // pictures as PNG parts. The second argument is not used.
    static void requestForUpImagesUserID(std::string_view userId, std::string_view upload,
                                         const std::vector<ui::Image>& images, Reply success, Failure failure);

    // The status number by the account-centre column of the status table;
    // a status it does not know gives ZTRequestStatsUnknown.
    static ZTRequestStats requestStats(const fnd::Json* reply);
    static ZTRequestStats requestStats(const net::JsonValue& reply) { return requestStats(reply.get()); }

    // "sign" of a reset call: the fields' pretty JSON encrypted whole with
    // the configured public key (one base64 text); none when the key cannot
    // be imported or a block fails.
    static std::optional<std::string> signatureOf(const fnd::Json& fields);
};
