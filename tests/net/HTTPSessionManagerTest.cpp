/*
 * Runs net::HTTPSessionManager against local servers and checks both ends of each exchange: what
 * the server recorded and what the caller was told. The usual path is to make an outcome, hand its
 * callbacks to a request, drive the run loop until the outcome is done, then compare the outcome
 * and the logged request with exact values. Time-outs are reached by advancing the run loop's
 * clock rather than by sleeping. Asserting before the loop has run would see no result, because
 * completions are delivered from it.
 */
#include "tests/net/NetTestSupport.h"

#include "platform/net/NetworkActivityIndicator.h"
#include "tests/support/ScriptedServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

using fnd::Json;
using nettest::SandboxTest;
using sandbox::Service;

// Adds nothing to SandboxTest and serves to group the tests under their own suite name. Helpers
// used below without a declaration, such as url, outcome, waitFor, pump and advance, come from the
// support code.
class HTTPSessionManagerTest : public SandboxTest {};

TEST_F(HTTPSessionManagerTest, GetPutsSortedEscapedParametersInTheQueryWithDefaultHeaders)
{
    // The identity has to be in place before the request is made, since the expected
    // Accept-Language and User-Agent are derived from it: two languages give q=1 and q=0.9, and
    // the short version becomes plumgrove/2.0.
    net::ClientIdentity id;
    id.preferredLanguages = {"zh-Hans-CN", "en"};
    id.shortVersion = "2.0";
    net::setClientIdentity(id);

    // Covers each shape the encoder must flatten: a nested object with its keys out of order, a
    // null, an array, and text with both non-ASCII characters and a space.
    Json params = Json{{"username", "梅园 01"}, {"b", {{"y", 2}, {"x", 1}}}, {"a", nullptr}, {"tags", {"春", "秋"}}};
    auto o = outcome();
    net::HTTPSessionManager::create()->GET(url(Service::Account, "test/echo"), &params, onSuccess(o), onFailure(o));
    waitFor([o] { return o->done(); });
    ASSERT_EQ(o->successes, 1) << (o->error ? o->error->message : "");

    auto req = server->lastRequest(Service::Account, "test/echo");
    ASSERT_TRUE(req);
    EXPECT_EQ(req->method, "GET");
    // The null leaves a bare key with no equals sign, b turns into b[x] then b[y] although y was
    // given first, and each array item repeats under tags[]. The brackets are escaped too, as %5B
    // and %5D, and a space becomes %20 rather than a plus sign.
    EXPECT_EQ(req->query, "a&b%5Bx%5D=1&b%5By%5D=2&tags%5B%5D=%E6%98%A5&tags%5B%5D=%E7%A7%8B"
                          "&username=%E6%A2%85%E5%9B%AD%2001");
    EXPECT_EQ(req->queryValue("username"), "梅园 01");
    EXPECT_EQ(req->header("Accept-Language"), "zh-Hans-CN;q=1, en;q=0.9");
    EXPECT_EQ(req->header("User-Agent"), "plumgrove/2.0 (iPhone; iOS 9.3.2; Scale/2.00)");
    // Parameters of a GET travel in the query alone, so the body has to stay empty.
    EXPECT_EQ(req->body, "");
    // The account service answers JSON as text/html; it is read all the same.
    ASSERT_TRUE(o->value);
    // This service sends errno as a string, while the content service's echo further down sends it
    // as a number, so the two comparisons differ in type on purpose.
    EXPECT_EQ((*o->value)["errno"], "200");
}

