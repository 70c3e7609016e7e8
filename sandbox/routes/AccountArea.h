#pragma once

// The account service's state and members, for the route files that serve
// it. Handlers only: they run one at a time and own the state while they run.
//
// state()["account_area"], made from data/account.json on first use:
//   "members"  the accounts, each with its community record
//   "codes"    sign-in code -> user name (one use)
//   "tokens"   access token -> user name
//   "sessions" community session -> member id
//   "sms"      phone -> the sign-up code sent to it
//   "next_account_id", "next_member_id"

#include "sandbox/Sandbox.h"

#include <string>
#include <string_view>

namespace sandbox::accounts {

// The state above, made on first use.
Json& area(Sandbox& sandbox);
// A member's value as text (whole numbers too); "" when absent.
std::string text(const Json& object, const char* key);
// The member whose `key` reads as `value`; none for an empty value.
Json* memberWhere(Sandbox& sandbox, const char* key, const std::string& value);
// The member an access token was issued to; none for an unknown token.
Json* memberForToken(Sandbox& sandbox, const std::string& token);

// The community member id of the session whose cookie ("user/bind" set it)
// the request carries; empty without one or for an unknown session.
std::string sessionMember(Sandbox& sandbox, const RecordedRequest& req);

// The community record of the member with this community id; none when no
// account has one.
const Json* communityRecord(Sandbox& sandbox, const std::string& memberId);

// The account envelope as text/html.
Reply account(std::string_view errnoText, std::string_view errinfo, Json data = nullptr);

// Eleven digits starting with 1.
bool isMobile(const std::string& text);
// The one password rule: 6 to 16 characters, no blank.
bool isPassword(const std::string& text);
// The number of characters (code points) of UTF-8 text.
std::size_t characterCount(const std::string& text);

// The SMS code every sent message carries (data "sms_code").
std::string smsCode(Sandbox& sandbox);
// Whether sending to the phone fails (data "sms_fail_mobiles").
bool smsFails(Sandbox& sandbox, const std::string& mobile);

} // namespace sandbox::accounts
