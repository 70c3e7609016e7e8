#pragma once

// The account service's sign-in calls: the sign-in code (a password sign-in),
// its exchange for an access token (a content-service call), the user detail
// that completes a sign-in and binds the account to its community member,
// registration by phone and the sign-up SMS code. Also the status map that
// turns a reply's "errno" into the numbers screens switch on. Class-level
// operations only; a callback not given is skipped.

#include "app/service/request/ZTBaseClient.h"
#include "platform/foundation/Error.h"
#include "platform/net/HTTPSessionManager.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>

// What an account-service "errno" means to the screens. The account-centre
// client maps some statuses further (its column of the table below).
enum ZTRequestStats : int {
    ZTRequestStatsNone = -2,               // no status, or one that is no number: a malformed reply
    ZTRequestStatsUnknown = -1,            // a status the map does not know: show "errinfo"
    ZTRequestStatsWrongPassword = 0,       // "301"
    ZTRequestStatsSuccess = 2,             // "200"
    ZTRequestStatsIncomplete = 3,          // "100"
    ZTRequestStatsAccountExists = 4,       // "311"
    ZTRequestStatsPhoneNotRegistered = 5,  // "300" (account centre)
    ZTRequestStatsCodeWrong = 6,           // "312"
    ZTRequestStatsSMSFailed = 8,           // "107"
    ZTRequestStatsServerMessage = 9,       // "102" (account centre)
    ZTRequestStatsInvalid = 10,            // "106" (account centre)
    ZTRequestStatsAccountNameExists = 11,  // "305" (account centre)
    ZTRequestStatsCodeExpired = 12,        // "315" (account centre)
};

// One row per known "errno" text: its number for the account client and for
// the account-centre client. Statuses absent from a column are unknown there.
struct ZTRequestStatsRow {
    std::string_view errnoText;
    ZTRequestStats account;
    ZTRequestStats userCenter;
};
inline constexpr ZTRequestStatsRow kZTRequestStatsTable[] = {
    {"301", ZTRequestStatsWrongPassword, ZTRequestStatsWrongPassword},
    {"200", ZTRequestStatsSuccess, ZTRequestStatsSuccess},
    {"100", ZTRequestStatsIncomplete, ZTRequestStatsIncomplete},
    {"311", ZTRequestStatsAccountExists, ZTRequestStatsAccountExists},
    {"312", ZTRequestStatsCodeWrong, ZTRequestStatsCodeWrong},
    {"107", ZTRequestStatsSMSFailed, ZTRequestStatsSMSFailed},
    {"102", ZTRequestStatsUnknown, ZTRequestStatsServerMessage},
    {"106", ZTRequestStatsUnknown, ZTRequestStatsInvalid},
    {"300", ZTRequestStatsUnknown, ZTRequestStatsPhoneNotRegistered},
    {"305", ZTRequestStatsUnknown, ZTRequestStatsAccountNameExists},
    {"315", ZTRequestStatsUnknown, ZTRequestStatsCodeExpired},
};

// The reply's "errno" as text: numbers in decimal, texts as they are; none
// when missing or of another kind.
std::optional<std::string> ZTReplyErrno(const fnd::Json* reply);
// The reply's "errinfo" text, or "" when there is none.
std::string ZTReplyErrinfo(const fnd::Json* reply);
// The same, or `whenEmpty` when it is missing or empty: a message box is never blank.
std::string ZTReplyErrinfo(const fnd::Json* reply, std::string_view whenEmpty);
// The reply's status by one column of the table; unknown when the table has
// no row for its "errno".
ZTRequestStats ZTReplyStats(const fnd::Json* reply, ZTRequestStats ZTRequestStatsRow::*column);

class ZTAccountClient : public ZTBaseClient {
public:
    ZTAccountClient() = delete;

    using Reply = std::function<void(net::JsonValue)>;
    using Failure = std::function<void(const fnd::Error&)>;
    // A failure that may come without an error (a refused detail).
    using DetailFailure = std::function<void(const std::optional<fnd::Error>&)>;

    static constexpr std::string_view kErrorDomain = "ZTAccountClient";
    static constexpr long kErrorSessionNotStored = 1;

    static constexpr std::string_view kAuthCodePath = "Oauth/Game/auth_code";
    static constexpr std::string_view kUserDetailPath = "Oauth/User/detail";
    static constexpr std::string_view kRegisterPath = "V201601/Register/phone";
    static constexpr std::string_view kRegisterSMSPath = "V201601/Sms/register";
    static constexpr std::string_view kAccessTokenQuery = "m=user&c=index&a=login";

    // Account GET "Oauth/Game/auth_code" with "username", "password" and the
    // common parameters; no loading indicator / the wrapper's indicator.
    static void requestForNomasksLoginWithAccount(std::string_view account, std::string_view password,
                                                  Reply success, Failure failure);
    static void requestForLoginWithAccount(std::string_view account, std::string_view password, Reply success,
                                           Failure failure);

    // Account POST "V201601/Register/phone": "client_id", "mobile",
    // "password", "code", then the common parameters.
    static void registerRequestPhoneNumber(std::string_view phone, std::string_view password,
                                           std::string_view authodCode, Reply requestSuccess, Failure failure);
    // Account POST "V201601/Sms/register" with "mobile" only.
    static void sendSMSByPhoneNumber(std::string_view phone, Reply requestSuccess, Failure failure);

    // Content GET "m=user&c=index&a=login" with "auth_code" = the in-memory
    // session's sign-in code.
    static void cmsRequestForUserAccessTokenRequestSuccess(Reply success, Failure failure);

    // Account GET "Oauth/User/detail" with "access_token"; with status 2 and
    // a "data" dictionary, binds the account to its community member and then
    // archives the profile fields and hands over the detail reply. A transport
    // or bind failure gives its error, an archive that cannot be written
    // kErrorSessionNotStored (the stored session then stays as it was); a
    // refused or malformed detail gives no error (nothing is bound or stored
    // then).
    static void requestForGetUserInfo(std::string_view accessToken, Reply success, DetailFailure failure);

    // The status number of an account-service (or token-exchange) reply;
    // ZTRequestStatsNone when its "errno" is missing, null or not a whole
    // number (as a number or a text of digits).
    static ZTRequestStats requestStats(const fnd::Json* reply);
    static ZTRequestStats requestStats(const net::JsonValue& reply) { return requestStats(reply.get()); }
};