TEST_F(HTTPSessionManagerTest, FormPostSendsTheEncodedBody)
{
    // The extra pair of braces makes images an array holding one object, which is why its keys
    // come out as images[][h]. With one pair fewer it would be a plain object, like b in the query
    // test, and give images[h].
    Json params = Json{{"topic_id", 1024}, {"content", "好帖!顶一下 #1"}, {"images", {{{"w", 640}, {"h", 480}}}}};
    auto o = outcome();
    net::HTTPSessionManager::create()->POST(url(Service::Community, "test/echo"), &params, onSuccess(o), onFailure(o));
    waitFor([o] { return o->done(); });
    ASSERT_EQ(o->successes, 1);

    auto req = server->lastRequest(Service::Community, "test/echo");
    ASSERT_TRUE(req);
    EXPECT_EQ(req->method, "POST");
    EXPECT_EQ(req->header("Content-Type"), "application/x-www-form-urlencoded");
    // Reserved characters are escaped as in a query: the exclamation mark to %21, the space to %20
    // and the hash to %23. Keys are sorted at both levels, so h precedes w and topic_id comes
    // last.
    EXPECT_EQ(req->body, "content=%E5%A5%BD%E5%B8%96%21%E9%A1%B6%E4%B8%80%E4%B8%8B%20%231"
                         "&images%5B%5D%5Bh%5D=480&images%5B%5D%5Bw%5D=640&topic_id=1024");
    EXPECT_EQ(req->formValue("content"), "好帖!顶一下 #1");
    // The counterpart of the GET test: form parameters must not leak into the URL as well.
    EXPECT_EQ(req->query, "");
}

TEST_F(HTTPSessionManagerTest, PostWithoutParametersHasAnEmptyFormBody)
{
    auto o = outcome();
    net::HTTPSessionManager::create()->POST(url(Service::Account, "test/ping"), nullptr, onSuccess(o), onFailure(o));
    waitFor([o] { return o->done(); });
    auto req = server->lastRequest(Service::Account, "test/ping");
    ASSERT_TRUE(req);
    // Null parameters still make a form request: the body is empty, yet the content type is
    // declared all the same.
    EXPECT_EQ(req->body, "");
    EXPECT_EQ(req->header("Content-Type"), "application/x-www-form-urlencoded");
}

TEST_F(HTTPSessionManagerTest, MultipartSendsTextFieldsFirstThenFilesWithTheirNames)
{
    Json params = Json{{"uid", 7}, {"album", "旅行"}};
    // The length is passed because the literal contains NUL bytes; without it the string would end
    // after the first 8 of its 16 bytes.
    std::string png("\x89PNG\r\n\x1a\n\0\0binary", 16);
    std::vector<net::FormFile> files;
    // Each file's content ends in its own index, so parts that were swapped or sent twice would
    // show up in the comparison.
    for (int i = 0; i < 3; ++i)
        files.push_back({"image" + std::to_string(i), "image" + std::to_string(i) + ".jpg", "image/jpeg",
                         png + std::to_string(i)});
    auto o = outcome();
    net::HTTPSessionManager::create()->POST(url(Service::Community, "test/echo"), &params, files, onSuccess(o),
                                            onFailure(o));
    waitFor([o] { return o->done(); });
    ASSERT_EQ(o->successes, 1);

    auto req = server->lastRequest(Service::Community, "test/echo");
    ASSERT_TRUE(req);
    // The boundary differs from what a test could spell out, so only the start of the header is
    // compared. Searching backwards from position 0 can match nowhere but at the start, and a
    // missing header becomes an empty string, which fails the check.
    EXPECT_EQ(req->header("Content-Type").value_or("").rfind("multipart/form-data; boundary=", 0), 0u);
    // Two text fields and three files make five parts.
    ASSERT_EQ(req->parts.size(), 5u);
    // The fields are sorted by key, as in the other encodings: album comes first although uid was
    // given first.
    EXPECT_EQ(req->parts[0].name, "album");
    EXPECT_EQ(req->parts[0].content, "旅行");
    EXPECT_EQ(req->parts[0].fileName, "");
    EXPECT_EQ(req->parts[1].name, "uid");
    EXPECT_EQ(req->parts[1].content, "7");
    for (int i = 0; i < 3; ++i) {
        // Files follow the two text fields, so file i is part 2 + i.
        const auto& part = req->parts[static_cast<std::size_t>(2 + i)];
        EXPECT_EQ(part.name, "image" + std::to_string(i));
        EXPECT_EQ(part.fileName, "image" + std::to_string(i) + ".jpg");
        EXPECT_EQ(part.contentType, "image/jpeg");
        EXPECT_EQ(part.content, png + std::to_string(i)); // bytes intact, NULs included
    }
}

