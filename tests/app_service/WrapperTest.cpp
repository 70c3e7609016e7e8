// Every request wrapper against the sandbox: what is sent, headers,
// time-outs, the loading indicator, the offline path and the notifications.
#include "app/service/request/ZTBaseClient.h"
#include "app/service/request/ZTBaseRequest.h"
#include "app/service/request/ZTRequestSerializer.h"
#include "app/shell/kit/HUDView+QX.h"
#include "app/shell/kit/ZTDeviceInfo.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Strings.h"
#include "platform/kit/ProgressHUD.h"
#include "platform/net/NetworkActivityIndicator.h"
#include "platform/ui/Image.h"
#include "tests/app_service/ServiceTestSupport.h"

#include <mutex>

namespace {

using fnd::Json;
using sandbox::Service;

// Runs the same checks over the request wrappers of ZTBaseRequest, with a table that states how
// each one must behave. A test walks rows(), passes the row's Wrapper to WrapperTest::call(),
// which starts the matching request for a sandbox action, and compares the outcome, the server's
// record, the notifications and the indicator with the row. The log is captured in a process-wide
// list that SetUp clears. Rows share one sandbox and window, so a loop must undo its changes
// before the next row.
enum class Wrapper {
    AccountGet,
    AccountPost,
    AccountFormPost,
    ContentGet,
    ContentPost,
    ContentUpload,
    CommunityGet,
    CommunityPost,
    CommunityUpload
};
// What a wrapper does without a network. NotTested sends anyway; PathA and PathB fail inside the
// call, and differ in that PathA belongs to the wrappers that show an indicator and has to take it
// down first.
enum class Offline { NotTested, PathA, PathB };
// Which set of Accept, Accept-Encoding and User-Agent values the server must see.
enum class Headers { Standard, Content, Community };

// The behaviour each wrapper must show.
struct Row {
    const char* name;
    Wrapper wrapper;
    Service service;
    const char* method;
    // With an empty server address, true means the call ends with a log line and neither callback;
    // false means the request is tried and fails in the transport.
    bool checksAddress;
    bool showsIndicator; // when asked
    Offline offline;
    // Whether a failed reply posts REQUESTFAILURE besides running the failure callback.
    bool postsFailure;
    // In seconds. A change here has to match the request builder the wrapper uses, 60 or 15.
    double timeout;
    Headers headers;
};

const std::vector<Row>& rows()
{
    // One row for each Wrapper value, in the order of the enum. The rows that skip the address
    // check are the same ones that skip the network test.
    static const std::vector<Row> table = {
        {"account GET", Wrapper::AccountGet, Service::Account, "GET", true, true, Offline::PathA, true, 60,
         Headers::Standard},
        {"account POST", Wrapper::AccountPost, Service::Account, "POST", true, false, Offline::PathB, false, 60,
         Headers::Standard},
        {"account form POST", Wrapper::AccountFormPost, Service::Account, "POST", false, false, Offline::NotTested,
         false, 15, Headers::Standard},
        {"content GET", Wrapper::ContentGet, Service::Content, "GET", true, false, Offline::PathB, true, 60,
         Headers::Standard},
        {"content POST", Wrapper::ContentPost, Service::Content, "POST", false, false, Offline::NotTested, false, 15,
         Headers::Content},
        {"content upload", Wrapper::ContentUpload, Service::Content, "POST", true, false, Offline::PathB, false, 60,
         Headers::Standard},
        {"community GET", Wrapper::CommunityGet, Service::Community, "GET", true, true, Offline::PathA, true, 60,
         Headers::Community},
        {"community POST", Wrapper::CommunityPost, Service::Community, "POST", true, true, Offline::PathA, true, 15,
         Headers::Community},
        {"community upload", Wrapper::CommunityUpload, Service::Community, "POST", false, false, Offline::NotTested,
         false, 60, Headers::Standard},
    };
    return table;
}

// The sink is a free function with no access to the fixture, so the lines live in a static shared
// by the tests of this process.
std::vector<std::string>& logLines()
{
    static std::vector<std::string> lines;
    return lines;
}
// Copies the text, since a string_view does not keep the line alive after the call.
void captureLog(fnd::LogLevel, std::string_view line) { logLines().emplace_back(line); }

class WrapperTest : public svctest::ServiceTest {
protected:
    void SetUp() override
    {
        svctest::ServiceTest::SetUp();
        // Drops the lines of the previous test, which the static list would otherwise still hold.
        logLines().clear();
        fnd::setLogSink(&captureLog);
        // Opens the log down to Debug so that lines below the usual Info level reach the list as
        // well.
        fnd::setLogThreshold(fnd::LogLevel::Debug);
    }
    void TearDown() override
    {
        // Sink and threshold are process-wide and outlive the fixture; left in place, they would
        // go on collecting lines in later tests.
        fnd::setLogSink(nullptr);
        fnd::setLogThreshold(fnd::LogLevel::Info);
        svctest::ServiceTest::TearDown();
    }

