// The account centre, as the account service answers it: password change,
// account nickname and account name, the SMS codes for binding, unbinding and
// the forgotten password, binding and unbinding a phone and the password
// reset; and the feedback text and pictures of the content service.
//
// The profile calls find the member by "access_token" ("102" for an unknown
// token). Every effect stays in the account area (routes/AccountArea.h), so
// the user detail and the sign-in see it. The two reset calls are forms whose
// fields travel only inside "sign", the RSA-encrypted JSON of the fields.
//
// SMS codes: one code per phone and purpose (data "sms_code"), kept with the
// time it was sent; data "sms_expired_code" always reads as expired, and so
// does a code older than "sms_code_ttl_seconds". A phone gets at most
// "sms_daily_limit" codes in 24 hours ("102" after that).
//
// State added to the account area: "center_sms" {phone: {purpose: {"code",
// "sent_ms"}}} and "sms_sends" {phone: [sent_ms...]}; the content service's
// feedback in state()["feedback_area"] {"entries", "files"}.

#include "sandbox/Routes.h"
#include "sandbox/Sandbox.h"
#include "sandbox/routes/AccountArea.h"
#include "sandbox/routes/ImageCodec.h"
#include "sandbox/routes/StoreState.h"

#include <cctype>
#include <cstdint>
#include <optional>
#include <string>

