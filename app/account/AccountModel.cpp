/*
 * Runs the account exchanges as asynchronous requests. Both sign-ins go through signIn, which
 * snapshots the session and asks for a code; a good reply leads to exchangeCode and then to
 * fetchDetail, and a run ends in Chain::succeed or Chain::fail. The closures share one Chain and
 * carry the new token themselves, so it is stored only once the user detail has been confirmed.
 * The token check and the registration are single requests that share the caller's callback
 * between their success and failure closures.
 */
#include "app/account/AccountModel.h"

#include "app/account/BindedUser.h"
#include "app/account/User.h"
#include "app/service/client/ZTAccountClient.h"
#include "app/service/request/ZTBaseRequest.h"
#include "app/shell/kit/HUDView+QX.h"
#include "platform/foundation/JsonFull.h"
#include "platform/foundation/Log.h"
#include "platform/ui/ViewController.h"

#include <optional>
#include <string>

namespace {

// A missing reply, a level that is no object and a value that is no string all give none:
// {"data":{"code":7}} yields no code rather than the text "7".
std::optional<std::string> dataText(const fnd::Json* reply, const char* key)
{
    if (!reply || !reply->is_object())
        return std::nullopt;
    auto data = reply->find("data");
    if (data == reply->end() || !data->is_object())
        return std::nullopt;
    auto value = data->find(key);
    if (value == data->end() || !value->is_string())
        return std::nullopt;
    return value->get<std::string>();
}

// Domain and code must both match, so the same number from another error domain does not count as
// offline.
bool isOffline(const std::optional<fnd::Error>& error)
{
    return error && error->domain == ZTBaseRequest::kOfflineErrorDomain && error->code == ZTBaseRequest::kOfflineErrorCode;
}

void logFailure(std::string_view step, const std::optional<fnd::Error>& error)
{
    std::string line = "sign-in: " + std::string(step) + " failed";
    if (error)
        line += " Error: code=" + std::to_string(error->code) + " msg=" + error->message;
    fnd::logInfo(line);
}

// One run of a sign-in: answers once, and on failure puts the in-memory
// session's token back as it was. The sign-in code is needed only until the
// exchange: whatever the outcome, it is gone when the run answers.
struct Chain {
    // Set for the form sign-in only; the heads-up messages of the run depend on it.
    bool masks = false;
    // Weak, so that a pending request does not keep the view of a closed screen alive; hiding is
    // then skipped for it.
    std::weak_ptr<ui::View> screenView;
    AccountModel::Answer answer;
    // Whichever of fail() and succeed() finishes first sets this, and later calls to either return
    // without effect.
    bool answered = false;
    // The in-memory token, which can differ from the keychain's token held in storedBefore.
    std::optional<std::string> tokenBefore;
    // The form sign-in's account and password, stored with the token.
    std::optional<std::string> account;
    std::optional<std::string> password;
    // Taken before the first request, so that store() can undo an archive already written when the
    // credentials after it fail.
    User::Stored storedBefore;

    // The window's topmost heads-up and the screen's message. Offline, the
    // window's topmost is the wrapper's "亲你没联网哦", which must stay.
    void hideMessages(bool offline = false) const
    {
        if (!offline)
            QX::hideHUD();
        if (auto view = screenView.lock())
            QX::hideHUDForView(view);
    }

    void fail(std::optional<std::string_view> text = std::nullopt, bool offline = false)
    {
        if (answered)
            return;
        // Set before the callback runs, so a callback that leads back here cannot be answered
        // twice.
        answered = true;
        auto memory = User::defauleUser();
        memory->userCode.reset();
        memory->userToken = tokenBefore;
        if (masks) {
            hideMessages(offline);
            if (text)
                QX::showSuccess(*text);
        }
        // Called last, when the old token is back and the run's messages are down, so the caller
        // may start another sign-in from here.
        if (answer)
            answer(false);
    }