    // Calls the wrapper for the sandbox's test action with the parameters.
    void call(Wrapper w, const std::string& action, const Json& params, bool loading,
              const std::shared_ptr<svctest::Outcome>& o)
    {
        // Both callbacks write to the same Outcome, so a test can count successes and failures and
        // wait for either.
        auto s = onSuccess(o);
        auto f = onFailure(o);
        // The content service picks its action by query parameters, the other two by path, so the
        // action name is put into both forms.
        const std::string cms = "m=test&c=index&a=" + action;
        const std::string path = "test/" + action;
        switch (w) {
        case Wrapper::AccountGet:
            return ZTBaseRequest::requestForGetWithParameters(&params, path, loading, false, s, f);
        case Wrapper::AccountPost:
            return ZTBaseRequest::requestForPostWithParameters(&params, path, loading, false, s, f);
        case Wrapper::AccountFormPost:
            return ZTBaseRequest::cmslongRequestForPostWithParameters(&params, path, loading, false, s, f);
        case Wrapper::ContentGet:
            // This wrapper takes no dictionary: the parameters have to be in the address text
            // before the call.
            return ZTBaseRequest::cmsRequestForGetWithRequestURL(ZTBaseClient::severExchangeForRequest(cms, params),
                                                                 loading, false, s, f);
        case Wrapper::ContentPost:
            // The "?" is passed in here, while the content GET and upload take the query without
            // it.
            return ZTBaseRequest::cmsRequestForPostWithRequestURL("?" + cms, &params, loading, false, s, f);
        case Wrapper::ContentUpload:
            // The upload wrappers have no loading argument, so `loading` is dropped here; their
            // rows say that no indicator appears.
            return ZTBaseRequest::cmsRequestForUpLoadImage(images(), cms, &params, s, f);
        case Wrapper::CommunityGet:
            return ZTBaseRequest::communityRequestForGetWithParameters(&params, path, loading, false, s, f);
        case Wrapper::CommunityPost:
            return ZTBaseRequest::communityRequestForPostWithParameters(&params, path, loading, false, s, f);
        case Wrapper::CommunityUpload:
            return ZTBaseRequest::communityRequestForUpLoadImage(images(), path, &params, s, f);
        }
    }

    static std::vector<ui::Image> images()
    {
        // Three images, so that the numbering of the parts, 0 to 2, can be checked. The sizes
        // differ to keep the images distinct.
        return {ui::Image::withColor(ui::Color::white(), {2, 2}), ui::Image::withColor(ui::Color::white(0), {3, 3}),
                ui::Image::withColor(ui::Color::white(0.5), {4, 4})};
    }

    std::shared_ptr<kit::ProgressHUD> topHUD() const { return kit::ProgressHUD::HUDForView(window); }

    static bool logged(std::string_view text)
    {
        for (const auto& line : logLines())
            if (line.find(text) != std::string::npos)
                return true;
        return false;
    }

