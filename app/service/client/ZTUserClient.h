#pragma once

// The community service's member calls: whether a nickname is taken, the
// member's profile edit, and the bind of the signed-in account to its
// community member, whose record the bind keeps in gBindedUser. Class-level
// operations only; community GET and POST without the loading indicator. A
// callback not given is skipped.
//
// Who shows a refusal: this client, for the profile edit (a toast of the
// reply's "message" before the failure callback runs; the screen must not
// show it again). A refused bind shows nothing: the sign-in that asked for it
// decides what the member sees.

#include "app/service/request/ZTBaseClient.h"
#include "platform/foundation/Error.h"
#include "platform/net/HTTPSessionManager.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>

class ZTUserClient : public ZTBaseClient {
public:
    ZTUserClient() = delete;

    using Reply = std::function<void(net::JsonValue)>;
    using Failure = std::function<void(const fnd::Error&)>;
    using OptionalText = std::optional<std::string>;

    static constexpr std::string_view kCheckNickPath = "user/check_nick";
    static constexpr std::string_view kEditPath = "user/edit";
    static constexpr std::string_view kBindPath = "user/bind";
    static constexpr std::string_view kThirdParty = "zt";
    // A refused edit or bind reaches the failure callback as an error of
    // ZTCommunityReply::kRefusedDomain with the reply's "code" and "message".

    // GET "user/check_nick" with "nick" when given; the reply's "exist" tells
    // whether the nickname is taken.
    static void requestForCheckNickExist(const OptionalText& nick, Reply success, Failure failure);

    // POST "user/edit" with "avatar_id", "email", "nick", "intro", "gender",
    // each only when given. A reply with a non-zero "code" is a refusal: its
    // "message" shows as a toast and the failure callback gets the refusal.
    static void requestForChangeUserInfo(const OptionalText& avatarId, const OptionalText& email,
                                         const OptionalText& nick, const OptionalText& intro,
                                         const OptionalText& gender, Reply success, Failure failure);

    // Empties the shared session (cookies, connections), then POSTs
    // "user/bind" with "third_party" = "zt", "nick" and "openid" (the account
    // uid is not sent). The bind holds only with "code" 0 and a
    // "bind" -> "binded_user" object: gBindedUser then becomes that object and
    // success gets the whole reply. Otherwise, and on a transport failure,
    // gBindedUser keeps its value and failure is called.
    static void requestForBindQuorvaneAccount(const OptionalText& uid, const OptionalText& nick,
                                              const OptionalText& openid, Reply success, Failure failure);
};
