/*
 * Signs a user in to the account service and turns its replies into status numbers. Signing in
 * takes separate calls: the password request asks for a code, the exchange sends the code found in
 * User::defauleUser()->userCode, and the detail request takes the access token. Nothing here
 * writes that code, so it must be in the session before the exchange. The detail step chains a
 * bind request and archives the profile only once the bind has succeeded. The other calls hand
 * their replies over unjudged, for the caller to test with requestStats.
 */
#include "app/service/client/ZTAccountClient.h"

#include "app/account/User.h"
#include "app/service/ZTConfig.h"
#include "app/service/client/ZTUserClient.h"
#include "app/service/entity/EntityMapper.h"
#include "app/service/request/ZTBaseRequest.h"
#include "platform/foundation/JsonFull.h"
#include "platform/foundation/JsonUtil.h"
#include "platform/foundation/Log.h"

#include <algorithm>

namespace {

// Treats three cases alike as missing: no object, a value that is not an object, and a JSON null.
// The pointer leads into the caller's tree, so it holds only while that tree is alive and
// unchanged.
const fnd::Json* member(const fnd::Json* object, std::string_view key)
{
    if (!object || !object->is_object())
        return nullptr;
    auto it = object->find(key);
    if (it == object->end() || it->is_null())
        return nullptr;
    return &*it;
}

// A detail value as the session keeps it: its text, or absent when missing.
std::optional<std::string> textOf(const fnd::Json& data, std::string_view key)
{
    const auto* value = member(&data, key);
    return value ? entity::textOf(*value) : std::nullopt;
}

// Accepts an optional minus sign followed by digits: "200" and "-5" pass, while "", "-", "+5" and
// "2.0" do not. Nothing is converted to an integer, so a long run of digits cannot overflow.
bool isWholeNumberText(std::string_view text)
{
    if (!text.empty() && text.front() == '-')
        text.remove_prefix(1);
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

void logError(std::string_view where, const fnd::Error& error)
{
    fnd::logWarning(std::string(where) + " Error: code=" + std::to_string(error.code) + " msg=" + error.message);
}

// Both password sign-in entry points end here and differ only in hasLoadingView.
void requestAuthCode(std::string_view account, std::string_view password, bool hasLoadingView,
                     ZTAccountClient::Reply success, ZTAccountClient::Failure failure)
{
    fnd::Json parameters = fnd::Json::object();
    parameters["username"] = std::string(account);
    parameters["password"] = std::string(password);
    // The common parameters join the object here, so this has to come before the request that
    // reads it.
    ZTBaseClient::parametersManager(parameters);
    // Each ask is a sign-in attempt that issues a code: never sent twice.
    ZTBaseRequest::requestForGetWithParameters(&parameters, ZTAccountClient::kAuthCodePath, hasLoadingView, false,
                                               std::move(success), std::move(failure), ZTBaseRequest::Effect::Change);
}

} // namespace

// A boolean, array or object counts as no status, which ZTReplyStats then reports as
// ZTRequestStatsNone.
std::optional<std::string> ZTReplyErrno(const fnd::Json* reply)
{
    const auto* value = member(reply, "errno");
    if (!value || !(value->is_string() || value->is_number()))
        return std::nullopt;
    return entity::textOf(*value);
}

// A number under "errinfo" gives "" as well, unlike "errno", where numbers are turned into text.
std::string ZTReplyErrinfo(const fnd::Json* reply)
{
    const auto* value = member(reply, "errinfo");
    return value && value->is_string() ? value->get<std::string>() : std::string();
}

std::string ZTReplyErrinfo(const fnd::Json* reply, std::string_view whenEmpty)
{
    auto info = ZTReplyErrinfo(reply);
    return info.empty() ? std::string(whenEmpty) : info;
}

// The member pointer picks the column, so one lookup serves both clients: "102" gives
// ZTRequestStatsUnknown through account and ZTRequestStatsServerMessage through userCenter.
ZTRequestStats ZTReplyStats(const fnd::Json* reply, ZTRequestStats ZTRequestStatsRow::*column)
{
    const auto text = ZTReplyErrno(reply);
    // Sorted out before the lookup, since a text such as "abc" would otherwise come out as Unknown
    // instead of None.
    if (!text || !isWholeNumberText(*text))
        return ZTRequestStatsNone;
    // Rows are compared as text, so "0200" does not match the row "200" and ends as Unknown.
    for (const auto& row : kZTRequestStatsTable) {
        if (row.errnoText == *text)
            return row.*column;
    }
    return ZTRequestStatsUnknown;
}

ZTRequestStats ZTAccountClient::requestStats(const fnd::Json* reply)
{
    return ZTReplyStats(reply, &ZTRequestStatsRow::account);
}

void ZTAccountClient::requestForNomasksLoginWithAccount(std::string_view account, std::string_view password,
                                                        Reply success, Failure failure)
{
    requestAuthCode(account, password, false, std::move(success), std::move(failure));
}

void ZTAccountClient::requestForLoginWithAccount(std::string_view account, std::string_view password,
                                                 Reply success, Failure failure)
{
    requestAuthCode(account, password, true, std::move(success), std::move(failure));
}

void ZTAccountClient::registerRequestPhoneNumber(std::string_view phone, std::string_view password,
                                                 std::string_view authodCode, Reply requestSuccess,
                                                 Failure failure)
{
    fnd::Json parameters = fnd::Json::object();
    parameters["client_id"] = ZTConfig::applicationKey();
    parameters["mobile"] = std::string(phone);
    parameters["password"] = std::string(password);
    parameters["code"] = std::string(authodCode);
    parametersManager(parameters);
    ZTBaseRequest::requestForPostWithParameters(&parameters, kRegisterPath, false, false, std::move(requestSuccess),
                                                std::move(failure));
}

void ZTAccountClient::sendSMSByPhoneNumber(std::string_view phone, Reply requestSuccess, Failure failure)
{
    fnd::Json parameters = fnd::Json::object();
    parameters["mobile"] = std::string(phone);
    // The failure callback is wrapped so that the error is logged first, even when the caller gave
    // no callback.
    ZTBaseRequest::requestForPostWithParameters(&parameters, kRegisterSMSPath, false, false,
                                                std::move(requestSuccess),
                                                [failure = std::move(failure)](const fnd::Error& error) {
                                                    logError("sms", error);
                                                    if (failure)
                                                        failure(error);
                                                });
}

void ZTAccountClient::cmsRequestForUserAccessTokenRequestSuccess(Reply success, Failure failure)
{
    fnd::Json parameters = fnd::Json::object();
    // With no code in the session the key is still sent, with an empty text.
    parameters["auth_code"] = User::defauleUser()->userCode.value_or(std::string());
    const auto query = severExchangeForRequest(kAccessTokenQuery, parameters);
    // The exchange spends the code.
    ZTBaseRequest::cmsRequestForGetWithRequestURL(query, false, false, std::move(success), std::move(failure),
                                                  ZTBaseRequest::Effect::Change);
}

// Works in two requests, the detail and then the bind, and stores the profile in the bind's
// success handler. No path calls both callbacks.
void ZTAccountClient::requestForGetUserInfo(std::string_view accessToken, Reply success, DetailFailure failure)
{
    fnd::Json parameters = fnd::Json::object();
    parameters["access_token"] = std::string(accessToken);
    // The detail's reply handler, the bind handlers and the transport handler all need this one
    // callback, so they share it; moving it into one closure would leave the others with an empty
    // one.
    auto fail = std::make_shared<DetailFailure>(std::move(failure));
    ZTBaseRequest::requestForGetWithParameters(
        &parameters, kUserDetailPath, false, false,
        [success = std::move(success), fail](net::JsonValue reply) mutable {
            const auto* data = member(reply.get(), "data");
            // Nothing is bound for a refused or malformed detail.
            if (requestStats(reply.get()) != ZTRequestStatsSuccess || !data || !data->is_object()) {
                if (*fail)
                    (*fail)(std::nullopt);
                return;
            }
            // The bind may finish after this handler has returned, so its own handler carries a
            // copy of the detail rather than the pointer into the reply.
            const fnd::Json detail = *data;
            // "uid" goes to the bind only; the session's userId below comes from "id". The success
            // callback is moved onward here, so this reply handler can deliver it once.
            ZTUserClient::requestForBindQuorvaneAccount(
                textOf(detail, "uid"), textOf(detail, "nickname"), textOf(detail, "id"),
                [success = std::move(success), fail, reply, detail](net::JsonValue bindReply) {
                    // Fields not set below keep what unarchiverUserInfo gives. The six that are
                    // set are overwritten even when the detail lacks them: without "phone",
                    // userPhone becomes absent.
                    auto user = User::defauleUser()->unarchiverUserInfo();
                    user->userId = textOf(detail, "id");
                    user->userName = textOf(detail, "name");
                    user->userNick = textOf(detail, "nickname");
                    user->userPhone = textOf(detail, "phone");
                    user->isNamed = textOf(detail, "isNamed");
                    user->isPhoneBind = textOf(detail, "isPhoneBind");
                    // The bind reply holds personal data: debug level only.
                    if (bindReply)
                        fnd::logDebug("bind: " + fnd::writeJsonCompact(*bindReply));
                    // Success is reported only after the profile is stored. When storing fails,
                    // the bind has already been made and is not undone here.
                    if (!user->archive()) {
                        const fnd::Error error{std::string(kErrorDomain), kErrorSessionNotStored,
                                               "the session could not be stored"};
                        logError("detail", error);
                        if (*fail)
                            (*fail)(error);
                        return;
                    }
                    if (success)
                        success(reply);
                },
                [fail](const fnd::Error& error) {
                    if (*fail)
                        (*fail)(error);
                });
        },
        [fail](const fnd::Error& error) {
            if (*fail)
                (*fail)(error);
            logError("detail", error);
        });
}