    // The token, the form's password and the saved credentials are stored
    // together or not at all; nothing stored fails the sign-in.
    bool store(const std::string& token) const
    {
        // Starting from the archived record keeps its name, phone and flags. With no readable
        // archive this is the in-memory user itself, so the token lands there early; fail() then
        // puts tokenBefore back.
        auto archived = User::defauleUser()->unarchiverUserInfo();
        archived->userToken = token;
        if (password)
            archived->userPassword = password;
        // The archive goes first, and the credentials are saved only when a password was given. If
        // the second step fails, the first has already replaced the session, which is why the
        // snapshot is restored below.
        if (archived->archive() && (!password || ZTSavedCredentials::save(account.value_or(""), *password)))
            return true;
        if (!User::restore(storedBefore))
            fnd::logWarning("sign-in: the earlier session could not be put back");
        return false;
    }

    void succeed(const std::string& token)
    {
        if (answered)
            return;
        // Storing comes before answered is set, because fail() would otherwise return at once and
        // the caller would get no answer.
        if (!store(token)) {
            logFailure("store", fnd::Error{"sign-in", 0, "the session could not be stored"});
            fail();
            return;
        }
        answered = true;
        User::defauleUser()->userCode.reset();
        User::defauleUser()->userToken = token;
        if (masks)
            hideMessages();
        if (answer)
            answer(true);
    }
};

// The token is passed along by value because the session does not hold it yet; only the status of
// the reply decides here.
void fetchDetail(const std::shared_ptr<Chain>& chain, const std::string& token)
{
    ZTAccountClient::requestForGetUserInfo(
        token,
        [chain, token](net::JsonValue reply) {
            if (ZTAccountClient::requestStats(reply) == ZTRequestStatsSuccess)
                chain->succeed(token);
            else
                chain->fail();
        },
        [chain](const std::optional<fnd::Error>& error) {
            logFailure("detail", error);
            chain->fail(std::nullopt, isOffline(error));
        });
}

// No code is passed to the request: signIn has put it into the in-memory user's userCode just
// before.
void exchangeCode(const std::shared_ptr<Chain>& chain)
{
    ZTAccountClient::cmsRequestForUserAccessTokenRequestSuccess(
        [chain](net::JsonValue reply) {
            const auto token = dataText(reply.get(), "access_token");
            // A success status alone is not enough: without a non-empty text token the run fails.
            if (ZTAccountClient::requestStats(reply) != ZTRequestStatsSuccess || !token || token->empty()) {
                logFailure("token", std::nullopt);
                chain->fail();
                return;
            }
            fnd::logInfo("AccessToken received");
            fetchDetail(chain, *token);
        },
        [chain](const fnd::Error& error) {
            logFailure("token", error);
            chain->fail(std::nullopt, isOffline(error));
        });
}

void signIn(bool masks, std::string_view account, std::string_view password,
            const std::shared_ptr<ui::ViewController>& viewController, AccountModel::Answer answer)
{
    // A previous member's record must not outlive the start of a new sign-in.
    gBindedUser.clear();

    auto chain = std::make_shared<Chain>();
    chain->masks = masks;
    chain->storedBefore = User::stored();
    // The silent sign-in leaves both fields empty, so store() keeps the archived password and does
    // not touch the saved credentials.
    if (masks) {
        chain->account = std::string(account);
        chain->password = std::string(password);
    }
    chain->answer = std::move(answer);
    auto memory = User::defauleUser();
    chain->tokenBefore = memory->userToken;
    if (masks && viewController) {
        auto view = viewController->view();
        chain->screenView = view;
        QX::showMessage(std::nullopt, view);
    }

    // Only the success case goes on to the next request; the others end the run, and fail() drops
    // their text when masks is off.
    auto onReply = [chain](net::JsonValue reply) {
        const auto stats = ZTAccountClient::requestStats(reply);
        fnd::logInfo("sign-in code: errno " + ZTReplyErrno(reply.get()).value_or("(none)"));
        switch (stats) {
        case ZTRequestStatsSuccess:
            User::defauleUser()->userCode = dataText(reply.get(), "code");
            exchangeCode(chain);
            return;
        case ZTRequestStatsWrongPassword:
            chain->fail(AccountModel::kWrongPasswordText);
            return;
        case ZTRequestStatsUnknown:
            chain->fail(ZTReplyErrinfo(reply.get(), AccountModel::kLoginFailedText));
            return;
        default:
            chain->fail(AccountModel::kLoginFailedText);
            return;
        }
    };
    auto onFailure = [chain](const fnd::Error& error) {
        logFailure("code", error);
        // Gives no text of its own; when offline, the window's topmost message is left standing.
        chain->fail(std::nullopt, isOffline(error));
    };
    if (masks)
        ZTAccountClient::requestForLoginWithAccount(account, password, std::move(onReply), std::move(onFailure));
    else
        ZTAccountClient::requestForNomasksLoginWithAccount(account, password, std::move(onReply),
                                                           std::move(onFailure));
}

} // namespace

