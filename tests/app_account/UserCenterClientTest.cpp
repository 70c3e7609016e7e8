// The account centre's calls: what the sandbox receives for each, the reset
// signature, the feedback pictures, a key that cannot be imported, the
// effects the sandbox keeps, and secrets kept out of the log. The status map
// is tested beside the account client's.
#include "app/service/ZTConfig.h"
#include "app/service/client/ZTUserCenterClient.h"
#include "app/service/request/ZTRequestSerializer.h"
#include "platform/foundation/JsonUtil.h"
#include "platform/foundation/Settings.h"
#include "platform/ui/Image.h"
#include "tests/app_account/AccountTestSupport.h"
#include "tests/support/LogCapture.h"
#include "tests/support/LoopbackFetch.h"

namespace {

using accounttest::AccountTest;
using fnd::Json;
using Client = ZTUserCenterClient;
using Pairs = std::vector<std::pair<std::string, std::string>>;
namespace sample = pgtest::sample;

// One operation started with the test's callbacks.
using Call = std::function<void(Client::Reply, Client::Failure)>;

// Runs the user centre client's operations against the sandbox and checks both ends: the request
// that arrived and the reply that came back. Expected account bodies get their three common fields
// here, appended after the operation's own. A test wraps an operation in a Call; the fixture runs
// it, waits, and hands back the outcome or the status read from it. Later tests chain calls on one
// member, so a code must be requested before it is used and each step builds on what the sandbox
// kept from the one before.
Json withCommonParameters(Json fields)
{
    fields["client_id"] = ZTConfig::applicationKey();
    fields["from"] = "ios";
    fields["pack_key"] = "zt";
    return fields;
}

class UserCenterTest : public AccountTest {
protected:
    // Starts the call with a fresh outcome and keeps the loop going a little after the first
    // answer, so a callback that fires twice shows up as a count of 2. The lambdas share ownership
    // of the outcome, which therefore outlives a late answer.
    std::shared_ptr<pgtest::Outcome> run(const Call& call)
    {
        auto o = outcome();
        call(onSuccess(o), onFailure(o));
        settle([o] { return o->done(); });
        return o;
    }
    // The status the account centre reads from the call's reply.
    ZTRequestStats statsOf(const Call& call)
    {
        // A refusal by the service still arrives as a reply, so it counts as one success and no
        // failure. What went wrong is in the body, and the status map reads it from there.
        auto o = run(call);
        EXPECT_EQ(o->successes, 1);
        EXPECT_EQ(o->failures, 0);
        return Client::requestStats(o->value);
    }
    // The detail the account service answers for the token.
    Json detailOf(const std::string& token)
    {
        auto o = outcome();
        // The failure callback is written out here and just counts; the error itself is not kept.
        // A failed call therefore ends in the null Json below.
        ZTAccountClient::requestForGetUserInfo(token, onSuccess(o),
                                               [o](const std::optional<fnd::Error>&) { ++o->failures; });
        settle([o] { return o->done(); });
        return o->value && o->value->contains("data") ? (*o->value)["data"] : Json();
    }
    // Signs in through the account client but reads the reply with the user centre's status map,
    // so a sign-in can be compared with the same status values as the other calls.
    ZTRequestStats signInStats(const std::string& member, const std::string& password)
    {
        return statsOf([&](auto s, auto f) {
            ZTAccountClient::requestForNomasksLoginWithAccount(member, password, std::move(s), std::move(f));
        });
    }
    // Gives an empty string when there was no account request or the last one carried no
    // signature, so a caller has to check for empty before relying on it.
    std::string lastSign() const
    {
        auto req = server->lastRequest(sandbox::Service::Account);
        return req ? req->formValue("sign").value_or("") : "";
    }
};

// ---- What the sandbox receives ----

TEST_F(UserCenterTest, EachOperationSendsItsFieldsInOrderAndNothingElse)
{
    struct Operation {
        const char* name;
        Call call;
        sandbox::Service service;
        std::string path;
        Json decrypted; // the account body's members, in order
        Pairs query;
        Pairs form;
    };
    const std::vector<std::string> pics = {"/uploadfile/feedback/1.png", "/uploadfile/feedback/2 b.png"};
    const Pairs feedbackQuery = {{"m", "feedback"}, {"c", "index"}, {"a", "add"}};
    const std::string key = ZTConfig::applicationKey();
    // The rows with an empty Json are the content service's: their fields travel in a plain form
    // and their route in the query. The account rows leave query and form empty and give the
    // decrypted body instead. A feedback without a list and one with an empty list must look the
    // same on the wire, with no "pics[]" pair at all.
    const std::vector<Operation> operations = {
        {"password change",
         [](auto s, auto f) { Client::requestForEditUserpasswordAccess_token("tk", "Old2016", "New2016", s, f); },
         sandbox::Service::Account, std::string(Client::kSetPasswordPath),
         withCommonParameters({{"access_token", "tk"}, {"password", "New2016"}, {"old_password", "Old2016"}})},
        {"account nickname",
         [](auto s, auto f) { Client::requestForEditUserNickNameAccess_token("tk", "秋 月&=", s, f); },
         sandbox::Service::Account, std::string(Client::kSetNicknamePath),
         withCommonParameters({{"access_token", "tk"}, {"nickname", "秋 月&="}})},
        {"account name", [](auto s, auto f) { Client::requestForEditUserAccountAccess_token("tk", "qiuyue_01", s, f); },
         sandbox::Service::Account, std::string(Client::kSetUsernamePath),
         withCommonParameters({{"access_token", "tk"}, {"username", "qiuyue_01"}})},
        {"binding code", [](auto s, auto f) { Client::requestForLockSenderAuthCodePhoneNumber("13800138077", s, f); },
         sandbox::Service::Account, std::string(Client::kBindSMSPath),
         withCommonParameters({{"mobile", "13800138077"}})},
        {"unbinding code",
         [](auto s, auto f) { Client::requestForUnLockSenderAuthCodePhoneNumber("13800138078", s, f); },
         sandbox::Service::Account, std::string(Client::kUnbindSMSPath),
         withCommonParameters({{"mobile", "13800138078"}})},
        {"binding", [](auto s, auto f) { Client::requestForLockPhoneNumber("13800138077", "tk", "246810", s, f); },
         sandbox::Service::Account, std::string(Client::kBindPhonePath),
         withCommonParameters({{"access_token", "tk"}, {"mobile", "13800138077"}, {"verify_code", "246810"}})},
        {"unbinding", [](auto s, auto f) { Client::requestForUnLockAccess_token("tk", "246810", s, f); },
         sandbox::Service::Account, std::string(Client::kUnbindPhonePath),
         withCommonParameters({{"access_token", "tk"}, {"verify_code", "246810"}})},
        {"feedback with pictures",
         [pics](auto s, auto f) { Client::requestForSuggestUserID("880007", "卡 顿&a=1", pics, s, f); },
         sandbox::Service::Content, "index.php", Json(), feedbackQuery,
         // Keys sorted, one "pics[]" pair per path.
         {{"client_id", key},
          {"description", "卡 顿&a=1"},
          {"from", "ios"},
          {"id", "880007"},
          {"pack_key", "zt"},
          {"pics[]", pics[0]},
          {"pics[]", pics[1]}}},
        {"feedback without a list",
         [](auto s, auto f) { Client::requestForSuggestUserID("880007", "好用", std::nullopt, s, f); },
         sandbox::Service::Content, "index.php", Json(), feedbackQuery,
         {{"client_id", key}, {"description", "好用"}, {"from", "ios"}, {"id", "880007"}, {"pack_key", "zt"}}},
        {"feedback with an empty list",
         [](auto s, auto f) { Client::requestForSuggestUserID("880007", "好用", std::vector<std::string>{}, s, f); },
         sandbox::Service::Content, "index.php", Json(), feedbackQuery,
         {{"client_id", key}, {"description", "好用"}, {"from", "ios"}, {"id", "880007"}, {"pack_key", "zt"}}},
    };
    for (const auto& op : operations) {
        SCOPED_TRACE(op.name);
        // The log is emptied for each row so that the single request expected below is this
        // operation's own.
        server->clearLog();
        auto o = run(op.call);
        EXPECT_EQ(o->successes, 1);
        EXPECT_EQ(o->failures, 0);
        const auto requests = server->requests();
        ASSERT_EQ(requests.size(), 1u);
        const auto& req = requests.front();
        EXPECT_EQ(req.service, op.service);
        EXPECT_EQ(req.method, "POST");
        EXPECT_EQ(req.path, op.path);
        EXPECT_EQ(req.queryItems, op.query);
        if (op.service == sandbox::Service::Account) {
            ASSERT_TRUE(req.decrypted);
            // Comparing the dumped text makes the order of the members count, as well as their
            // values and the absence of extra ones.
            EXPECT_EQ(req.decrypted->dump(), op.decrypted.dump());
        } else {
            EXPECT_FALSE(req.decrypted);
            EXPECT_EQ(req.formItems, op.form);
        }
    }
}

TEST_F(UserCenterTest, ResetCallsSendOnlyTheSignatureOfTheirFields)
{
    struct Case {
        const char* name;
        Call call;
        std::string path;
        Json fields;
    };
    // Only the members of fields differ between the cases. They must not appear as form items of
    // their own; the loop looks for them inside the decrypted signature.
    const std::vector<Case> cases = {
        {"code", [](auto s, auto f) { Client::requestForForgetPwdSenderAuthCodePhoneNumber("13800138006", s, f); },
         std::string(Client::kResetSMSPath), Json{{"phone", "13800138006"}}},
        {"reset",
         [](auto s, auto f) { Client::requestForSetPasswordWithVerifyCode("246810", "13800138006", "秋 月+2017", s, f); },
         std::string(Client::kResetPasswordPath),
         Json{{"phone", "13800138006"}, {"password", "秋 月+2017"}, {"verify_code", "246810"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        server->clearLog();
        auto o = run(c.call);
        EXPECT_EQ(o->successes, 1);
        const auto req = server->lastRequest();
        ASSERT_TRUE(req);
        EXPECT_EQ(req->service, sandbox::Service::Account);
        EXPECT_EQ(req->method, "POST");
        EXPECT_EQ(req->path, c.path);
        EXPECT_TRUE(req->queryItems.empty());
        // Finding the prefix at position 0 means the header starts with it, so a charset added
        // after it is accepted.
        EXPECT_EQ(req->header("Content-Type").value_or("").rfind("application/x-www-form-urlencoded", 0), 0u);
        std::vector<std::string> keys;
        for (const auto& [k, v] : req->formItems)
            keys.push_back(k);
        // The whole list of keys is compared, so a phone, password or code sent in the clear next
        // to the signature would fail here.
        EXPECT_EQ(keys, (std::vector<std::string>{"client_id", "from", "pack_key", "sign", "version"}));
        EXPECT_EQ(req->formValue("version"), "201602");
        EXPECT_EQ(req->formValue("client_id"), ZTConfig::applicationKey());

        // One base64 text of whole blocks: the pretty JSON of the fields.
        const std::string sign = req->formValue("sign").value_or("");
        EXPECT_EQ(sign.find('|'), std::string::npos);
        // The text has to match exactly, line breaks and member order included: phone, then
        // password, then verify_code for the reset.
        EXPECT_EQ(server->decryptBody(sign), fnd::writeJsonPretty(c.fields));
    }
}

TEST_F(UserCenterTest, UploadSendsTheIdThenEachPictureAsPNG)
{
    const std::vector<ui::Image> images = {ui::Image::withColor(ui::Color(0.8, 0.2, 0.2), {40, 30}),
                                           ui::Image::withColor(ui::Color(0.2, 0.6, 0.3), {16, 16})};
    // The second argument has no counterpart in the request: the part count below leaves room for
    // the id and the pictures alone.
    auto o = run([&](auto s, auto f) { Client::requestForUpImagesUserID("880007", "not sent", images, s, f); });
    ASSERT_EQ(o->successes, 1);
    const auto req = server->lastRequest(sandbox::Service::Content);
    ASSERT_TRUE(req);
    EXPECT_EQ(req->method, "POST");
    EXPECT_EQ(req->queryItems, (Pairs{{"m", "attachment"}, {"c", "feedback"}, {"a", "upload"}}));
    // One part for the id plus one for each of the two pictures.
    ASSERT_EQ(req->parts.size(), 3u);
    EXPECT_EQ(req->parts[0].name, "id");
    EXPECT_EQ(req->parts[0].fileName, "");
    EXPECT_EQ(req->parts[0].content, "880007");
    for (std::size_t i = 0; i < images.size(); ++i) {
        // Part 0 is the id, so picture i sits at i + 1, while its file name counts from 0: the
        // second picture is part 2 and is named image1.png.
        const auto& part = req->parts[i + 1];
        EXPECT_EQ(part.name, "upload");
        EXPECT_EQ(part.fileName, "image" + std::to_string(i) + ".png");
        EXPECT_EQ(part.contentType, "image/png");
        const auto png = images[i].pngData();
        EXPECT_EQ(part.content, std::string(png.begin(), png.end()));
    }

    // The sandbox keeps the pictures and serves the first one's path.
    ASSERT_TRUE(o->value);
    EXPECT_EQ((*o->value)["errno"], 200);
    const std::string file = (*o->value)["data"]["file"].get<std::string>();
    EXPECT_EQ(file, "/uploadfile/feedback/1.png");
    // The stored files are numbered from 1, unlike the names they were uploaded under. Fetching
    // both and comparing bytes proves that the second was kept too, although the reply names just
    // the first.
    EXPECT_EQ(pgtest::fetchBytes(server->port(), "/content" + file), req->parts[1].content);
    EXPECT_EQ(pgtest::fetchBytes(server->port(), "/content/uploadfile/feedback/2.png"), req->parts[2].content);

    // The feedback naming the stored path is kept; an empty one is refused.
    auto sent = run([&](auto s, auto f) { Client::requestForSuggestUserID("880007", "卡顿", {{file}}, s, f); });
    EXPECT_EQ((*sent->value)["errno"], 200);
    auto empty = run([](auto s, auto f) { Client::requestForSuggestUserID("880007", "", std::nullopt, s, f); });
    EXPECT_EQ((*empty->value)["errno"], 400);
    EXPECT_EQ((*empty->value)["errinfo"], "反馈意见不能为空");
    // The status map has no entry of its own for this errno, so the reply comes out as unknown;
    // the text in errinfo is what tells the reason.
    EXPECT_EQ(Client::requestStats(empty->value), ZTRequestStatsUnknown);
    server->withState([&](sandbox::Json& state) {
        const auto& entries = state["feedback_area"]["entries"];
        // Two feedbacks were sent and one entry is there, so the refused one left nothing behind.
        ASSERT_EQ(entries.size(), 1u);
        EXPECT_EQ(entries[0]["description"], "卡顿");
        EXPECT_EQ(entries[0]["pics"], sandbox::Json::array({file}));
    });
}

TEST_F(UserCenterTest, KeyThatCannotBeImportedFailsOnceAndSendsNothing)
{
    // Replaces the public key that the client encrypts with, before any call is made. Both ways of
    // using it are tried below: the signature of the reset calls and the encrypted account body.
    fnd::Settings::set(ZTConfig::kRSAPublicKeyKey, "bm90IGEga2V5");
    const std::pair<const char*, Call> calls[] = {
        {"reset", [](auto s, auto f) { Client::requestForSetPasswordWithVerifyCode("246810", "13800138006", "Pw2017", s, f); }},
        {"reset code", [](auto s, auto f) { Client::requestForForgetPwdSenderAuthCodePhoneNumber("13800138006", s, f); }},
        {"encrypted body", [](auto s, auto f) { Client::requestForEditUserpasswordAccess_token("tk", "a", "b", s, f); }},
    };
    for (const auto& [name, call] : calls) {
        SCOPED_TRACE(name);
        auto o = run(call);
        // A further second after run has settled, so that a second failure would still be counted.
        advance(1.0);
        EXPECT_EQ(o->successes, 0);
        EXPECT_EQ(o->failures, 1);
        ASSERT_TRUE(o->error);
        EXPECT_EQ(o->error->domain, ZTRequestSerializer::kErrorDomain);
        EXPECT_EQ(o->error->code, ZTRequestSerializer::kErrorEncryptionFailed);
    }
    // Checked once after the loop, so it covers all three calls: each gave up before anything went
    // out.
    EXPECT_EQ(server->requestCount(), 0u);
}

// ---- The effects the sandbox keeps ----

TEST_F(UserCenterTest, ChangedPasswordSignsInAndTheOldOneIsRefused)
{
    // The token is taken before the password changes, and the refused attempts below do not use it
    // up: the last change still succeeds with it.
    const std::string token = tokenFor(sample::kPasswordMember, sample::kPasswordMemberPassword);
    auto change = [&](std::string token, std::string old, std::string next) {
        return statsOf([=](auto s, auto f) { Client::requestForEditUserpasswordAccess_token(token, old, next, s, f); });
    };
    // Each of the first three attempts has one thing wrong: the token, the old password, then a
    // space in the new one. None may change anything, since the fourth still has to give the
    // original password as the old one.
    EXPECT_EQ(change("stale-token", sample::kPasswordMemberPassword, "Autumn2017"), ZTRequestStatsServerMessage);
    EXPECT_EQ(change(token, "Autumn2015", "Autumn2017"), ZTRequestStatsWrongPassword);
    EXPECT_EQ(change(token, sample::kPasswordMemberPassword, "Autumn 2017"), ZTRequestStatsInvalid);
    EXPECT_EQ(change(token, sample::kPasswordMemberPassword, "Autumn2017"), ZTRequestStatsSuccess);

    EXPECT_EQ(signInStats(sample::kPasswordMember, "Autumn2017"), ZTRequestStatsSuccess);
    EXPECT_EQ(signInStats(sample::kPasswordMember, sample::kPasswordMemberPassword), ZTRequestStatsWrongPassword);
}

TEST_F(UserCenterTest, BoundPhoneShowsInTheDetail)
{
    const std::string token = tokenFor(sample::kPhonelessMember, sample::kPhonelessMemberPassword);
    const std::string phone = "13800138077";
    // Returns the operation unstarted, so that statsOf can supply the callbacks. The phone is
    // copied into the inner lambda because it runs after this one has returned.
    auto code = [](std::string phone) {
        return [phone](auto s, auto f) { Client::requestForLockSenderAuthCodePhoneNumber(phone, s, f); };
    };
    auto bind = [&](std::string phone, std::string verifyCode) {
        return [=](auto s, auto f) { Client::requestForLockPhoneNumber(phone, token, verifyCode, s, f); };
    };
    EXPECT_EQ(statsOf(code(sample::kPasswordMemberPhone)), ZTRequestStatsAccountExists); // bound elsewhere
    EXPECT_EQ(statsOf(code("13800000107")), ZTRequestStatsSMSFailed);
    EXPECT_EQ(statsOf(code(phone)), ZTRequestStatsSuccess);
    // A wrong or expired code does not use up the one that was sent: the binding below succeeds
    // without asking for another.
    EXPECT_EQ(statsOf(bind(phone, "000000")), ZTRequestStatsCodeWrong);
    EXPECT_EQ(statsOf(bind(phone, sample::kExpiredSMSCode)), ZTRequestStatsCodeExpired);
    // The default of -1 keeps a missing member apart from a real 0, which means not bound.
    EXPECT_EQ(detailOf(token).value("isPhoneBind", -1), 0);
    EXPECT_EQ(statsOf(bind(phone, sample::kSMSCode)), ZTRequestStatsSuccess);

    const Json detail = detailOf(token);
    EXPECT_EQ(detail.value("phone", ""), phone);
    EXPECT_EQ(detail.value("isPhoneBind", -1), 1);
    // A code serves once.
    EXPECT_EQ(statsOf(bind(phone, sample::kSMSCode)), ZTRequestStatsCodeWrong);
}

TEST_F(UserCenterTest, ResetCodesExpireAndAreLimitedPerDay)
{
    auto resetCode = [](std::string phone) {
        return [phone](auto s, auto f) { Client::requestForForgetPwdSenderAuthCodePhoneNumber(phone, s, f); };
    };
    auto reset = [](std::string verifyCode, std::string password) {
        // Copies the code and the password, since the returned lambda outlives the parameters it
        // was made from.
        return [=](auto s, auto f) {
            Client::requestForSetPasswordWithVerifyCode(verifyCode, sample::kPasswordMemberPhone, password, s, f);
        };
    };
    // A reset needs a phone that belongs to an account, so an unknown number is refused before any
    // code is sent.
    EXPECT_EQ(statsOf(resetCode("13800138099")), ZTRequestStatsPhoneNotRegistered);
    EXPECT_EQ(statsOf(resetCode(sample::kPasswordMemberPhone)), ZTRequestStatsSuccess);
    EXPECT_EQ(statsOf(reset(sample::kExpiredSMSCode, "Autumn2018")), ZTRequestStatsCodeExpired);
    EXPECT_EQ(statsOf(reset("111111", "Autumn2018")), ZTRequestStatsCodeWrong);
    // The code is right and the password is too short. The refusal leaves the code usable, as the
    // next reset with the same code succeeds.
    auto refused = run(reset(sample::kSMSCode, "Aut"));
    // This reply carries errno as a string, while the feedback replies carry a number. The
    // comparison is by type as well, so a numeric 301 would not match.
    EXPECT_EQ((*refused->value)["errno"], "301");
    EXPECT_EQ((*refused->value)["errinfo"], "密码不合法");
    EXPECT_EQ(statsOf(reset(sample::kSMSCode, "Autumn2018")), ZTRequestStatsSuccess);
    EXPECT_EQ(signInStats(sample::kPasswordMember, "Autumn2018"), ZTRequestStatsSuccess);

    // A code older than ten minutes has expired too.
    EXPECT_EQ(statsOf(resetCode(sample::kPasswordMemberPhone)), ZTRequestStatsSuccess);
    server->withState([](sandbox::Json& state) {
        // Moves the sending time back to zero instead of advancing the clock, which makes the code
        // far older than ten minutes while the rest of the state stays as it is.
        state["account_area"]["center_sms"][sample::kPasswordMemberPhone]["repass"]["sent_ms"] = 0;
    });
    EXPECT_EQ(statsOf(reset(sample::kSMSCode, "Autumn2019")), ZTRequestStatsCodeExpired);

    // Five codes a day for one phone, whatever they are for; the sixth is refused.
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(statsOf([](auto s, auto f) {
                      // Four unbinding codes here and one reset code after the loop make the five
                      // for this phone, so the two purposes must share one count.
                      Client::requestForUnLockSenderAuthCodePhoneNumber(sample::kUnnamedMemberPhone, s, f);
                  }),
                  ZTRequestStatsSuccess);
    EXPECT_EQ(statsOf(resetCode(sample::kUnnamedMemberPhone)), ZTRequestStatsSuccess);
    auto sixth = run(resetCode(sample::kUnnamedMemberPhone));
    EXPECT_EQ(Client::requestStats(sixth->value), ZTRequestStatsServerMessage);
    EXPECT_EQ(ZTReplyErrinfo(sixth->value.get()), "今日发送次数已达上限");
    // This phone has had two codes so far, both for resets, so its third is still within five.
    EXPECT_EQ(statsOf(resetCode(sample::kPasswordMemberPhone)), ZTRequestStatsSuccess); // another phone
}

TEST_F(UserCenterTest, AccountNameNicknameAndUnbinding)
{
    const std::string token = tokenFor(sample::kUnnamedMember, sample::kUnnamedMemberPassword);
    // The inner lambda copies the token and the name, so the operation can be run after the
    // parameter is gone.
    auto name = [&](std::string userName) {
        return [=](auto s, auto f) { Client::requestForEditUserAccountAccess_token(token, userName, s, f); };
    };
    auto nick = [&](std::string nickname) {
        return [=](auto s, auto f) { Client::requestForEditUserNickNameAccess_token(token, nickname, s, f); };
    };
    auto unbind = [&](std::string code) {
        return [=](auto s, auto f) { Client::requestForUnLockAccess_token(token, code, s, f); };
    };
    auto unbindCode = [](auto s, auto f) {
        Client::requestForUnLockSenderAuthCodePhoneNumber(sample::kUnnamedMemberPhone, s, f);
    };

    // An unnamed account keeps its phone until it has a name.
    EXPECT_EQ(statsOf(unbindCode), ZTRequestStatsSuccess);
    // The right code is refused because of the missing name, and it stays valid: the same code,
    // requested once, unbinds the phone further down, after a wrong one has been tried too.
    auto early = run(unbind(sample::kSMSCode));
    EXPECT_EQ(Client::requestStats(early->value), ZTRequestStatsInvalid);
    EXPECT_EQ(ZTReplyErrinfo(early->value.get()), "请先修改用户名");

    auto invalid = run(name("_songfeng"));
    EXPECT_EQ(Client::requestStats(invalid->value), ZTRequestStatsInvalid);
    EXPECT_EQ(ZTReplyErrinfo(invalid->value.get()), "账户名不合法");
    // Four characters are too few, and the name before it fails on its leading underscore; neither
    // refusal uses up the one chance to set a name.
    EXPECT_EQ(statsOf(name("song")), ZTRequestStatsInvalid);
    EXPECT_EQ(statsOf(name(sample::kMember)), ZTRequestStatsAccountNameExists);
    EXPECT_EQ(statsOf(name("songfeng_05")), ZTRequestStatsSuccess);
    // A valid and free name is still refused, because the name can be set once.
    auto again = run(name("songfeng_06"));
    EXPECT_EQ(ZTReplyErrinfo(again->value.get()), "账号名已设置");

    EXPECT_EQ(statsOf(nick("")), ZTRequestStatsInvalid);
    // Nine characters are one too many and eight pass. The limit counts characters and not bytes,
    // since the accepted nickname takes 8 * 3 = 24 bytes in UTF-8.
    EXPECT_EQ(statsOf(nick("一二三四五六七八九")), ZTRequestStatsInvalid);
    EXPECT_EQ(statsOf(nick("一二三四五六七八")), ZTRequestStatsSuccess);

    EXPECT_EQ(statsOf(unbind("000000")), ZTRequestStatsCodeWrong);
    EXPECT_EQ(statsOf(unbind(sample::kSMSCode)), ZTRequestStatsSuccess);
    const Json detail = detailOf(token); // the token follows the rename
    EXPECT_EQ(detail.value("name", ""), "songfeng_05");
    EXPECT_EQ(detail.value("isNamed", -1), 1);
    EXPECT_EQ(detail.value("nickname", ""), "一二三四五六七八");
    // After unbinding the member is absent from the detail, not present with an empty text.
    EXPECT_FALSE(detail.contains("phone"));
    EXPECT_EQ(detail.value("isPhoneBind", -1), 0);
    // The new name works with the unchanged password, so the rename carried the account over
    // whole.
    EXPECT_EQ(signInStats("songfeng_05", sample::kUnnamedMemberPassword), ZTRequestStatsSuccess);
}

TEST_F(UserCenterTest, NoPasswordCodeTokenOrSignInTheLog)
{
    // Starts before the token is fetched, so the lines of the sign-in and the token exchange are
    // searched as well.
    pgtest::LogCapture log;
    const std::string token = tokenFor(sample::kPasswordMember, sample::kPasswordMemberPassword);
    const std::string phone = "13800138078";
    EXPECT_EQ(statsOf([&](auto s, auto f) {
                  Client::requestForEditUserpasswordAccess_token(token, sample::kPasswordMemberPassword, "Typed2017", s, f);
              }),
              ZTRequestStatsSuccess);
    EXPECT_EQ(statsOf([&](auto s, auto f) { Client::requestForLockSenderAuthCodePhoneNumber(phone, s, f); }),
              ZTRequestStatsSuccess);
    // Needs the code requested just above. It also has to come before the reset calls, because a
    // phone bound to no account gets no reset code.
    EXPECT_EQ(statsOf([&](auto s, auto f) { Client::requestForLockPhoneNumber(phone, token, sample::kSMSCode, s, f); }),
              ZTRequestStatsSuccess);
    EXPECT_EQ(statsOf([&](auto s, auto f) { Client::requestForForgetPwdSenderAuthCodePhoneNumber(phone, s, f); }),
              ZTRequestStatsSuccess);
    EXPECT_EQ(statsOf([&](auto s, auto f) {
                  Client::requestForSetPasswordWithVerifyCode(sample::kSMSCode, phone, "Reset2017", s, f);
              }),
              ZTRequestStatsSuccess);
    // The reset was the last account request, so this is the signature that holds its password and
    // code.
    const std::string sign = lastSign();
    // An empty text is found in every line, so without this check a missing signature would show
    // up below as a leak.
    ASSERT_FALSE(sign.empty());

    const std::vector<std::string> secrets = {sample::kPasswordMemberPassword, "Typed2017", "Reset2017",
                                              sample::kSMSCode, token, sign};
    const auto lines = log.lines();
    // With no captured lines the loops would check nothing and the test would pass without proving
    // anything.
    ASSERT_FALSE(lines.empty());
    for (const auto& line : lines) {
        for (const auto& secret : secrets)
            EXPECT_EQ(line.find(secret), std::string::npos) << line;
    }
}

} // namespace