TEST_F(HTTPSessionManagerTest, RawBodyGoesOutAsGivenWithItsType)
{
    const std::string body = R"({"nick":"竹溪","ids":[1,2]})";
    auto o = outcome();
    net::HTTPSessionManager::create()->POSTBody(url(Service::Content, "?m=test&c=index&a=echo"), body,
                                                "application/json; charset=utf-8", onSuccess(o), onFailure(o));
    waitFor([o] { return o->done(); });
    ASSERT_EQ(o->successes, 1);
    // The route of this service is in the query string rather than the path, so the request is
    // looked up by service alone.
    auto req = server->lastRequest(Service::Content);
    ASSERT_TRUE(req);
    EXPECT_EQ(req->body, body);
    EXPECT_EQ(req->header("Content-Type"), "application/json; charset=utf-8");
    EXPECT_EQ((*o->value)["errno"], 200);
}

TEST_F(HTTPSessionManagerTest, PerRequestHeadersReplaceDefaultsAndGzipRepliesAreInflated)
{
    auto manager = net::HTTPSessionManager::create();
    // The serializer returns a request that already has the default headers, so the calls to set
    // below must overwrite those values, not add a second copy.
    net::Request request = manager->requestSerializer().requestWithMethod("GET", url(Service::Community, "test/ping"),
                                                                          nullptr);
    request.headers.set("Accept", "application/json");
    // Asking for gzip by hand must not turn off decoding: the caller still receives parsed JSON.
    request.headers.set("Accept-Encoding", "gzip");
    request.headers.set("User-Agent", "(iPhone 5S; iPhone OS 9_3_2; zh-Hans-CN) PLUMGROVE/2.0 lite; Device/X;");
    auto o = outcome();
    auto task = manager->dataTask(request, onSuccess(o), onFailure(o));
    waitFor([o] { return o->done(); });
    ASSERT_EQ(o->successes, 1) << (o->error ? o->error->message : "");

    auto req = server->lastRequest(Service::Community, "test/ping");
    ASSERT_TRUE(req);
    EXPECT_EQ(req->header("User-Agent"), "(iPhone 5S; iPhone OS 9_3_2; zh-Hans-CN) PLUMGROVE/2.0 lite; Device/X;");
    EXPECT_EQ(req->header("Accept"), "application/json");
    EXPECT_EQ(req->header("Accept-Encoding"), "gzip");
    // The reply really came compressed, and was read.
    EXPECT_EQ(task->responseHeader("Content-Encoding"), "gzip");
    ASSERT_TRUE(o->value);
    EXPECT_EQ((*o->value)["code"], 0);
    EXPECT_EQ((*o->value)["data"]["about"]["name"], "竹溪会社区");
    EXPECT_EQ(task->statusCode(), 200);
}

// A reply read whole is undone as a download is: a list of codings, br, and
// JSON named deflate but sent plain (the body itself) are all read.
TEST_F(HTTPSessionManagerTest, EveryCodingOfAReplyIsUndoneOrTakenAsItCame)
{
    // Builds at least 100,000 characters of comma-separated numbers, beginning 0,919,838. The
    // product stays well inside int range, as the loop ends after some tens of thousands of steps.
    std::string rows;
    for (int i = 0; rows.size() < 100000; ++i)
        rows += (i ? "," : "") + std::to_string(i * 7919 % 1000);
    const std::string json = "{\"code\":0,\"rows\":[" + rows + "]}";
    // Each body must match its label. The list "gzip, gzip" is compressed twice and so has to be
    // inflated twice, while the deflate row is deliberately left uncompressed.
    const struct {
        const char* coding;
        std::string body;
    } cases[] = {
        {"deflate", json},
        {"gzip, gzip", pgtest::contentEncoded(pgtest::contentEncoded(json, "gzip"), "gzip")},
        {"br", pgtest::contentEncoded(json, "br")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.coding);
        // Content-Length counts the encoded bytes, not the JSON's. The server is local to the
        // iteration, so the request has to finish before the scope ends.
        pgtest::ScriptedServer scripted({{"HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Encoding: " +
                                          std::string(c.coding) + "\r\nContent-Length: " +
                                          std::to_string(c.body.size()) + "\r\n\r\n" + c.body}});
        auto o = outcome();
        net::HTTPSessionManager::create()->GET(scripted.url("/rows.json"), nullptr, onSuccess(o), onFailure(o));
        waitFor([o] { return o->done(); });
        ASSERT_EQ(o->successes, 1) << (o->error ? o->error->message : "");
        // There is one more element than there are commas: 0,919,838 has two commas and three
        // numbers. A reply cut short or decoded wrongly would not reach the full count.
        EXPECT_EQ((*o->value)["rows"].size(), 1u + std::count(rows.begin(), rows.end(), ','));
    }
}