    // The order matters: "nick" before "id" is not sorted, which lets a test tell sorted queries
    // from those kept as given. The space and the Chinese text force escaping.
    const Json params{{"nick", "梅 园"}, {"id", 12}};
};

TEST_F(WrapperTest, SendsTheRequestAndDeliversTheReply)
{
    for (const auto& row : rows()) {
        SCOPED_TRACE(row.name);
        // Empties the record so that lastRequest() below can only be the one this row sent.
        server->clearLog();
        auto o = outcome();
        call(row.wrapper, "echo", params, false, o);
        waitDone(o);
        ASSERT_EQ(o->successes, 1);
        ASSERT_TRUE(o->value && o->value->is_object());
        auto rec = server->lastRequest();
        ASSERT_TRUE(rec.has_value());
        EXPECT_EQ(rec->service, row.service);
        EXPECT_EQ(rec->method, row.method);
        EXPECT_EQ(rec->params.value("nick", ""), "梅 园");
        // The number 12 is compared as text, the form it has in a query or form body.
        EXPECT_EQ(rec->param("id"), "12");

        const auto accept = rec->header("Accept");
        const auto ua = rec->header("User-Agent").value_or("");
        // Standard rows compare only the User-Agent here; their Accept value is not pinned down.
        switch (row.headers) {
        case Headers::Community:
            EXPECT_EQ(accept, "application/json");
            EXPECT_EQ(rec->header("Accept-Encoding"), "gzip");
            EXPECT_EQ(ua, ZTBaseRequest::communityUserAgent());
            break;
        case Headers::Content:
            EXPECT_EQ(accept, "application/json");
            EXPECT_EQ(rec->header("Accept-Encoding"), "gzip");
            EXPECT_EQ(ua, "plumgrove/1.0.0 (iPhone; iOS 9.3.2; Scale/2.00)");
            break;
        case Headers::Standard:
            EXPECT_EQ(ua, "plumgrove/1.0.0 (iPhone; iOS 9.3.2; Scale/2.00)");
            break;
        }
        EXPECT_EQ(rec->header("Accept-Language"), "zh-Hans-CN;q=1");
        EXPECT_TRUE(net::NetworkActivityIndicator::shared().isEnabled());
    }
}

TEST_F(WrapperTest, AccountPostBodyDecryptsToTheDictionary)
{
    Json account{{"username", "plum_member"}, {"password", "秘密 pass&="}, {"nickname", "梅园😀"}};
    // Six values of 20 characters make the JSON longer than two pieces of 88 units, so the body
    // needs at least three.
    for (int i = 0; i < 6; ++i)
        account["k" + std::to_string(i)] = std::string(20, static_cast<char>('a' + i));
    // Merged before sending, so that `account` is the complete dictionary the decrypted body is
    // compared with.
    ZTBaseClient::parametersManager(account);
    auto o = outcome();
    ZTBaseRequest::requestForPostWithParameters(&account, "test/echo", false, false, onSuccess(o), onFailure(o));
    waitDone(o);
    ASSERT_EQ(o->successes, 1);
    // The account service answers JSON as text/html: accepted.
    EXPECT_EQ(o->value->value("errno", ""), "200");
    auto rec = server->lastRequest(Service::Account, "test/echo");
    ASSERT_TRUE(rec.has_value());
    // Bare base64 pieces joined by "|": no key, no escaping.
    EXPECT_GT(std::count(rec->body.begin(), rec->body.end(), '|'), 1);
    // Base64 can contain "+", "/" and "=", which a form encoder would escape; a "%" would show
    // that the body had been encoded once more.
    EXPECT_EQ(rec->body.find_first_of("&%"), std::string::npos);
    // Each piece must decrypt without its neighbours, because the cut comes before the encryption.
    for (const auto& piece : fnd::split(rec->body, "|"))
        EXPECT_TRUE(server->decryptBody(piece).has_value());
    ASSERT_TRUE(rec->decrypted.has_value());
    // Comparing the whole dictionary shows that the pieces are joined in order and that nothing is
    // added or lost on the way.
    EXPECT_EQ(*rec->decrypted, account);
    EXPECT_EQ(rec->header("Content-Type"), "application/x-www-form-urlencoded");
}

TEST_F(WrapperTest, FailedEncryptionSendsNothing)
{
    fnd::Settings::set(ZTConfig::kRSAPublicKeyKey, "");
    svctest::NotificationLog notes;
    auto o = outcome();
    ZTBaseRequest::requestForPostWithParameters(&params, "test/echo", false, false, onSuccess(o), onFailure(o));
    // Lets queued work run, so that a request sent by mistake would have its chance to reach the
    // server before the count is read.
    pump();
    ASSERT_EQ(o->failures, 1);
    EXPECT_EQ(o->successes, 0);
    EXPECT_EQ(o->error->domain, ZTRequestSerializer::kErrorDomain);
    EXPECT_EQ(server->requestCount(), 0u);
    // A body that cannot be built is not a network failure, so neither the offline nor the failure
    // notifications may appear.
    EXPECT_TRUE(notes.names.empty());
}

TEST_F(WrapperTest, IndicatorShownWhenAskedAndHiddenOnEveryReply)
{
    for (const auto& row : rows()) {
        // "echo" ends in success and "status" in an HTTP 500, as the indicator must go away on
        // both.
        for (const char* action : {"echo", "status"}) {
            SCOPED_TRACE(std::string(row.name) + " " + action);
            auto o = outcome();
            call(row.wrapper, action, Json{{"code", "500"}}, true, o);
            // Read right after the call, before any reply can be handled. Rows without an
            // indicator must stay bare even though loading is true.
            auto hud = topHUD();
            if (row.showsIndicator) {
                ASSERT_NE(hud, nullptr);
                EXPECT_EQ(hud->mode(), kit::ProgressHUD::Mode::Indeterminate);
                EXPECT_TRUE(hud->dimBackground());
            } else {
                EXPECT_EQ(hud, nullptr);
            }
            waitDone(o);
            EXPECT_EQ(o->failures, std::string(action) == "status" ? 1 : 0);
            EXPECT_EQ(topHUD(), nullptr);
            // Lets the hiding animation run out so that no leftover indicator is found in the next
            // round.
            advance(kit::ProgressHUD::kAnimationDuration);
        }
    }
}

TEST_F(WrapperTest, RepliesHideTheTopmostHeadsUpWhoeverShowedIt)
{
    for (const auto& row : rows()) {
        SCOPED_TRACE(row.name);
        auto other = QX::showMessage(std::string("加载中..."));
        auto o = outcome();
        call(row.wrapper, "echo", params, false, o);
        waitDone(o);
        // With loading false the wrapper shows nothing of its own, yet those able to show an
        // indicator hide whatever is on top when the reply comes. A caller with its own message on
        // screen loses it.
        EXPECT_EQ(other->isShowing(), !row.showsIndicator);
        // Removes the message for the rows that leave it alone; it would otherwise be on top in
        // the next round.
        QX::hideHUD();
        advance(kit::ProgressHUD::kAnimationDuration);
    }
}

TEST_F(WrapperTest, TransportFailuresAndTheFailureNotification)
{
    for (const auto& row : rows()) {
        SCOPED_TRACE(row.name);
        svctest::NotificationLog notes;
        auto o = outcome();
        // The "code" parameter makes the sandbox answer with that HTTP status, so the exchange
        // itself works and only the status makes it a failure.
        call(row.wrapper, "status", Json{{"code", "500"}}, false, o);
        waitDone(o);
        ASSERT_EQ(o->failures, 1);
        EXPECT_EQ(o->error->code, net::kErrorBadServerResponse);
        // Compares the whole list, so a second REQUESTFAILURE or a stray offline notification
        // would fail the row.
        EXPECT_EQ(notes.names, row.postsFailure ? std::vector<std::string>{"REQUESTFAILURE"}
                                                : std::vector<std::string>{});
    }
}

TEST_F(WrapperTest, TimeOuts)
{
    for (const auto& row : rows()) {
        SCOPED_TRACE(row.name);
        const auto before = server->requestCount();
        auto o = outcome();
        call(row.wrapper, "slow", params, false, o);
        // The request must be at the server before the clock is moved; otherwise the time-out
        // might not have started and the steps below would measure nothing.
        waitFor([&] { return server->requestCount() > before; });
        // Brackets the limit: for 15 seconds the request is still open at 14.5 and has failed at
        // 15.
        advance(row.timeout - 0.5);
        pump();
        EXPECT_FALSE(o->done());
        advance(0.5);
        waitDone(o);
        ASSERT_EQ(o->failures, 1);
        EXPECT_EQ(o->error->code, net::kErrorTimedOut);
        // Frees the reply the sandbox still holds for this row, so it does not linger into the
        // next one.
        server->releaseHeldReplies();
    }
}

TEST_F(WrapperTest, OfflinePaths)
{
    net::Reachability::setForcedStatus(net::Reachability::Status::Unreachable);
    for (const auto& row : rows()) {
        SCOPED_TRACE(row.name);
        server->clearLog();
        svctest::NotificationLog notes;
        auto o = outcome();
        call(row.wrapper, "echo", params, true, o);
        if (row.offline == Offline::NotTested) {
            // No test: the request goes out (and reaches the loopback sandbox).
            EXPECT_TRUE(notes.names.empty());
            // The forced status changes only what the wrappers are told, not the loopback
            // connection, so an untested wrapper gets its reply.
            waitDone(o);
            EXPECT_EQ(server->requestCount(), 1u);
            continue;
        }
        // Synchronously, inside the call.
        ASSERT_EQ(o->failures, 1);
        EXPECT_EQ(o->successes, 0);
        EXPECT_EQ(o->error->domain, "未连接网络");
        EXPECT_EQ(o->error->code, 10009);
        // The order is part of the check: the network state is announced before the loading view
        // is told to hide.
        EXPECT_EQ(notes.names, (std::vector<std::string>{"NetworkIsAvailable", "hiddenLoadingView"}));
        auto hud = topHUD();
        ASSERT_NE(hud, nullptr);
        EXPECT_EQ(hud->labelText(), "亲你没联网哦");
        EXPECT_EQ(hud->mode(), kit::ProgressHUD::Mode::CustomView);
        // Path A took its own spinner down first.
        EXPECT_EQ(kit::ProgressHUD::allHUDsForView(window).size(), row.showsIndicator ? 2u : 1u);
        // The message stays for two seconds and then needs its hiding animation before the window
        // is free again.
        advance(2.0 + kit::ProgressHUD::kAnimationDuration);
        EXPECT_TRUE(kit::ProgressHUD::allHUDsForView(window).empty());
        pump();
        EXPECT_EQ(server->requestCount(), 0u);
    }

    // Unreadable state: offline without "NetworkIsAvailable".
    net::Reachability::setForcedStatus(net::Reachability::Status::FlagsUnreadable);
    svctest::NotificationLog notes;
    auto o = outcome();
    call(Wrapper::CommunityGet, "echo", params, false, o);
    EXPECT_EQ(o->failures, 1);
    // The failure is still reported inside the call; only the first of the two notifications is
    // left out.
    EXPECT_EQ(notes.names, std::vector<std::string>{"hiddenLoadingView"});
}

TEST_F(WrapperTest, EmptyServerAddress)
{
    for (const auto& row : rows()) {
        SCOPED_TRACE(row.name);
        // logged() searches the whole list, so a line from an earlier row would make this one
        // pass.
        logLines().clear();
        // The wrappers read the address of their own service, so only that setting is emptied.
        const auto key = row.service == Service::Account   ? ZTConfig::kAccountURLKey
                         : row.service == Service::Content ? ZTConfig::kContentURLKey
                                                           : ZTConfig::kCommunityURLKey;
        fnd::Settings::set(key, "");
        svctest::NotificationLog notes;
        auto o = outcome();
        call(row.wrapper, "echo", params, true, o);
        if (row.checksAddress) {
            pump();
            EXPECT_TRUE(logged("请为kBaseURL赋值"));
            // Neither callback runs in this case, so a caller that waits for one would wait
            // without end.
            EXPECT_FALSE(o->done());
            // Loading was requested, so a missing indicator shows that the address is checked
            // before anything appears on screen. Nothing would take it down later, as no reply
            // comes.
            EXPECT_EQ(topHUD(), nullptr);
            EXPECT_TRUE(notes.names.empty());
        } else {
            // Unchecked: the bare path is no address, and the transport says so.
            waitDone(o);
            EXPECT_EQ(o->failures, 1);
            EXPECT_FALSE(logged("请为kBaseURL赋值"));
        }
        // The next row may use the same service and needs its address back.
        fnd::Settings::set(key, server->baseURL(row.service));
    }
    EXPECT_EQ(server->requestCount(), 0u);
}

TEST_F(WrapperTest, LoggedAddressesHideSecrets)
{
    // The values are chosen to be searchable: "@" is escaped to %40, so the password has one form
    // in an address and another in plain text.
    Json secret{{"username", "plum"}, {"password", "p@ss-123"}, {"auth_code", "c0de"}};
    auto o = outcome();
    ZTBaseRequest::requestForGetWithParameters(&secret, "test/echo", false, false, onSuccess(o), onFailure(o));
    waitDone(o);
    auto o2 = outcome();
    // Here the secrets are already inside the address text, so they have to be masked without a
    // dictionary that names them.
    ZTBaseRequest::cmsRequestForGetWithRequestURL(
        ZTBaseClient::severExchangeForRequest("m=test&c=index&a=echo", secret), false, false, onSuccess(o2),
        onFailure(o2));
    waitDone(o2);
    EXPECT_TRUE(logged("password=***"));
    EXPECT_TRUE(logged("auth_code=***"));
    // Each captured line is searched, since one masked line does not exclude another that shows
    // the value, escaped or not.
    for (const auto& line : logLines()) {
        EXPECT_EQ(line.find("p%40ss-123"), std::string::npos) << line;
        EXPECT_EQ(line.find("p@ss-123"), std::string::npos) << line;
        EXPECT_EQ(line.find("c0de"), std::string::npos) << line;
    }
}

TEST_F(WrapperTest, CommunityUserAgentAndQueries)
{
    fnd::Settings::set(ZTConfig::kDeviceHardwareKey, "iPhone9,1");
    auto o = outcome();
    ZTBaseRequest::communityRequestForGetWithParameters(&params, "test/echo", false, false, onSuccess(o),
                                                        onFailure(o));
    waitDone(o);
    auto rec = server->lastRequest();
    ASSERT_TRUE(rec.has_value());
    // The model iPhone9,1 comes out as "Unknown iPhone", the system version uses underscores
    // (9_3_2), and the device identifier closes the text.
    EXPECT_EQ(rec->header("User-Agent"), "(Unknown iPhone; iPhone OS 9_3_2; zh-Hans-CN) PLUMGROVE/1.0.0 lite; Device/" +
                                             ZTDeviceInfo::phoneUDID() + ";");
    // The query sorted by key and escaped.
    EXPECT_EQ(rec->query, "id=12&nick=%E6%A2%85%20%E5%9B%AD");

    // A content GET carries everything in its address text.
    auto o2 = outcome();
    ZTBaseRequest::cmsRequestForGetWithRequestURL(
        ZTBaseClient::severExchangeForRequest("m=test&c=index&a=echo", params), false, false, onSuccess(o2),
        onFailure(o2));
    waitDone(o2);
    // "nick" stays ahead of "id": the text was built by severExchangeForRequest in the order
    // given, and the GET does not sort it again.
    EXPECT_EQ(server->lastRequest()->query, "m=test&c=index&a=echo&nick=%E6%A2%85%20%E5%9B%AD&id=12");
}

TEST_F(WrapperTest, UploadParts)
{
    struct Case {
        Wrapper wrapper;
        std::vector<std::string> names;
        std::vector<std::string> files;
        const char* type;
    };
    // The content service gets one repeated field name with numbered files, the community service
    // a numbered name for each image. The sender's image order decides the numbers.
    const std::vector<Case> cases = {
        {Wrapper::ContentUpload, {"upload", "upload", "upload"}, {"image0.png", "image1.png", "image2.png"},
         "image/png"},
        {Wrapper::CommunityUpload, {"image0", "image1", "image2"}, {"image0.jpg", "image1.jpg", "image2.jpg"},
         "image/jpeg"},
    };
    for (const auto& c : cases) {
        auto o = outcome();
        call(c.wrapper, "echo", params, false, o);
        waitDone(o);
        auto rec = server->lastRequest();
        ASSERT_TRUE(rec.has_value());
        std::vector<std::string> names, files;
        for (const auto& part : rec->parts) {
            // A part without a file name is a text field, one of the parameters, and is left out
            // of the lists.
            if (part.fileName.empty())
                continue;
            names.push_back(part.name);
            files.push_back(part.fileName);
            EXPECT_EQ(part.contentType, c.type);
            EXPECT_TRUE(part.content.starts_with("\x89PNG")); // PNG bytes whatever the type says
        }
        // Compared as ordered lists, so images sent in another order would fail as well.
        EXPECT_EQ(names, c.names);
        EXPECT_EQ(files, c.files);
        // Text fields come before the files.
        ASSERT_FALSE(rec->parts.empty());
        // Checks the first part only: a file in front of the fields would be noticed here.
        EXPECT_TRUE(rec->parts.front().fileName.empty());
        // Unlike the community and content POST requests, uploads send no Accept header at all.
        EXPECT_EQ(rec->header("Accept"), std::nullopt);
    }
}

} // namespace
