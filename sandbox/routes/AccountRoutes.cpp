// Sign-in, registration and the community bind, as the account service, the
// content service's token exchange and the community service answer them.
// Sample members: data/account.json. A member signs in with its user name or
// bound phone and password; each member's "fail" entry makes one step of the
// chain answer with a chosen status (see the README's list of members).
//
// The chain: "Oauth/Game/auth_code" gives a one-time sign-in code; the content
// service's "m=user&c=index&a=login" exchanges it for an access token;
// "Oauth/User/detail" answers the account for the token; the community's
// "user/bind" answers the member record for the account id and starts a
// community session (cookie), which "user/edit" needs.
//
// State: routes/AccountArea.h.

#include "sandbox/Routes.h"
#include "sandbox/Sandbox.h"
#include "sandbox/routes/AccountArea.h"
#include "sandbox/routes/CommunityRecords.h"

#include <cctype>
#include <random>
#include <string>

namespace sandbox {

namespace accounts {

namespace {
constexpr const char* kArea = "account_area";
} // namespace

// The members are copied out of the sample data, so registrations and edits change only the state.
// The result refers into state(), an ordered object kept in a vector: adding another top-level key
// to state() can move it, so fetch it again rather than keep it.
Json& area(Sandbox& sb)
{
    Json& state = sb.state();
    if (!state.contains(kArea)) {
        const Json& data = sb.data("account");
        Json a = Json::object();
        a["members"] = data.is_object() && data.contains("members") ? data["members"] : Json::array();
        a["codes"] = Json::object();
        a["tokens"] = Json::object();
        a["sessions"] = Json::object();
        a["sms"] = Json::object();
        a["next_account_id"] = data.is_object() ? data.value("next_account_id", 880101) : 880101;
        a["next_member_id"] = data.is_object() ? data.value("next_member_id", 20101) : 20101;
        state[kArea] = std::move(a);
    }
    return state[kArea];
}

// Whole numbers become text so that an id written as 880101 in the data matches the parameter
// "880101". Anything else (null, a fraction, a boolean) gives "", the same as an absent key.
std::string text(const Json& object, const char* key)
{
    if (!object.is_object() || !object.contains(key))
        return {};
    const Json& v = object[key];
    if (v.is_string())
        return v.get<std::string>();
    if (v.is_number_integer())
        return std::to_string(v.get<long long>());
    return {};
}

Json* memberWhere(Sandbox& sb, const char* key, const std::string& value)
{
    // text() gives "" for a member without the key, so an empty phone would otherwise match the
    // first member that has none.
    if (value.empty())
        return nullptr;
    // The first match wins. The pointer leads into the members array and holds only until
    // registerPhone() adds a member, which can move them all.
    for (auto& m : area(sb)["members"]) {
        if (text(m, key) == value)
            return &m;
    }
    return nullptr;
}

Json* memberForToken(Sandbox& sb, const std::string& token)
{
    // Tokens hold user names, not pointers, so they outlast a move of the members array. find() on
    // the const object adds no entry for an unknown token.
    const Json& tokens = area(sb)["tokens"];
    auto it = tokens.find(token);
    return it != tokens.end() && it->is_string() ? memberWhere(sb, "username", it->get<std::string>()) : nullptr;
}

Reply account(std::string_view errnoText, std::string_view errinfo, Json data)
{
    return Reply::jsonAsHTML(accountEnvelope(errnoText, errinfo, std::move(data)));
}

bool isMobile(const std::string& s)
{
    if (s.size() != 11 || s[0] != '1')
        return false;
    for (char c : s) {
        // isdigit is undefined for negative values, which the bytes of non-ASCII text have where
        // char is signed; hence the cast.
        if (!std::isdigit(static_cast<unsigned char>(c)))
            return false;
    }
    return true;
}

std::size_t characterCount(const std::string& s)
{
    std::size_t characters = 0;
    for (unsigned char c : s) {
        // Bytes of the form 10xxxxxx continue a character and are skipped; every other byte starts
        // one. "zt中" has five bytes, two of them continuations, and counts 3. Malformed UTF-8 is
        // not detected.
        if ((c & 0xC0) != 0x80)
            ++characters;
    }
    return characters;
}

bool isPassword(const std::string& s)
{
    // Only the ASCII space is refused; a tab counts as a character. The length is in characters,
    // so six Chinese characters (18 bytes) pass.
    if (s.find(' ') != std::string::npos)
        return false;
    const std::size_t characters = characterCount(s);
    return characters >= 6 && characters <= 16;
}

std::string smsCode(Sandbox& sb)
{
    const Json& data = sb.data("account");
    return data.is_object() ? data.value("sms_code", "246810") : "246810";
}

bool smsFails(Sandbox& sb, const std::string& mobile)
{
    const Json& data = sb.data("account");
    if (data.is_object() && data.contains("sms_fail_mobiles")) {
        for (const auto& failing : data["sms_fail_mobiles"]) {
            // Phones must be written as strings in the data; a number in the list never matches.
            if (failing.is_string() && failing.get<std::string>() == mobile)
                return true;
        }
    }
    return false;
}

} // namespace accounts

namespace {

using namespace accounts;

constexpr const char* kSessionCookie = "ZXSESSID";

std::string randomHex(std::size_t length)
{
    // Seeded once and kept between calls. It has no lock, which relies on handlers running one at
    // a time.
    static std::mt19937_64 engine{std::random_device{}()};
    static const char* digits = "0123456789abcdef";
    std::string out;
    // The length is in hex digits, not bytes: 32 gives 128 bits. Since 16 divides the engine's
    // range evenly, the remainder favours no digit.
    for (std::size_t i = 0; i < length; ++i)
        out += digits[engine() % 16];
    return out;
}

// By user name or bound phone.
Json* memberForLogin(Sandbox& sb, const std::string& login)
{
    // The user name goes first: a login that is one member's user name and another's phone finds
    // the former.
    if (Json* m = memberWhere(sb, "username", login))
        return m;
    return memberWhere(sb, "phone", login);
}

Json* memberForCommunityId(Sandbox& sb, const std::string& id)
{
    if (id.empty())
        return nullptr;
    // The community id sits in the nested record and is numbered apart from the account's own
    // "id", so memberWhere() cannot find it.
    for (auto& m : area(sb)["members"]) {
        if (m.contains("community") && text(m["community"], "id") == id)
            return &m;
    }
    return nullptr;
}

// The member's chosen failure for a step, if any.
const Json* failure(const Json& member, const char* step)
{
    // Both keys are tested first because reading an absent key of a const object is undefined in
    // this JSON library. A null result means the step goes on as normal.
    if (!member.contains("fail") || !member["fail"].contains(step))
        return nullptr;
    return &member["fail"][step];
}

Reply accountFailure(const Json& f)
{
    return account(text(f, "errno"), text(f, "errinfo"));
}

Reply community(int code, std::string_view message, Json payload = Json::object())
{
    return Reply::json(communityEnvelope(code, message, 0, std::move(payload)));
}

bool nickTaken(Sandbox& sb, const std::string& nick, const Json* except)
{
    // Reserved names are taken for everybody, even for the member passed as `except`.
    const Json& data = sb.data("account");
    if (data.is_object() && data.contains("reserved_nicks")) {
        for (const auto& n : data["reserved_nicks"]) {
            if (n.is_string() && n.get<std::string>() == nick)
                return true;
        }
    }
    for (const auto& m : area(sb)["members"]) {
        // The exception is told by address, so `except` must point into the members array; a copy
        // of the member would find its own nickname taken. Nicknames compare byte by byte, so case
        // matters.
        if (&m != except && m.contains("community") && text(m["community"], "nick") == nick)
            return true;
    }
    return false;
}

std::string cookieValue(const RecordedRequest& req, std::string_view name)
{
    const auto header = req.header("Cookie");
    if (!header)
        return {};
    const std::string& h = *header;
    std::size_t pos = 0;
    while (pos < h.size()) {
        auto end = h.find(';', pos);
        if (end == std::string::npos)
            end = h.size();
        std::string pair = h.substr(pos, end - pos);
        while (!pair.empty() && pair.front() == ' ')
            pair.erase(pair.begin());
        // The "=" must follow the name directly, so a longer cookie name that starts alike does
        // not match. From "a=1; ZXSESSID=ab12" the second pair, its leading space removed, gives
        // "ab12". The first match wins.
        if (pair.size() > name.size() && pair.compare(0, name.size(), name) == 0 && pair[name.size()] == '=')
            return pair.substr(name.size() + 1);
        pos = end + 1;
    }
    return {};
}

// ---- Account service ----

Reply authCode(const RecordedRequest& req, Sandbox& sb)
{
    const std::string login = req.param("username").value_or("");
    const std::string password = req.param("password").value_or("");
    if (req.param("client_id").value_or("").empty())
        return account("100", "client_id不能为空");
    if (login.empty() || password.empty())
        return account("100", "用户名和密码不能为空");
    Json* m = memberForLogin(sb, login);
    // An unknown login and a wrong password get the same answer, so the client cannot tell them
    // apart.
    if (!m || text(*m, "password") != password)
        return account("301", "密码错误或用户不存在");
    // The chosen failure comes after the password check: a member set to fail here still needs the
    // right password to show it.
    if (const Json* f = failure(*m, "auth_code"))
        return accountFailure(*f);
    const std::string code = randomHex(32);
    area(sb)["codes"][code] = text(*m, "username");
    return account("200", "成功", Json{{"code", code}});
}

Reply userDetail(const RecordedRequest& req, Sandbox& sb)
{
    // The token is not used up, so the client may ask for the detail again with the same one.
    Json* m = memberForToken(sb, req.param("access_token").value_or(""));
    if (!m)
        return account("102", "access_token无效或已过期");
    if (const Json* f = failure(*m, "detail"))
        return accountFailure(*f);
    Json data = Json::object();
    data["id"] = text(*m, "id");
    data["uid"] = text(*m, "uid");
    data["name"] = text(*m, "username");
    data["nickname"] = text(*m, "nickname");
    if (m->contains("phone"))
        data["phone"] = text(*m, "phone");
    data["isNamed"] = m->value("isNamed", 0);
    data["isPhoneBind"] = m->value("isPhoneBind", 0);
    // Copied as they stand, numbers staying numbers, and left out when the member has none; the
    // ids above always go as text.
    for (const char* key : {"level", "money"})
        if (m->contains(key))
            data[key] = (*m)[key];
    return account("200", "成功", std::move(data));
}

Reply registerSMS(const RecordedRequest& req, Sandbox& sb)
{
    const std::string mobile = req.param("mobile").value_or("");
    if (!isMobile(mobile))
        return account("106", "手机号不合法");
    if (memberWhere(sb, "phone", mobile))
        return account("311", "该手机号已注册");
    // Tested before the code is stored, so a failed send leaves no new code to register with. A
    // later successful send replaces the entry for the phone.
    if (smsFails(sb, mobile))
        return account("107", "短信发送失败");
    area(sb)["sms"][mobile] = smsCode(sb);
    return account("200", "发送成功", Json::object());
}

Reply registerPhone(const RecordedRequest& req, Sandbox& sb)
{
    const std::string mobile = req.param("mobile").value_or("");
    const std::string password = req.param("password").value_or("");
    const std::string code = req.param("code").value_or("");
    if (mobile.empty() || password.empty() || code.empty() || req.param("client_id").value_or("").empty())
        return account("100", "参数不完整");
    if (!isMobile(mobile))
        return account("106", "手机号不合法");
    if (!isPassword(password))
        return account("106", "密码不合法");
    // Asked again although registerSMS() asked already: the phone may have been registered since
    // the code was sent.
    if (memberWhere(sb, "phone", mobile))
        return account("311", "该手机号已注册");
    Json& a = area(sb);
    // contains() must come first: [] on this non-const object would add a null entry, and reading
    // null as a string throws. A wrong code leaves the entry in place, so the client can try
    // again.
    if (!a["sms"].contains(mobile) || a["sms"][mobile].get<std::string>() != code)
        return account("312", "验证码错误");
    a["sms"].erase(mobile);

    // The ids are taken only after every check has passed, so a refused registration uses up none.
    const long long accountId = a["next_account_id"].get<long long>();
    const long long memberId = a["next_member_id"].get<long long>();
    a["next_account_id"] = accountId + 1;
    a["next_member_id"] = memberId + 1;
    // The service names a new account after its phone until the member chooses.
    const std::string name = "zt" + mobile + std::to_string(accountId % 1000);
    // For account 880101 and phone 13000000000 the name is "zt13000000000101", as 880101 % 1000 is
    // 101. The remainder is not padded: 880007 would add just "7". Both ids are stored as text;
    // "nick" stays empty and "is_setnick" 0 until editUser() sets them.
    Json member = {{"username", name},
                   {"password", password},
                   {"phone", mobile},
                   {"id", std::to_string(accountId)},
                   {"uid", "zt_" + std::to_string(accountId)},
                   {"nickname", name},
                   {"isNamed", 0},
                   {"isPhoneBind", 1},
                   {"community",
                    {{"id", std::to_string(memberId)},
                     {"username", name},
                     {"nick", ""},
                     {"mobile", mobile},
                     {"points", 0},
                     {"grade", {{"level", 1}, {"name", "初来乍到"}, {"points_range", {0, 100}}}},
                     {"is_setnick", 0}}}};
    // This can move the whole array, so no member pointer taken earlier may be used after it.
    a["members"].push_back(member);
    return account("200", "注册成功", Json{{"id", std::to_string(accountId)}});
}

// ---- Content service ----

Reply accessToken(const RecordedRequest& req, Sandbox& sb)
{
    const std::string code = req.param("auth_code").value_or("");
    Json& codes = area(sb)["codes"];
    if (code.empty() || !codes.contains(code)) {
        Json reply = contentEnvelope(nullptr, 401);
        reply["errinfo"] = "auth_code无效";
        return Reply::jsonAsHTML(reply);
    }
    // Copied before the erase, which destroys the stored string.
    const std::string username = codes[code].get<std::string>();
    codes.erase(code); // one use only
    Json* m = memberWhere(sb, "username", username);
    // The code is already gone here, so an exchange that fails by choice uses it up too, and the
    // client must start again from authCode().
    if (const Json* f = m ? failure(*m, "token") : nullptr) {
        Json reply = contentEnvelope(nullptr, f->value("errno", 500));
        reply["errinfo"] = text(*f, "errinfo");
        return Reply::jsonAsHTML(reply);
    }
    const std::string token = randomHex(40);
    area(sb)["tokens"][token] = username;
    return Reply::jsonAsHTML(contentEnvelope(Json{{"access_token", token}, {"expires_in", 604800}}));
}

// ---- Community service ----

// The member record as the community answers it: the avatar expanded from
// its id, as in its topic records.
Json withAvatar(Sandbox& sb, Json record)
{
    // The record is a copy, so the expanded avatar goes into the answer and never into the stored
    // member, which keeps only "avatar_id". Without an image for the id, no "avatar" is added.
    if (auto image = community::imageRecord(sb, record.value("avatar_id", "")); !image.is_null())
        record["avatar"] = std::move(image);
    return record;
}

Reply bind(const RecordedRequest& req, Sandbox& sb)
{
    if (req.param("third_party").value_or("") != "zt")
        return community(400, "不支持的第三方账号");
    // "openid" is the account id that userDetail() answers as "id", not the community id.
    Json* m = memberWhere(sb, "id", req.param("openid").value_or(""));
    if (!m || !m->contains("community"))
        return community(404, "账号不存在");
    if (const Json* f = failure(*m, "bind"))
        return community(f->value("code", 1), text(*f, "message"));
    const std::string sid = randomHex(24);
    // The session keeps the community id, which editUser() and sessionMember() read back. Each
    // bind adds a session and leaves the earlier ones in force.
    area(sb)["sessions"][sid] = text((*m)["community"], "id");
    Reply reply = community(0, "绑定成功", Json{{"bind", {{"binded_user", withAvatar(sb, (*m)["community"])}}}});
    // Without Path=/ a client would limit the cookie to the folder of "user/bind" and not send it
    // to the community's other folders, such as "topic/".
    reply.headers.emplace_back("Set-Cookie", std::string(kSessionCookie) + "=" + sid + "; Path=/");
    return reply;
}

Reply checkNick(const RecordedRequest& req, Sandbox& sb)
{
    const auto nick = req.param("nick");
    if (!nick || nick->empty())
        return community(1, "昵称不能为空");
    // No session is read here, so a member asking about its own present nickname is told that it
    // exists.
    return community(0, "", Json{{"exist", nickTaken(sb, *nick, nullptr)}});
}

// The service's nickname rule: at most 20 characters, no markup brackets.
bool isAcceptableNick(const std::string& nick)
{
    return nick.find_first_of("<>") == std::string::npos && characterCount(nick) <= 20;
}

Reply editUser(const RecordedRequest& req, Sandbox& sb)
{
    const std::string sid = cookieValue(req, kSessionCookie);
    Json& sessions = area(sb)["sessions"];
    // From cookie to community id to member; a missing link anywhere gives null and the 401 below.
    // contains() keeps an unknown session id from being added by [].
    Json* m = !sid.empty() && sessions.contains(sid) ? memberForCommunityId(sb, sessions[sid].get<std::string>())
                                                     : nullptr;
    if (!m)
        return community(401, "请先登录");
    Json& record = (*m)["community"];
    const auto nick = req.param("nick");
    const auto gender = req.param("gender");
    const auto email = req.param("email");
    // Every check comes before the first write, so a refused edit changes nothing. An absent
    // parameter leaves its field alone, while an empty nickname is an error.
    if (nick && nick->empty())
        return community(1, "昵称不能为空");
    if (nick && !isAcceptableNick(*nick))
        return community(2, "昵称不合法");
    // m points into the members array, so a member may send its present nickname again, unless
    // that name is reserved.
    if (nick && nickTaken(sb, *nick, m))
        return community(1, "该昵称已存在");
    if (gender && *gender != "m" && *gender != "f" && *gender != "i")
        return community(1, "性别参数错误");
    if (email && email->find('@') == std::string::npos)
        return community(1, "邮箱格式不正确");
    const auto avatar = req.param("avatar_id");
    if (avatar && community::imageRecord(sb, *avatar).is_null())
        return community(404, "图片不存在");
    if (nick) {
        record["nick"] = *nick;
        record["is_setnick"] = 1;
    }
    if (gender)
        record["gender"] = *gender;
    // Any address sent, even the same one again, counts as unverified.
    if (email) {
        record["email"] = *email;
        record["email_verified"] = false;
    }
    // Taken without a check; an empty text clears the introduction.
    if (const auto intro = req.param("intro"))
        record["intro"] = *intro;
    if (avatar)
        record["avatar_id"] = *avatar;
    return community(0, "修改成功", Json{{"user", withAvatar(sb, record)}});
}

} // namespace

std::string accounts::sessionMember(Sandbox& sb, const RecordedRequest& req)
{
    const std::string sid = cookieValue(req, kSessionCookie);
    const Json& sessions = area(sb)["sessions"];
    // find() on the const object adds nothing for an unknown session, and both failures end at
    // end(), giving the empty id.
    const auto it = sid.empty() ? sessions.end() : sessions.find(sid);
    return it != sessions.end() && it->is_string() ? it->get<std::string>() : std::string();
}

const Json* accounts::communityRecord(Sandbox& sb, const std::string& memberId)
{
    // The result points into the live state, so it shows later edits and holds only until a member
    // is added.
    const Json* m = memberForCommunityId(sb, memberId);
    return m ? &(*m)["community"] : nullptr;
}

void installAccountRoutes(Sandbox& sandbox)
{
    sandbox.route(Service::Account, "GET", "Oauth/Game/auth_code", authCode);
    sandbox.route(Service::Account, "GET", "Oauth/User/detail", userDetail);
    sandbox.route(Service::Account, "POST", "V201601/Register/phone", registerPhone);
    sandbox.route(Service::Account, "POST", "V201601/Sms/register", registerSMS);
    // All content requests share the path "index.php", so the three query values are part of the
    // key; their order in the request does not matter.
    sandbox.route(Service::Content, "GET", "index.php?m=user&c=index&a=login", accessToken);
    sandbox.route(Service::Community, "POST", "user/bind", bind);
    sandbox.route(Service::Community, "GET", "user/check_nick", checkNick);
    sandbox.route(Service::Community, "POST", "user/edit", editUser);
}

} // namespace sandbox