TEST_F(HTTPSessionManagerTest, TimeOutOnTheRunLoopClockAbortsTheRequest)
{
    // The indicator shows only when enabled; otherwise requests are counted without it becoming
    // visible, as the last test checks.
    net::NetworkActivityIndicator::shared().setEnabled(true);
    auto manager = net::HTTPSessionManager::create();
    // Set on the manager's serializer before the GET, because that is where the request takes its
    // time-out from.
    manager->requestSerializer().timeoutInterval = 15;
    auto o = outcome();
    auto task = manager->GET(url(Service::Community, "test/slow"), nullptr, onSuccess(o), onFailure(o));
    // The clock is moved only once the server has the request, so the time-out falls while waiting
    // for the answer, not while connecting.
    waitFor([&] { return server->requestCount() == 1; });
    EXPECT_TRUE(net::NetworkActivityIndicator::shared().isVisible());

    // The two steps add up to 15 seconds: nothing may happen at 14.9, and the failure must be
    // there at 15.
    advance(14.9);
    EXPECT_FALSE(o->done());
    advance(0.1);
    ASSERT_EQ(o->failures, 1);
    EXPECT_EQ(o->successes, 0);
    EXPECT_EQ(o->error->domain, net::kURLErrorDomain);
    EXPECT_EQ(o->error->code, net::kErrorTimedOut);
    EXPECT_EQ(o->error->message, "请求超时。");
    // Timing out must also end the task's bookkeeping, or the running count and the indicator
    // would stay up.
    EXPECT_EQ(net::runningTaskCount(), 0u);
    EXPECT_FALSE(net::NetworkActivityIndicator::shared().isVisible());

    // The late answer changes nothing.
    server->releaseHeldReplies();
    pump();
    // Exactly one callback over the whole life of the request; a late success would make the sum
    // 2.
    EXPECT_EQ(o->successes + o->failures, 1);
}

TEST_F(HTTPSessionManagerTest, DefaultTimeOutIsSixtySeconds)
{
    auto o = outcome();
    net::HTTPSessionManager::create()->GET(url(Service::Account, "test/slow"), nullptr, onSuccess(o), onFailure(o));
    waitFor([&] { return server->requestCount() == 1; });
    // No interval is set here, so the steps of 59.5 and 0.5 seconds close in on the default from
    // just below.
    advance(59.5);
    EXPECT_FALSE(o->done());
    advance(0.5);
    ASSERT_TRUE(o->error);
    EXPECT_EQ(o->error->code, net::kErrorTimedOut);
}

TEST_F(HTTPSessionManagerTest, RefusedConnectionIsATransportError)
{
    // A port that was free a moment ago and has nothing listening now.
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    // Zero initialisation leaves the port at 0, which asks the kernel to pick a free one.
    // getsockname then reads back which port that was, and closing the socket leaves it without a
    // listener.
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
    socklen_t len = sizeof addr;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
    ::close(fd);

    auto o = outcome();
    net::HTTPSessionManager::create()->GET("http://127.0.0.1:" + std::to_string(ntohs(addr.sin_port)) + "/x", nullptr,
                                           onSuccess(o), onFailure(o));
    waitFor([o] { return o->done(); });
    ASSERT_TRUE(o->error);
    EXPECT_EQ(o->error->domain, net::kURLErrorDomain);
    EXPECT_EQ(o->error->code, net::kErrorCannotConnect);
    EXPECT_EQ(o->error->message, "未能连接到服务器。");
}