namespace sandbox {

namespace {

using namespace accounts;

constexpr std::int64_t kDayMillis = 24LL * 3600 * 1000;

long long dataNumber(Sandbox& sb, const char* key, long long fallback)
{
    const Json& data = sb.data("account");
    return data.is_object() ? data.value(key, fallback) : fallback;
}

std::string param(const RecordedRequest& req, std::string_view key) { return req.param(key).value_or(""); }

Reply badToken() { return account("102", "access_token无效或已过期"); }

// ---- SMS codes ----

enum class Purpose { Bind, Unbind, Reset };

const char* purposeName(Purpose purpose)
{
    switch (purpose) {
    case Purpose::Bind: return "bind";
    case Purpose::Unbind: return "unbind";
    case Purpose::Reset: return "repass";
    }
    return "";
}

// Sends the phone its code for the purpose unless a check refuses it first.
Reply sendCode(Sandbox& sb, const std::string& mobile, Purpose purpose)
{
    if (!isMobile(mobile))
        return account("106", "手机号不合法");
    const Json* holder = memberWhere(sb, "phone", mobile);
    if (purpose == Purpose::Bind && holder)
        return account("311", "该手机号已绑定其他账号");
    if (purpose == Purpose::Unbind && !holder)
        return account("300", "该手机号未绑定账号");
    if (purpose == Purpose::Reset && !holder)
        return account("300", "该手机号未注册");
    if (smsFails(sb, mobile))
        return account("107", "短信发送失败");

    Json& a = area(sb);
    const std::int64_t now = store::nowMillis();
    Json recent = Json::array();
    if (a["sms_sends"].contains(mobile))
        for (const auto& sent : a["sms_sends"][mobile])
            if (sent.is_number_integer() && now - sent.get<std::int64_t>() < kDayMillis)
                recent.push_back(sent);
    if (static_cast<long long>(recent.size()) >= dataNumber(sb, "sms_daily_limit", 5))
        return account("102", "今日发送次数已达上限");
    recent.push_back(now);
    a["sms_sends"][mobile] = std::move(recent);
    a["center_sms"][mobile][purposeName(purpose)] = Json{{"code", smsCode(sb)}, {"sent_ms", now}};
    return account("200", "发送成功", Json::object());
}

// The refusal of a code for the phone and purpose, or none when it holds.
std::optional<Reply> refuseCode(Sandbox& sb, const std::string& mobile, Purpose purpose, const std::string& code)
{
    const Json& data = sb.data("account");
    const Reply expired = account("315", "验证码已过期,请重新发送");
    if (data.is_object() && !code.empty() && text(data, "sms_expired_code") == code)
        return expired;
    Json& codes = area(sb)["center_sms"];
    const char* name = purposeName(purpose);
    if (mobile.empty() || !codes.contains(mobile) || !codes[mobile].contains(name) ||
        text(codes[mobile][name], "code") != code)
        return account("312", "验证码错误");
    const std::int64_t sent = codes[mobile][name].value("sent_ms", std::int64_t{0});
    if (store::nowMillis() - sent > dataNumber(sb, "sms_code_ttl_seconds", 600) * 1000)
        return expired;
    return std::nullopt;
}

// A code serves once.
void useCode(Sandbox& sb, const std::string& mobile, Purpose purpose)
{
    area(sb)["center_sms"][mobile].erase(purposeName(purpose));
}

// ---- Signed forms ----

// The fields inside "sign", or none when the form is not a signed one.
std::optional<Json> signedFields(const RecordedRequest& req, Sandbox& sb)
{
    if (param(req, "client_id").empty() || param(req, "version") != "201602")
        return std::nullopt;
    const auto text = sb.decryptBody(param(req, "sign"));
    if (!text)
        return std::nullopt;
    try {
        Json fields = Json::parse(*text);
        if (fields.is_object())
            return fields;
    } catch (const Json::exception&) {
    }
    return std::nullopt;
}

Reply badSign() { return account("100", "签名无效"); }

// ---- Account service ----

Reply setPassword(const RecordedRequest& req, Sandbox& sb)
{
    Json* m = memberForToken(sb, param(req, "access_token"));
    if (!m)
        return badToken();
    if (text(*m, "password") != param(req, "old_password"))
        return account("301", "原密码错误");
    const std::string password = param(req, "password");
    if (!isPassword(password))
        return account("106", "密码不合法");
    (*m)["password"] = password;
    return account("200", "修改成功", Json::object());
}

Reply setNickname(const RecordedRequest& req, Sandbox& sb)
{
    Json* m = memberForToken(sb, param(req, "access_token"));
    if (!m)
        return badToken();
    const std::string nickname = param(req, "nickname");
    const std::size_t length = characterCount(nickname);
    if (length == 0 || length > 8)
        return account("106", "昵称长度应为1~8个字");
    (*m)["nickname"] = nickname;
    return account("200", "修改成功", Json::object());
}

// A letter or digit, then 5 to 14 letters, digits or "_".
bool isAccountName(const std::string& name)
{
    if (name.size() < 6 || name.size() > 15 || !std::isalnum(static_cast<unsigned char>(name[0])))
        return false;
    for (unsigned char c : name)
        if (c >= 0x80 || !(std::isalnum(c) || c == '_'))
            return false;
    return true;
}

Reply setUsername(const RecordedRequest& req, Sandbox& sb)
{
    Json* m = memberForToken(sb, param(req, "access_token"));
    if (!m)
        return badToken();
    if (m->value("isNamed", 0) == 1)
        return account("106", "账号名已设置");
    const std::string name = param(req, "username");
    if (!isAccountName(name))
        return account("106", "账户名不合法");
    if (memberWhere(sb, "username", name))
        return account("305", "账户已存在");
    // Tokens and sign-in codes name their account: they follow the rename.
    const std::string old = text(*m, "username");
    Json& a = area(sb);
    for (const char* issued : {"tokens", "codes"})
        for (auto& owner : a[issued])
            if (owner.is_string() && owner.get<std::string>() == old)
                owner = name;
    (*m)["username"] = name;
    (*m)["isNamed"] = 1;
    return account("200", "修改成功", Json::object());
}

Reply bindSMS(const RecordedRequest& req, Sandbox& sb) { return sendCode(sb, param(req, "mobile"), Purpose::Bind); }

Reply unbindSMS(const RecordedRequest& req, Sandbox& sb)
{
    return sendCode(sb, param(req, "mobile"), Purpose::Unbind);
}

Reply bindPhone(const RecordedRequest& req, Sandbox& sb)
{
    Json* m = memberForToken(sb, param(req, "access_token"));
    if (!m)
        return badToken();
    const std::string mobile = param(req, "mobile");
    if (auto refused = refuseCode(sb, mobile, Purpose::Bind, param(req, "verify_code")))
        return *refused;
    if (const Json* holder = memberWhere(sb, "phone", mobile); holder && holder != m)
        return account("311", "该手机已存在");
    useCode(sb, mobile, Purpose::Bind);
    (*m)["phone"] = mobile;
    (*m)["isPhoneBind"] = 1;
    return account("200", "绑定成功", Json::object());
}

Reply unbindPhone(const RecordedRequest& req, Sandbox& sb)
{
    Json* m = memberForToken(sb, param(req, "access_token"));
    if (!m)
        return badToken();
    if (m->value("isNamed", 0) != 1)
        return account("106", "请先修改用户名");
    const std::string mobile = text(*m, "phone");
    if (auto refused = refuseCode(sb, mobile, Purpose::Unbind, param(req, "verify_code")))
        return *refused;
    useCode(sb, mobile, Purpose::Unbind);
    m->erase("phone");
    (*m)["isPhoneBind"] = 0;
    return account("200", "解绑成功", Json::object());
}

Reply resetSMS(const RecordedRequest& req, Sandbox& sb)
{
    const auto fields = signedFields(req, sb);
    if (!fields)
        return badSign();
    return sendCode(sb, text(*fields, "phone"), Purpose::Reset);
}

Reply resetPassword(const RecordedRequest& req, Sandbox& sb)
{
    const auto fields = signedFields(req, sb);
    if (!fields)
        return badSign();
    const std::string mobile = text(*fields, "phone");
    Json* m = memberWhere(sb, "phone", mobile);
    if (!m)
        return account("300", "该手机号未注册");
    if (auto refused = refuseCode(sb, mobile, Purpose::Reset, text(*fields, "verify_code")))
        return *refused;
    const std::string password = text(*fields, "password");
    if (!isPassword(password))
        return account("301", "密码不合法");
    useCode(sb, mobile, Purpose::Reset);
    (*m)["password"] = password;
    return account("200", "密码重置成功", Json::object());
}

// ---- Content service ----

Json& feedbackArea(Sandbox& sb)
{
    Json& feedback = sb.state()["feedback_area"];
    if (!feedback.is_object())
        feedback = Json{{"entries", Json::array()}, {"files", Json::array()}};
    return feedback;
}

Reply contentRefusal(int errnoNumber, std::string_view errinfo)
{
    Json body = contentEnvelope(nullptr, errnoNumber);
    body["errinfo"] = errinfo;
    return Reply::jsonAsHTML(body);
}

Reply addFeedback(const RecordedRequest& req, Sandbox& sb)
{
    const std::string description = param(req, "description");
    if (description.empty())
        return contentRefusal(400, "反馈意见不能为空");
    Json pics = Json::array();
    if (req.params.contains("pics[]")) {
        const Json& sent = req.params["pics[]"];
        pics = sent.is_array() ? sent : Json::array({sent});
    }
    Json& entries = feedbackArea(sb)["entries"];
    const long long id = static_cast<long long>(entries.size()) + 1;
    entries.push_back(Json{{"id", id},
                           {"user_id", param(req, "id")},
                           {"description", description},
                           {"pics", std::move(pics)},
                           {"create_time", store::timeText(store::nowMillis())}});
    return Reply::jsonAsHTML(contentEnvelope(Json{{"id", id}}));
}

// Each PNG part is kept and served; "file" is the path of the first.
Reply uploadFeedbackPictures(const RecordedRequest& req, Sandbox& sb)
{
    std::vector<const Part*> pictures;
    for (const auto& part : req.parts)
        if (!part.fileName.empty())
            pictures.push_back(&part);
    if (pictures.empty())
        return contentRefusal(400, "没有收到图片");
    for (const Part* part : pictures)
        if (image::formatOf(part->content) != image::Format::PNG || !image::pixelSize(part->content))
            return contentRefusal(415, "图片格式不支持");

    Json& files = feedbackArea(sb)["files"];
    std::string first;
    for (const Part* part : pictures) {
        const std::string route = "uploadfile/feedback/" + std::to_string(files.size() + 1) + ".png";
        auto bytes = std::make_shared<const std::string>(part->content);
        sb.route(Service::Content, "GET", route,
                 [bytes](const RecordedRequest&, Sandbox&) { return Reply::text(*bytes, "image/png"); });
        files.push_back(Json{{"path", "/" + route}, {"user_id", param(req, "id")}, {"size", bytes->size()}});
        if (first.empty())
            first = "/" + route;
    }
    return Reply::jsonAsHTML(contentEnvelope(Json{{"file", first}}));
}

} // namespace

void installUserCenterRoutes(Sandbox& sandbox)
{
    auto post = [&](const char* path, Handler handler) {
        sandbox.route(Service::Account, "POST", path, std::move(handler));
    };
    post("V201601/profile/setPassword", setPassword);
    post("V201601/profile/setNickname", setNickname);
    post("V201601/profile/setUsername", setUsername);
    post("V201601/sms/bind", bindSMS);
    post("V201601/sms/unbind", unbindSMS);
    post("V201601/profile/bindPhone", bindPhone);
    post("V201601/profile/unbindPhone", unbindPhone);
    post("api/user/send_repass_sms_code", resetSMS);
    post("api/user/repass", resetPassword);
    sandbox.route(Service::Content, "POST", "index.php?m=feedback&c=index&a=add", addFeedback);
    sandbox.route(Service::Content, "POST", "index.php?m=attachment&c=feedback&a=upload", uploadFeedbackPictures);
}

} // namespace sandbox