void AccountModel::loginByPhoneNumber(std::string_view account, std::string_view password,
                                      const std::shared_ptr<ui::ViewController>& viewController, Answer skipBlock)
{
    signIn(true, account, password, viewController, std::move(skipBlock));
}

void AccountModel::loginNoMasksByPhoneNumber(std::string_view account, std::string_view password,
                                             const std::shared_ptr<ui::ViewController>& /*viewController*/,
                                             Answer skipBlock)
{
    signIn(false, account, password, nullptr, std::move(skipBlock));
}

void AccountModel::isEffectiveForUserTokenSuccessBlock(Answer callback)
{
    // With no readable archive this is the in-memory user's token.
    const auto token = User::defauleUser()->unarchiverUserInfo()->userToken;
    if (!token || token->empty()) {
        if (callback)
            callback(false);
        return;
    }
    auto answer = std::make_shared<Answer>(std::move(callback));
    ZTAccountClient::requestForGetUserInfo(
        *token,
        [answer](net::JsonValue reply) {
            // The member record is consulted only after a success status, and an absent record
            // reads as no.
            const bool ok = ZTAccountClient::requestStats(reply) == ZTRequestStatsSuccess &&
                            gBindedUser.flag("is_setnick");
            if (*answer)
                (*answer)(ok);
        },
        [answer](const std::optional<fnd::Error>& error) {
            if (*answer)
                (*answer)(false);
            logFailure("token check", error);
        });
}

void AccountModel::registAccountByPhoneNumber(std::string_view phone, std::string_view code,
                                              std::string_view password, Answer isCuccess)
{
    auto answer = std::make_shared<Answer>(std::move(isCuccess));
    auto reply = [answer](bool ok) {
        if (*answer)
            (*answer)(ok);
    };
    ZTAccountClient::registerRequestPhoneNumber(
        phone, password, code,
        [reply](net::JsonValue value) {
            // Success returns from inside the switch; the other cases show their text and break to
            // the one reply(false) below, so each path answers once.
            switch (ZTAccountClient::requestStats(value)) {
            case ZTRequestStatsSuccess:
                reply(true);
                return;
            case ZTRequestStatsAccountExists:
                QX::showSuccess(AccountModel::kAccountExistsText);
                break;
            case ZTRequestStatsCodeWrong:
                QX::showSuccess(AccountModel::kCodeWrongText);
                break;
            case ZTRequestStatsUnknown:
                QX::showSuccess(ZTReplyErrinfo(value.get(), AccountModel::kRegisterFailedText));
                break;
            default:
                QX::showSuccess(AccountModel::kRegisterFailedText);
                break;
            }
            reply(false);
        },
        [reply](const fnd::Error& error) {
            logFailure("registration", error);
            QX::showSuccess(AccountModel::kRegisterFailedText);
            reply(false);
        });
}