// One row of the acceptance table. hasValue is read only for a success, and domain, code and
// description only for a failure, so the successful rows leave those at blank or default values.
struct ReplyCase {
    const char* name;
    Service service;
    std::string path;
    bool succeeds;
    bool hasValue;
    std::string_view domain;
    long code;
    std::string_view description = "数据格式不正确。"; // of a failure, as the phone shows it
};

TEST_F(HTTPSessionManagerTest, ReplyAcceptanceRules)
{
    // The rows show which check decides. A bad status fails even with a JSON body, and text/plain
    // is refused even though it holds JSON. HTML passes the type check and fails in the parser. A
    // bare number is refused as invalid JSON, and so is nesting 100,000 deep, closed or not. An
    // empty body or a single space counts as success without a value.
    const ReplyCase cases[] = {
        {"JSON as text/html", Service::Account, "test/ping", true, true, "", 0},
        {"truncated JSON of an acceptable type", Service::Account, "test/malformed", false, false,
         net::kJSONErrorDomain, net::kErrorInvalidJSON},
        {"an HTML page", Service::Community, "test/malformed?kind=html", false, false, net::kJSONErrorDomain,
         net::kErrorInvalidJSON},
        {"nesting left open 100,000 deep", Service::Account, "test/malformed?kind=deep", false, false,
         net::kJSONErrorDomain, net::kErrorInvalidJSON},
        {"nesting 100,000 deep", Service::Account, "test/malformed?kind=nested", false, false,
         net::kJSONErrorDomain, net::kErrorInvalidJSON},
        {"a bare number", Service::Community, "test/malformed?kind=scalar", false, false, net::kJSONErrorDomain,
         net::kErrorInvalidJSON},
        {"JSON as text/plain", Service::Community, "test/malformed?kind=plain", false, false,
         net::kResponseErrorDomain, net::kErrorCannotDecodeContent},
        {"empty body", Service::Account, "test/malformed?kind=empty", true, false, "", 0},
        {"single space", Service::Account, "test/malformed?kind=space", true, false, "", 0},
        {"status 500 with a JSON body", Service::Account, "test/status?code=500", false, false,
         net::kResponseErrorDomain, net::kErrorBadServerResponse, "请求失败：内部服务器错误 (500)"},
        {"status 404", Service::Community, "test/status?code=404", false, false, net::kResponseErrorDomain,
         net::kErrorBadServerResponse, "请求失败：未找到 (404)"},
        {"status 201", Service::Community, "test/status?code=201", true, true, "", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto o = outcome();
        net::HTTPSessionManager::create()->GET(url(c.service, c.path), nullptr, onSuccess(o), onFailure(o));
        waitFor([o] { return o->done(); });
        // Checked for both outcomes, so a reply that called back twice would fail here.
        EXPECT_EQ(o->successes + o->failures, 1);
        if (c.succeeds) {
            EXPECT_EQ(o->successes, 1) << (o->error ? o->error->message : "");
            EXPECT_EQ(o->value != nullptr, c.hasValue);
        } else {
            ASSERT_TRUE(o->error);
            EXPECT_EQ(o->error->domain, c.domain);
            EXPECT_EQ(o->error->code, c.code);
            EXPECT_EQ(o->error->message, c.description);
        }
    }
}

TEST_F(HTTPSessionManagerTest, RepliesPastTheSizeCapFailAsUndecodable)
{
    // Each body is a valid JSON object, so only the cap can refuse it.
    const std::string cap = std::to_string(net::kMaxReplyBytes);
    // One byte over is the smallest size that must be refused; paired with the cap itself it pins
    // the limit as inclusive.
    const std::string past = std::to_string(net::kMaxReplyBytes + 1);
    // The gzip rows apply the cap to the inflated size, and the other two to a body of that size
    // as sent.
    const struct {
        const char* name;
        std::string query;
        bool succeeds;
    } cases[] = {
        {"gzip inflating to the cap", "kind=bomb&bytes=" + cap, true},
        {"gzip inflating one byte past it", "kind=bomb&bytes=" + past, false},
        {"a body of the cap", "kind=huge&bytes=" + cap, true},
        {"a body one byte past it", "kind=huge&bytes=" + past, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto o = outcome();
        net::HTTPSessionManager::create()->GET(url(Service::Community, "test/malformed?" + c.query), nullptr,
                                               onSuccess(o), onFailure(o));
        waitFor([o] { return o->done(); });
        if (c.succeeds) {
            EXPECT_EQ(o->successes, 1) << (o->error ? o->error->message : "");
            continue;
        }
        ASSERT_TRUE(o->error);
        EXPECT_EQ(o->error->domain, net::kResponseErrorDomain);
        EXPECT_EQ(o->error->code, net::kErrorCannotDecodeContent);
        EXPECT_EQ(o->error->message, "资源超过了最大大小。");
    }
    // Replies that were refused for their size must not leave a task behind.
    EXPECT_EQ(net::runningTaskCount(), 0u);
}

TEST_F(HTTPSessionManagerTest, ARequestThatMayHaveArrivedIsNeverSentAgain)
{
    // The server reads each request whole, acts on it and closes without an
    // answer, on a kept-alive connection a read left open just before.
    using sandbox::Fault;
    // retryable has three states. Unset leaves the choice to the method, so a POST arrives once
    // and a GET twice; true or false overrides that either way. arrivals is how often the server
    // must have seen the request.
    const struct {
        const char* name;
        std::string method;
        std::optional<bool> retryable;
        Fault fault;
        std::size_t arrivals;
    } cases[] = {
        {"a form POST, closed", "POST", std::nullopt, Fault::Close, 1},
        {"a form POST, reset", "POST", std::nullopt, Fault::Reset, 1},
        {"a POST said to be retryable stays so", "POST", true, Fault::Close, 2},
        {"a GET that changes something", "GET", false, Fault::Close, 1},
        {"a read is sent again on a new connection", "GET", std::nullopt, Fault::Close, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // This ping is the read that leaves a connection open for the faulted request to reuse.
        ASSERT_EQ(run(net::Request{.url = url(Service::Community, "test/ping")})->successes, 1);
        // Empties the log so that echo requests from earlier rows do not count towards this row's
        // arrivals.
        server->clearLog();
        // The fault is spent on the first arrival, so a request sent again gets a proper answer
        // and the rows with two arrivals can succeed.
        server->injectFault(Service::Community, c.method, "test/echo", c.fault, 1);
        net::Request request;
        request.method = c.method;
        request.url = url(Service::Community, "test/echo");
        request.retryable = c.retryable;
        if (c.method == "POST")
            request.setBody("content=%E4%B8%80", "application/x-www-form-urlencoded");
        auto o = run(request);
        EXPECT_EQ(server->requests(Service::Community, "test/echo").size(), c.arrivals);
        if (c.arrivals == 2) {
            EXPECT_EQ(o->successes, 1) << (o->error ? o->error->message : "");
            continue;
        }
        // A request that is not repeated must end in an error that tells the caller the connection
        // was lost.
        ASSERT_TRUE(o->error);
        EXPECT_EQ(o->error->domain, net::kURLErrorDomain);
        EXPECT_EQ(o->error->code, net::kErrorConnectionLost);
    }
}

TEST_F(HTTPSessionManagerTest, AFaultOfTheServerReachesTheCallerAsAFailure)
{
    using sandbox::Fault;
    // Each with the description the phone shows for it.
    const struct {
        // The error domain follows how far the reply got: no answer at all is a URL error, a wrong
        // status or content type a response error, and a body that does not parse a JSON error.
        Fault fault;
        std::string_view domain;
        long code;
        std::string_view description;
    } cases[] = {
        {Fault::Close, net::kURLErrorDomain, net::kErrorConnectionLost, "网络连接已中断。"},
        {Fault::Reset, net::kURLErrorDomain, net::kErrorConnectionLost, "网络连接已中断。"},
        {Fault::CloseUnhandled, net::kURLErrorDomain, net::kErrorConnectionLost, "网络连接已中断。"},
        {Fault::ServerError, net::kResponseErrorDomain, net::kErrorBadServerResponse, "请求失败：内部服务器错误 (500)"},
        {Fault::Garbage, net::kJSONErrorDomain, net::kErrorInvalidJSON, "数据格式不正确。"},
        {Fault::Truncated, net::kJSONErrorDomain, net::kErrorInvalidJSON, "数据格式不正确。"},
        {Fault::WrongType, net::kResponseErrorDomain, net::kErrorCannotDecodeContent, "数据格式不正确。"},
        {Fault::Stall, net::kURLErrorDomain, net::kErrorTimedOut, "请求超时。"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(sandbox::faultName(c.fault)));
        server->clearLog();
        server->injectFault(Service::Community, "POST", "test/echo", c.fault);
        auto o = outcome();
        Json params = Json{{"content", "好"}};
        net::HTTPSessionManager::create()->POST(url(Service::Community, "test/echo"), &params, onSuccess(o),
                                                onFailure(o));
        // A stalled server never answers by itself, so the request ends only when the clock passes
        // the default 60 seconds. Waiting for arrival first makes sure the request reached the
        // server.
        if (c.fault == Fault::Stall) {
            waitFor([&] { return server->requestCount() == 1; });
            advance(60);
        }
        waitFor([o] { return o->done(); });
        // Lets go of the reply held for the stalled case, so that it does not linger into later
        // work.
        server->releaseHeldReplies();
        EXPECT_EQ(o->successes, 0);
        ASSERT_TRUE(o->error);
        EXPECT_EQ(o->error->domain, c.domain);
        EXPECT_EQ(o->error->code, c.code);
        EXPECT_EQ(o->error->message, c.description);
        // Whatever the fault, the POST may reach the server only once.
        EXPECT_EQ(server->requests(Service::Community, "test/echo").size(), 1u);
    }
}

TEST_F(HTTPSessionManagerTest, StatusErrorNamesTheStatus)
{
    auto o = outcome();
    net::HTTPSessionManager::create()->GET(url(Service::Community, "test/status?code=500"), nullptr, onSuccess(o),
                                           onFailure(o));
    waitFor([o] { return o->done(); });
    ASSERT_TRUE(o->error);
    EXPECT_NE(o->error->message.find("(500)"), std::string::npos) << o->error->message;
}

TEST_F(HTTPSessionManagerTest, AcceptableContentTypesAreSetPerManager)
{
    auto manager = net::HTTPSessionManager::create();
    // The new set replaces the defaults instead of adding to them, which the second request
    // proves: the same ping that other tests read without trouble is now refused for its type.
    manager->setAcceptableContentTypes({"text/plain"});
    auto o = outcome();
    manager->GET(url(Service::Community, "test/malformed?kind=plain"), nullptr, onSuccess(o), onFailure(o));
    waitFor([o] { return o->done(); });
    EXPECT_EQ(o->successes, 1);

    auto other = outcome();
    manager->GET(url(Service::Community, "test/ping"), nullptr, onSuccess(other), onFailure(other));
    waitFor([other] { return other->done(); });
    ASSERT_TRUE(other->error);
    EXPECT_EQ(other->error->code, net::kErrorCannotDecodeContent);
}

TEST_F(HTTPSessionManagerTest, CompletionsComeFromTheRunLoopNeverInsideTheCall)
{
    auto o = outcome();
    net::HTTPSessionManager::create()->GET("not a url", nullptr, onSuccess(o), onFailure(o));
    // The URL is bad from the start, yet the failure must wait for the run loop. Callers can
    // therefore finish their own setup after GET returns, before any callback runs.
    EXPECT_FALSE(o->done());
    pump();
    ASSERT_TRUE(o->error);
    EXPECT_EQ(o->error->code, net::kErrorBadURL);

    // Well formed but with a scheme the client does not speak, so it gets a different code from
    // the unparsable string above.
    auto ftp = outcome();
    net::HTTPSessionManager::create()->GET("ftp://127.0.0.1/file", nullptr, onSuccess(ftp), onFailure(ftp));
    pump();
    ASSERT_TRUE(ftp->error);
    EXPECT_EQ(ftp->error->code, net::kErrorUnsupportedURL);
}

TEST_F(HTTPSessionManagerTest, ReplyOfAGoneOwnerIsDropped)
{
    auto owner = std::make_shared<int>(1);
    auto manager = net::HTTPSessionManager::create();
    manager->setOwner(owner);
    auto o = outcome();
    auto task = manager->GET(url(Service::Community, "test/ping"), nullptr, onSuccess(o), onFailure(o));
    manager.reset(); // the running task keeps its manager
    // Drops the last reference held here before the loop has run, so the owner is gone by the time
    // the reply could be delivered.
    owner.reset();
    // The outcome will never be done, so the wait watches the task's state instead. The pump after
    // it gives a wrongly queued callback its chance to run.
    waitFor([&] { return task->state() != net::DataTask::State::Running; });
    pump();
    EXPECT_FALSE(o->done());
    // Shows that the request did go out, so the silence comes from dropping the reply and not from
    // failing to send.
    EXPECT_EQ(server->requestCount(), 1u);
}

TEST_F(HTTPSessionManagerTest, ManagerWithoutReferencesStillCompletes)
{
    auto o = outcome();
    {
        // Neither the manager nor the task is kept in a variable, so the request has to hold what
        // it needs until it completes. No owner was set, so the reply is delivered.
        net::HTTPSessionManager::create()->GET(url(Service::Account, "test/ping"), nullptr, onSuccess(o),
                                               onFailure(o));
    }
    waitFor([o] { return o->done(); });
    EXPECT_EQ(o->successes, 1);
}

TEST_F(HTTPSessionManagerTest, CancelAndInvalidate)
{
    auto manager = net::HTTPSessionManager::create();
    auto cancelled = outcome();
    auto task = manager->GET(url(Service::Community, "test/slow"), nullptr, onSuccess(cancelled),
                             onFailure(cancelled));
    // Cancelling changes the state at once, but the caller hears of it from the run loop, as a
    // failure with its own code.
    task->cancel();
    EXPECT_EQ(task->state(), net::DataTask::State::Cancelled);
    pump();
    ASSERT_TRUE(cancelled->error);
    EXPECT_EQ(cancelled->error->code, net::kErrorCancelled);

    auto dropped = outcome();
    manager->GET(url(Service::Community, "test/slow"), nullptr, onSuccess(dropped), onFailure(dropped));
    // Unlike cancel on a task, this ends the request without calling back. The task must leave the
    // running count immediately, before the loop turns.
    manager->invalidateAndCancel();
    EXPECT_EQ(net::runningTaskCount(), 0u);
    // Goes well past the default 60 seconds, so a time-out timer left behind would fire and be
    // noticed.
    advance(120);
    EXPECT_FALSE(dropped->done());
}

TEST_F(HTTPSessionManagerTest, ActivityCountFollowsRunningRequests)
{
    auto& indicator = net::NetworkActivityIndicator::shared();
    auto a = outcome();
    auto b = outcome();
    net::HTTPSessionManager::create()->GET(url(Service::Account, "test/ping"), nullptr, onSuccess(a), onFailure(a));
    net::HTTPSessionManager::create()->GET(url(Service::Content, "?m=test&c=index&a=ping"), nullptr, onSuccess(b),
                                           onFailure(b));
    // Both requests count as soon as GET returns, before the loop has run. The indicator is
    // shared, so this test depends on it starting at zero and disabled.
    EXPECT_EQ(indicator.activityCount(), 2);
    EXPECT_FALSE(indicator.isVisible()); // counted, but not switched on
    waitFor([&] { return a->done() && b->done(); });
    // By the time both callbacks have run, the count must already be back to zero.
    EXPECT_EQ(indicator.activityCount(), 0);
    EXPECT_EQ(a->successes + b->successes, 2);
}

} // namespace
