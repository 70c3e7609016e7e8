// The sandbox as a peer: what it records, how it routes, the envelopes it
// speaks and the encrypted account bodies it reads. A plain blocking HTTP
// client stands in for the application here.

#include "sandbox/Sandbox.h"

#include <curl/curl.h>
#include <httplib.h>
#include <openssl/evp.h>
#include <openssl/rsa.h>
#include <openssl/x509.h>

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <random>
#include <thread>
#include <vector>

namespace {

using sandbox::Json;
using sandbox::Service;

class SandboxTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(server.start()); }
    void TearDown() override { server.stop(); }

    httplib::Client client() const { return httplib::Client("127.0.0.1", server.port()); }

    // A photo of 60 kB of varied bytes, served as the community's "images/big.jpg".
    std::string servePhoto()
    {
        std::string photo(60'000, '\0');
        for (std::size_t i = 0; i < photo.size(); ++i)
            photo[i] = static_cast<char>(i * 7919 % 251);
        server.route(Service::Community, "GET", "images/big.jpg",
                     [photo](const sandbox::RecordedRequest&, sandbox::Sandbox&) {
                         return sandbox::Reply::text(photo, "image/jpeg");
                     });
        return photo;
    }

    sandbox::Sandbox server;
};

// ---- The client side of the body encryption, written independently ----

std::string base64(const std::string& bytes)
{
    std::string out(4 * ((bytes.size() + 2) / 3) + 1, '\0');
    int n = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                            reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<int>(bytes.size()));
    out.resize(static_cast<std::size_t>(n));
    return out;
}

std::string unbase64(const std::string& text)
{
    std::string out(text.size(), '\0');
    int n = EVP_DecodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                            reinterpret_cast<const unsigned char*>(text.data()), static_cast<int>(text.size()));
    out.resize(static_cast<std::size_t>(n));
    // The decoder counts padding as zero bytes.
    for (auto it = text.rbegin(); it != text.rend() && *it == '='; ++it)
        out.pop_back();
    return out;
}

// UTF-16 length of one UTF-8 sequence starting with `lead`.
std::size_t unitsOf(unsigned char lead) { return lead >= 0xF0 ? 2 : 1; }
std::size_t bytesOf(unsigned char lead) { return lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4; }

// Pieces of at most 88 UTF-16 units, never splitting a character.
std::vector<std::string> cut88(const std::string& text)
{
    std::vector<std::string> pieces;
    std::string piece;
    std::size_t units = 0;
    for (std::size_t i = 0; i < text.size();) {
        auto lead = static_cast<unsigned char>(text[i]);
        std::size_t n = bytesOf(lead), u = unitsOf(lead);
        if (units + u > 88) {
            pieces.push_back(piece);
            piece.clear();
            units = 0;
        }
        piece += text.substr(i, n);
        units += u;
        i += n;
    }
    if (!piece.empty())
        pieces.push_back(piece);
    return pieces;
}

// Each piece's UTF-8 bytes in PKCS#1 v1.5 blocks of (key size - 11), base64,
// pieces joined by "|".
std::string encryptBody(const std::string& json, const std::string& publicKeyBase64)
{
    std::string der = unbase64(publicKeyBase64);
    const auto* p = reinterpret_cast<const unsigned char*>(der.data());
    EVP_PKEY* key = d2i_PUBKEY(nullptr, &p, static_cast<long>(der.size()));
    EXPECT_NE(key, nullptr);
    if (!key)
        return {};
    const auto block = static_cast<std::size_t>(EVP_PKEY_get_size(key));
    std::string body;
    for (const auto& piece : cut88(json)) {
        std::string cipher;
        for (std::size_t off = 0; off < piece.size(); off += block - 11) {
            EVP_PKEY_CTX* ctx = EVP_PKEY_CTX_new(key, nullptr);
            EVP_PKEY_encrypt_init(ctx);
            EVP_PKEY_CTX_set_rsa_padding(ctx, RSA_PKCS1_PADDING);
            std::string out(block, '\0');
            std::size_t outLen = out.size();
            std::size_t n = std::min(block - 11, piece.size() - off);
            EXPECT_EQ(EVP_PKEY_encrypt(ctx, reinterpret_cast<unsigned char*>(out.data()), &outLen,
                                       reinterpret_cast<const unsigned char*>(piece.data() + off), n),
                      1);
            EVP_PKEY_CTX_free(ctx);
            cipher.append(out.data(), outLen);
        }
        if (!body.empty())
            body += '|';
        body += base64(cipher);
    }
    EVP_PKEY_free(key);
    return body;
}

TEST_F(SandboxTest, DecryptsAccountBodiesOfRsaPieces)
{
    // Long enough for several pieces, with Chinese (three bytes a unit, so a
    // piece fills more than one block) and an emoji on a piece boundary.
    Json params = Json::object();
    params["client_id"] = "7e1f9b04d58a2c63";
    params["from"] = "ios";
    params["pack_key"] = "zt";
    params["nickname"] = std::string(80, 'x') + "😀梅园集竹溪会";
    params["intro"] = "喜欢在周末去郊外的竹林里散步，偶尔写写诗，也爱收集各地的老茶具。欢迎同好交流！";
    params["age"] = 31;
    const std::string text = params.dump(2);
    const std::string body = encryptBody(text, server.publicKeyBase64());
    ASSERT_FALSE(body.empty());
    ASSERT_NE(body.find('|'), std::string::npos);

    auto cli = client();
    auto res = cli.Post("/account/test/echo", body, "application/x-www-form-urlencoded");
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 200);

    auto req = server.lastRequest(Service::Account, "test/echo");
    ASSERT_TRUE(req);
    EXPECT_EQ(req->body, body);
    ASSERT_TRUE(req->decrypted);
    EXPECT_EQ(*req->decrypted, params);
    EXPECT_EQ(req->param("nickname"), params["nickname"]);
    EXPECT_EQ(req->param("age"), "31");
    EXPECT_TRUE(req->formItems.empty()); // not mistaken for a form
    EXPECT_EQ(server.decryptBody(body), text);
}

TEST_F(SandboxTest, SinglePieceAndDamagedBodies)
{
    Json small = Json{{"a", 1}};
    const std::string one = encryptBody(small.dump(), server.publicKeyBase64());
    EXPECT_EQ(one.find('|'), std::string::npos);
    EXPECT_EQ(server.decryptBody(one), small.dump());

    // The sandbox's own helper encrypts the same way.
    EXPECT_EQ(server.decryptBody(server.encryptPiece("梅园")), "梅园");

    std::string flipped = one;
    flipped[10] = flipped[10] == 'A' ? 'B' : 'A';
    const std::string damaged[] = {flipped, one + "|", one.substr(0, one.size() - 4), "a=1&b=2", "", "|"};
    for (const auto& body : damaged)
        EXPECT_FALSE(server.decryptBody(body)) << body;

    // A plain form POST to the account service is read as a form.
    auto cli = client();
    ASSERT_TRUE(cli.Post("/account/test/echo", "user=%E6%A2%85&code", "application/x-www-form-urlencoded"));
    auto req = server.lastRequest();
    ASSERT_TRUE(req);
    EXPECT_FALSE(req->decrypted);
    EXPECT_EQ(req->formValue("user"), "梅");
    EXPECT_EQ(req->formValue("code"), "");
}

TEST_F(SandboxTest, EnvelopesOfTheThreeServices)
{
    EXPECT_EQ(sandbox::accountEnvelope("200", "成功", Json{{"uid", 9}}).dump(),
              R"({"errno":"200","errinfo":"成功","data":{"uid":9}})");
    EXPECT_EQ(sandbox::accountEnvelope("311", "用户已存在").dump(), R"({"errno":"311","errinfo":"用户已存在","data":null})");
    EXPECT_EQ(sandbox::contentEnvelope(Json::array({1, 2})).dump(), R"({"errno":200,"data":[1,2]})");
    EXPECT_EQ(sandbox::communityEnvelope(0, "", 42, Json{{"topics", Json::array()}, {"skip", 20}}).dump(),
              R"({"code":0,"message":"","total":42,"topics":[],"skip":20})");

    auto cli = client();
    auto account = cli.Get("/account/test/ping");
    ASSERT_TRUE(account);
    EXPECT_EQ(account->get_header_value("Content-Type"), "text/html; charset=UTF-8");
    EXPECT_EQ(Json::parse(account->body)["errno"], "200");
    auto content = cli.Get("/content/index.php?a=ping&c=index&m=test");
    ASSERT_TRUE(content);
    EXPECT_EQ(Json::parse(content->body)["errno"], 200);
    auto community = cli.Get("/community/test/ping");
    ASSERT_TRUE(community);
    auto reply = Json::parse(community->body);
    EXPECT_EQ(reply["code"], 0);
    EXPECT_EQ(reply["data"]["about"]["name"], "竹溪会社区");
}

TEST_F(SandboxTest, RoutesByServiceMethodAndPath)
{
    int calls = 0;
    server.route(Service::Community, "GET", "topic/info", [&](const sandbox::RecordedRequest& req, sandbox::Sandbox&) {
        ++calls;
        return sandbox::Reply::json(sandbox::communityEnvelope(0, "", 1, Json{{"id", req.param("id").value_or("")}}));
    });
    server.route(Service::Content, "GET", "index.php?m=article&c=index&a=init",
                 [](const sandbox::RecordedRequest&, sandbox::Sandbox&) {
                     return sandbox::Reply::jsonAsHTML(sandbox::contentEnvelope("article"));
                 });
    server.route(Service::Content, "GET", "index.php", [](const sandbox::RecordedRequest&, sandbox::Sandbox&) {
        return sandbox::Reply::jsonAsHTML(sandbox::contentEnvelope("script"));
    });

    auto cli = client();
    auto hit = cli.Get("/community/topic/info?id=77");
    ASSERT_TRUE(hit);
    EXPECT_EQ(Json::parse(hit->body)["id"], "77");
    // Same path, other method or other service: no route.
    EXPECT_EQ(cli.Post("/community/topic/info", "", "application/x-www-form-urlencoded")->status, 404);
    auto other = cli.Get("/account/topic/info");
    EXPECT_EQ(other->status, 404);
    EXPECT_EQ(Json::parse(other->body)["errno"], "404");
    EXPECT_EQ(calls, 1);

    // Module, controller and action in any order, among other pairs.
    EXPECT_EQ(Json::parse(cli.Get("/content/index.php?a=init&id=3&m=article&c=index")->body)["data"], "article");
    EXPECT_EQ(Json::parse(cli.Get("/content/index.php?m=game&c=index&a=info")->body)["data"], "script");

    // A later route for the same key replaces the first.
    server.route(Service::Community, "GET", "/topic/info", [](const sandbox::RecordedRequest&, sandbox::Sandbox&) {
        return sandbox::Reply::json(sandbox::communityEnvelope(1, "帖子不存在", 0));
    });
    EXPECT_EQ(Json::parse(cli.Get("/community/topic/info?id=77")->body)["code"], 1);
    EXPECT_EQ(cli.Get("/elsewhere/x")->status, 404);
}

TEST_F(SandboxTest, WebPagesNameWhatTheyShowOnBothSites)
{
    auto cli = client();
    struct Case {
        std::string target;
        int status;
        std::vector<std::string> shown;
    };
    const std::vector<Case> cases{
        {"/web/good/g1001", 200, {"竹溪定制 快充数据线 1.2米", "g1001"}},
        {"/web-test/good/g1001", 200, {"竹溪定制 快充数据线 1.2米", "测试站"}},
        {"/web/topic/5001", 200, {"今年的明前龙井到了", "5001"}},
        {"/web-test/topic/5001", 200, {"今年的明前龙井到了", "测试站"}},
        {"/web/mall/secbuy_book.html", 200, {"秒杀秘籍", "下期预告"}},
        {"/web-test/mall/secbuy_book.html", 200, {"秒杀秘籍", "测试站"}},
        {"/web/register?invite_code=%3Cb%3E", 200, {"注册", "invite_code：&lt;b&gt;"}},
        {"/web/good/nothing", 404, {"商品不存在"}},
        {"/web/topic/0", 404, {"话题不存在"}},
        {"/web/elsewhere", 404, {"页面不存在"}},
    };
    for (const auto& c : cases) {
        auto page = cli.Get(c.target);
        ASSERT_TRUE(page) << c.target;
        EXPECT_EQ(page->status, c.status) << c.target;
        EXPECT_NE(page->get_header_value("Content-Type").find("text/html"), std::string::npos) << c.target;
        for (const auto& text : c.shown)
            EXPECT_NE(page->body.find(text), std::string::npos) << c.target << " lacks " << text;
    }
    EXPECT_EQ(server.requests(Service::WebTest, "topic/5001").size(), 1u);
    // The community's test twin answers as the community does.
    auto twin = cli.Get("/community-test/test/ping");
    ASSERT_TRUE(twin);
    EXPECT_EQ(twin->status, 200);
}

TEST_F(SandboxTest, RecordsEveryRequestWithPartsInOrder)
{
    auto cli = client();
    httplib::MultipartFormDataItems items = {
        {"uid", "7", "", ""},
        {"upload", std::string("\x89PNG\0\1", 6), "image0.png", "image/png"},
        {"upload", "second", "image1.png", "image/png"},
        {"album", "旅行", "", ""},
    };
    ASSERT_TRUE(cli.Post("/content/index.php?m=member&c=index&a=upload", items));
    httplib::Headers headers = {{"X-Trace", "t-1"}};
    ASSERT_TRUE(cli.Get("/community/test/ping?b=2&a=%E6%A2%85%201", headers));

    auto log = server.requests();
    ASSERT_EQ(log.size(), 2u);
    const auto& upload = log[0];
    EXPECT_EQ(upload.service, Service::Content);
    EXPECT_EQ(upload.method, "POST");
    EXPECT_EQ(upload.path, "index.php");
    EXPECT_EQ(upload.query, "m=member&c=index&a=upload");
    ASSERT_EQ(upload.parts.size(), 4u);
    EXPECT_EQ(upload.parts[0].name, "uid");
    EXPECT_EQ(upload.parts[1].fileName, "image0.png");
    EXPECT_EQ(upload.parts[1].content, std::string("\x89PNG\0\1", 6));
    EXPECT_EQ(upload.parts[2].fileName, "image1.png");
    EXPECT_EQ(upload.parts[3].name, "album");
    EXPECT_EQ(upload.param("album"), "旅行");

    const auto& ping = log[1];
    EXPECT_EQ(ping.target, "/community/test/ping?b=2&a=%E6%A2%85%201");
    EXPECT_EQ(ping.query, "b=2&a=%E6%A2%85%201");
    EXPECT_EQ(ping.queryValue("a"), "梅 1");
    EXPECT_EQ(ping.header("x-trace"), "t-1");
    EXPECT_FALSE(ping.header("REMOTE_ADDR"));
    ASSERT_EQ(ping.queryItems.size(), 2u);
    EXPECT_EQ(ping.queryItems[0].first, "b");

    EXPECT_EQ(server.requests(Service::Community).size(), 1u);
    EXPECT_EQ(server.requests(Service::Content, "index.php").size(), 1u);
    server.clearLog();
    EXPECT_EQ(server.requestCount(), 0u);
}

TEST_F(SandboxTest, RepeatedKeysBecomeLists)
{
    auto cli = client();
    ASSERT_TRUE(cli.Post("/community/test/echo?ids%5B%5D=1", "ids%5B%5D=2&ids%5B%5D=3&one=x",
                         "application/x-www-form-urlencoded"));
    auto req = server.lastRequest();
    ASSERT_TRUE(req);
    EXPECT_EQ(req->params["ids[]"], Json::array({"1", "2", "3"}));
    EXPECT_EQ(req->params["one"], "x");
}

TEST_F(SandboxTest, HeldRepliesWaitForRelease)
{
    auto cli = client();
    std::thread release([this] {
        // Let go once the request has been recorded (and is being held).
        while (server.requestCount() == 0)
            std::this_thread::yield();
        server.releaseHeldReplies();
    });
    auto res = cli.Get("/account/test/slow");
    release.join();
    ASSERT_TRUE(res);
    EXPECT_EQ(Json::parse(res->body)["data"]["late"], true);
}

// Each connection's requests are read on a thread of the server's own; the
// first requests of several connections arriving at once are read side by
// side (under the thread sanitizer, nothing the server does by itself then
// shows as a race).
TEST_F(SandboxTest, FirstRequestsOnSeveralConnectionsAtOnceAreAllAnswered)
{
    constexpr int kConnections = 6;
    std::atomic<bool> go{false};
    std::atomic<int> answered{0};
    std::vector<std::thread> clients;
    for (int i = 0; i < kConnections; ++i)
        clients.emplace_back([&] {
            auto cli = client();
            while (!go.load())
                std::this_thread::yield();
            if (auto res = cli.Get("/community/test/ping"); res && res->status == 200)
                ++answered;
        });
    go = true;
    for (auto& t : clients)
        t.join();
    EXPECT_EQ(answered, kConnections);
    EXPECT_EQ(server.requestCount(), static_cast<std::size_t>(kConnections));
}

TEST_F(SandboxTest, StateIsSharedBetweenHandlersAndTests)
{
    server.route(Service::Community, "POST", "mall/cart_add", [](const sandbox::RecordedRequest& req, sandbox::Sandbox& sb) {
        sb.state()["cart"].push_back(req.param("goods_id").value_or(""));
        return sandbox::Reply::json(sandbox::communityEnvelope(0, "", sb.state()["cart"].size()));
    });
    auto cli = client();
    cli.Post("/community/mall/cart_add", "goods_id=5", "application/x-www-form-urlencoded");
    cli.Post("/community/mall/cart_add", "goods_id=8", "application/x-www-form-urlencoded");
    Json cart;
    server.withState([&](Json& state) { cart = state["cart"]; });
    EXPECT_EQ(cart, Json::array({"5", "8"}));
}

TEST_F(SandboxTest, AFaultOnARouteActsAsNamedForAsManyRequestsAsAsked)
{
    std::atomic<int> acted = 0;
    server.route(Service::Community, "POST", "post/reply", [&](const sandbox::RecordedRequest&, sandbox::Sandbox&) {
        ++acted;
        return sandbox::Reply::json(sandbox::communityEnvelope(0, "", 0, Json{{"post", {{"id", "p1"}}}}));
    });
    using sandbox::Fault;
    const struct {
        Fault fault;
        bool acts;
        bool answered;
        int status;
        bool json;
        const char* contentType;
    } cases[] = {
        {Fault::Close, true, false, 0, false, ""},
        {Fault::Reset, true, false, 0, false, ""},
        {Fault::CloseUnhandled, false, false, 0, false, ""},
        {Fault::ServerError, false, true, 500, true, "application/json"},
        {Fault::Garbage, true, true, 200, false, "application/json"},
        {Fault::Truncated, true, true, 200, false, "application/json"},
        {Fault::WrongType, true, true, 200, true, "text/plain; charset=utf-8"},
        {Fault::Slow, true, true, 200, true, "application/json"},
        // Its length told whole, half sent: no answer a client may take.
        {Fault::Cut, true, false, 0, false, ""},
        {Fault::HeaderCut, true, false, 0, false, ""},
        // Encoded, and read as the route made it by a client that inflates.
        {Fault::Gzip, true, true, 200, true, "application/json"},
        // Named encoded by a coding this client does not know either: taken as it is.
        {Fault::Coding, true, true, 200, true, "application/json"},
        // Coded by gzip unless a list is named.
        {Fault::Coded, true, true, 200, true, "application/json"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(sandbox::faultName(c.fault)));
        EXPECT_EQ(sandbox::faultNamed(sandbox::faultName(c.fault)), c.fault);
        acted = 0;
        server.clearLog();
        server.injectFault(Service::Community, "POST", "post/reply", c.fault, 1);
        // A client of its own each time: a new connection, never a resent request.
        auto res = client().Post("/community/post/reply", "content=x", "application/x-www-form-urlencoded");
        EXPECT_EQ(acted, c.acts ? 1 : 0);
        EXPECT_EQ(server.requestCount(), 1u);
        ASSERT_EQ(static_cast<bool>(res), c.answered);
        if (res) {
            EXPECT_EQ(res->status, c.status);
            EXPECT_EQ(res->get_header_value("Content-Type"), c.contentType);
            EXPECT_EQ(Json::accept(res->body), c.json) << res->body;
        }
        // Once only: the next request is answered as usual.
        auto next = client().Post("/community/post/reply", "content=x", "application/x-www-form-urlencoded");
        ASSERT_TRUE(next);
        EXPECT_EQ(Json::parse(next->body)["post"]["id"], "p1");
    }

    // A stalled answer waits like a held one; the route has acted already.
    acted = 0;
    server.injectFault(Service::Community, "POST", "post/reply", Fault::Stall, 1);
    // Emptied first: the release waits for this request, not the ones before.
    server.clearLog();
    std::thread release([this] {
        while (server.requestCount() == 0)
            std::this_thread::yield();
        server.releaseHeldReplies();
    });
    auto late = client().Post("/community/post/reply", "content=x", "application/x-www-form-urlencoded");
    release.join();
    ASSERT_TRUE(late);
    EXPECT_EQ(acted, 1);
}

TEST_F(SandboxTest, FaultsAreNamedOnTheCommandLineForEveryRequestOrACount)
{
    for (const char* bad : {"", "community:POST:post/reply", "community:POST:post/reply=crash", "shop:GET:x=close",
                            "community:POST=close", "community::x=close", "community:GET:=close",
                            "community:GET:x=close*0", "community:GET:x=close*two", "community:GET:x=slow",
                            "community:GET:x=slow:0", "community:GET:x=slow:fast", "community:GET:x=close:5",
                            "community:GET:x=cut:0", "community:GET:x=header-cut:5", "community:GET:x=gzip:5",
                            "community:GET:x=coding:", "community:GET:x=coding:a b", "community:GET:x=coding:gzip,br",
                            "community:GET:x=coded:", "community:GET:x=coded:gzip,lzma", "community:GET:x=coded:gzip,,br",
                            "community:GET:x=coded:br:5"})
        EXPECT_FALSE(server.injectFault(bad)) << bad;
    EXPECT_EQ(client().Get("/community/test/ping")->status, 200);

    // Every time, on a content route named by its query, and for two requests.
    ASSERT_TRUE(server.injectFault("content:GET:index.php?m=test&c=index&a=ping=server-error"));
    ASSERT_TRUE(server.injectFault("community:GET:test/ping=wrong-type*2"));
    ASSERT_TRUE(server.injectFault("community:GET:test/echo=cut:500*1"));
    ASSERT_TRUE(server.injectFault("community:GET:images/*=header-cut"));
    ASSERT_TRUE(server.injectFault("community:GET:images/x.jpg=gzip*3"));
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(client().Get("/content/index.php?a=ping&c=index&m=test")->status, 500);
    EXPECT_EQ(client().Get("/content/index.php?m=test&c=index&a=echo")->status, 200);
    for (const char* type : {"text/plain; charset=utf-8", "text/plain; charset=utf-8", "application/json"})
        EXPECT_EQ(client().Get("/community/test/ping")->get_header_value("Content-Type"), type);
    server.clearFaults();
    EXPECT_EQ(client().Get("/content/index.php?a=ping&c=index&m=test")->status, 200);
}

// What goes on the wire of a picture's answer cut inside its header (the
// status line and half a field, then the end of the connection) and of one
// sent whole and gzip-encoded, or named encoded by a coding nobody knows,
// although a part of it and no encoding were asked for, as some servers answer.
TEST_F(SandboxTest, AHeaderCutAndAnEncodedWholeGoOnTheWireAsServersSendThem)
{
    const std::string photo = servePhoto();
    const std::string request = "GET /community/images/big.jpg HTTP/1.1\r\nHost: 127.0.0.1\r\n"
                                "Range: bytes=20000-\r\nAccept-Encoding: identity\r\n\r\n";

    ASSERT_TRUE(server.injectFault("community:GET:images/big.jpg=header-cut*1"));
    // Everything the connection brings until it closes, read as bytes.
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    ASSERT_GE(fd, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(server.port()));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    const timeval bound{10, 0};
    ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &bound, sizeof bound);
    ASSERT_EQ(::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    ASSERT_EQ(::send(fd, request.data(), request.size(), MSG_NOSIGNAL), static_cast<ssize_t>(request.size()));
    std::string wire;
    char buffer[4096];
    ssize_t n = 0;
    while ((n = ::recv(fd, buffer, sizeof buffer, 0)) > 0)
        wire.append(buffer, static_cast<std::size_t>(n));
    EXPECT_EQ(n, 0) << "the connection stays open";
    ::close(fd);
    EXPECT_EQ(wire, "HTTP/1.1 200 OK\r\nContent-Type:");
    EXPECT_EQ(server.requestCount(), 1u);

    ASSERT_TRUE(server.injectFault("community:GET:images/big.jpg=gzip*2"));
    const httplib::Headers part{{"Range", "bytes=20000-"}, {"Accept-Encoding", "identity"}};
    auto raw = client();
    raw.set_decompress(false);
    auto encoded = raw.Get("/community/images/big.jpg", part);
    ASSERT_TRUE(encoded);
    EXPECT_EQ(encoded->status, 200);
    EXPECT_EQ(encoded->get_header_value("Content-Encoding"), "gzip");
    EXPECT_FALSE(encoded->has_header("Content-Range"));
    EXPECT_EQ(encoded->body.substr(0, 2), "\x1f\x8b");
    EXPECT_EQ(encoded->get_header_value("Content-Length"), std::to_string(encoded->body.size()));
    EXPECT_EQ(server.lastRequest()->sentBytes, encoded->body.size());
    auto inflated = client().Get("/community/images/big.jpg", part);
    ASSERT_TRUE(inflated);
    EXPECT_EQ(inflated->status, 200);
    EXPECT_TRUE(inflated->body == photo);
    // Then as usual: the part asked for.
    auto next = client().Get("/community/images/big.jpg", part);
    ASSERT_TRUE(next);
    EXPECT_EQ(next->status, 206);
    EXPECT_EQ(next->body.size(), 40'000u);

    // Named encoded by a coding nobody knows, its bytes as they are: the
    // coding the fault names, else "binary".
    for (const auto& [fault, coding] : {std::pair{"coding:UTF-8*1", "UTF-8"}, {"coding*1", "binary"}}) {
        SCOPED_TRACE(fault);
        ASSERT_TRUE(server.injectFault(std::string("community:GET:images/big.jpg=") + fault));
        auto named = raw.Get("/community/images/big.jpg", part);
        ASSERT_TRUE(named);
        EXPECT_EQ(named->status, 200);
        EXPECT_EQ(named->get_header_value("Content-Encoding"), coding);
        EXPECT_FALSE(named->has_header("Content-Range"));
        EXPECT_TRUE(named->body == photo);
        EXPECT_EQ(server.lastRequest()->sentBytes, photo.size());
        EXPECT_EQ(client().Get("/community/images/big.jpg", part)->status, 206) << "then as usual";
    }
}

// A picture coded for real, by a list or by br, whole whatever part was
// asked: undone by libcurl as a client undoes it, last coding first, it is
// the file again.
TEST_F(SandboxTest, ACodedAnswerIsTheFileOnceItsCodingsAreUndone)
{
    const std::string photo = servePhoto();
    const struct {
        const char* fault;
        const char* named;
        const char* magic; // the bytes the outermost coding's stream starts with
    } cases[] = {
        {"coded:gzip,gzip*1", "gzip, gzip", "\x1f\x8b"},
        {"coded:br*1", "br", ""},
        {"coded:gzip, zstd*1", "gzip, zstd", "\x28\xb5\x2f\xfd"},
        {"coded:deflate,identity,br*1", "deflate, identity, br", ""},
        {"coded*1", "gzip", "\x1f\x8b"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fault);
        ASSERT_TRUE(server.injectFault(std::string("community:GET:images/big.jpg=") + c.fault));
        CURL* curl = curl_easy_init();
        ASSERT_TRUE(curl);
        const std::string url = "http://127.0.0.1:" + std::to_string(server.port()) + "/community/images/big.jpg";
        std::string body, encoding;
        curl_slist* fields = curl_slist_append(nullptr, "Range: bytes=20000-");
        curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
        curl_easy_setopt(curl, CURLOPT_HTTPHEADER, fields);
        curl_easy_setopt(curl, CURLOPT_ACCEPT_ENCODING, ""); // every coding libcurl undoes
        curl_easy_setopt(curl, CURLOPT_WRITEDATA, &body);
        curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, +[](char* data, std::size_t, std::size_t n, void* to) {
            static_cast<std::string*>(to)->append(data, n);
            return n;
        });
        curl_easy_setopt(curl, CURLOPT_HEADERDATA, &encoding);
        curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, +[](char* data, std::size_t, std::size_t n, void* to) {
            const std::string line(data, n);
            if (line.rfind("Content-Encoding: ", 0) == 0)
                *static_cast<std::string*>(to) = line.substr(18, line.find_last_not_of("\r\n") - 17);
            return n;
        });
        ASSERT_EQ(curl_easy_perform(curl), CURLE_OK);
        long status = 0;
        curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
        curl_easy_cleanup(curl);
        curl_slist_free_all(fields);
        EXPECT_EQ(status, 200);
        EXPECT_EQ(encoding, c.named);
        EXPECT_TRUE(body == photo) << body.size() << " bytes";
        // As it went: coded, its outermost coding's stream first.
        auto raw = client();
        raw.set_decompress(false);
        ASSERT_TRUE(server.injectFault(std::string("community:GET:images/big.jpg=") + c.fault));
        auto coded = raw.Get("/community/images/big.jpg");
        ASSERT_TRUE(coded);
        EXPECT_FALSE(coded->body == photo);
        EXPECT_EQ(coded->body.substr(0, std::string_view(c.magic).size()), c.magic);
        EXPECT_EQ(server.lastRequest()->sentBytes, coded->body.size());
    }
    EXPECT_EQ(client().Get("/community/images/big.jpg", httplib::Headers{{"Range", "bytes=20000-"}})->status, 206)
        << "then as usual";
}

// A range past a picture's end, or of its last 0 bytes, is answered as
// servers answer it: 416, no body, and the whole's length alone ("bytes
// */60000"), which a client holding a part of that length takes for the whole.
TEST_F(SandboxTest, ARangePastAPicturesEndIsAnsweredByTheStandard)
{
    servePhoto();
    for (const char* range : {"bytes=60000-", "bytes=70000-", "bytes=-0"}) {
        SCOPED_TRACE(range);
        auto reply = client().Get("/community/images/big.jpg", httplib::Headers{{"Range", range}});
        ASSERT_TRUE(reply);
        EXPECT_EQ(reply->status, 416);
        EXPECT_EQ(reply->get_header_value("Content-Range"), "bytes */60000");
        EXPECT_TRUE(reply->body.empty()) << reply->body.size();
    }
}

// Over a slow link an answer comes whole and as the route made it, but
// never sooner than its rate lets it (a bound that a busy machine only
// makes surer); the next answer goes as usual.
TEST_F(SandboxTest, ASlowLinkSendsTheWholeAnswerAtItsRate)
{
    const std::string photo = servePhoto();
    ASSERT_TRUE(server.injectFault("community:GET:images/*=slow:600*1"));
    const auto start = std::chrono::steady_clock::now();
    auto slow = client().Get("/community/images/big.jpg");
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    ASSERT_TRUE(slow);
    EXPECT_EQ(slow->status, 200);
    EXPECT_EQ(slow->get_header_value("Content-Type"), "image/jpeg");
    EXPECT_EQ(slow->get_header_value("Content-Length"), "60000");
    EXPECT_TRUE(slow->body == photo);
    // Five pieces of 12 kB, a fiftieth of a second apart.
    EXPECT_GE(took.count(), 0.079);
    auto next = client().Get("/community/images/big.jpg");
    ASSERT_TRUE(next);
    EXPECT_TRUE(next->body == photo);
}

// The log counts what went of each answer's body, from where: whole, a
// part asked for by a range of its version, paced or not, and a cut one
// up to its cut; the log route tells it to a client in another process.
TEST_F(SandboxTest, TheLogCountsWhatWentOfEachAnswerFromWhere)
{
    const std::string photo(60'000, 'p');
    server.route(Service::Community, "GET", "images/big.jpg", [&](const sandbox::RecordedRequest&, sandbox::Sandbox&) {
        return sandbox::Reply::text(photo, "image/jpeg");
    });
    const auto before = std::chrono::steady_clock::now();
    auto whole = client().Get("/community/images/big.jpg");
    ASSERT_TRUE(whole);
    const std::string tag = whole->get_header_value("ETag");
    const httplib::Headers rest{{"Range", "bytes=20000-"}, {"If-Range", tag}};
    const struct {
        const char* fault; // none: at once
        bool ranged;
        std::size_t from;
        std::size_t bytes;
    } cases[] = {
        {nullptr, true, 20'000, 40'000},
        {"slow:6000", true, 20'000, 40'000},
        {"cut", false, 0, 30'000},
        {"cut:6000", true, 20'000, 20'000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fault ? c.fault : "at once");
        if (c.fault) {
            ASSERT_TRUE(server.injectFault(std::string("community:GET:images/big.jpg=") + c.fault + "*1"));
        }
        auto res = c.ranged ? client().Get("/community/images/big.jpg", rest) : client().Get("/community/images/big.jpg");
        const auto rec = server.lastRequest(Service::Community, "images/big.jpg");
        ASSERT_TRUE(rec);
        EXPECT_EQ(rec->sentFrom, c.from);
        EXPECT_EQ(rec->sentBytes, c.bytes);
    }

    const auto log = Json::parse(client().Get("/community/test/log")->body)["data"];
    ASSERT_EQ(log.size(), 5u); // the route's own request is logged once it is answered
    EXPECT_EQ(log[0]["path"], "images/big.jpg");
    EXPECT_EQ(log[0]["sent_bytes"], 60'000);
    EXPECT_EQ(log[1]["range"], "bytes=20000-");
    EXPECT_EQ(log[1]["if_range"], tag);
    EXPECT_EQ(log[4]["sent_from"], 20'000);
    EXPECT_EQ(log[4]["sent_bytes"], 20'000);
    // On the steady clock every process reads, in the order they came.
    const double start = std::chrono::duration<double>(before.time_since_epoch()).count();
    EXPECT_GE(log[0]["received"].get<double>(), start);
    for (std::size_t i = 1; i < log.size(); ++i)
        EXPECT_GE(log[i]["received"].get<double>(), log[i - 1]["received"].get<double>());
    EXPECT_LE(log[4]["received"].get<double>(),
              std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count());
}

TEST_F(SandboxTest, MessagesAreTheSignedInMembersOwn)
{
    auto cli = client();
    const auto form = "application/x-www-form-urlencoded";
    // The unread messages the list holds for whoever the headers sign in.
    auto unread = [&](const httplib::Headers& headers) {
        auto res = cli.Get("/community/message/list?is_official=0&status=0&limit=100", headers);
        EXPECT_TRUE(res);
        return res ? Json::parse(res->body)["messages"].size() : 0;
    };
    const std::size_t sampleUnread = unread({});
    ASSERT_GT(sampleUnread, 0u);

    // Another member signs in: none of them is theirs, and marking all read leaves them unread.
    auto bound = cli.Post("/community/user/bind", "third_party=zt&openid=880009", form);
    ASSERT_TRUE(bound);
    const std::string cookie = bound->get_header_value("Set-Cookie");
    ASSERT_FALSE(cookie.empty());
    const httplib::Headers other{{"Cookie", cookie.substr(0, cookie.find(';'))}};
    EXPECT_EQ(unread(other), 0u);
    EXPECT_TRUE(cli.Post("/community/message/set_status_to_read", other, "", form));
    EXPECT_EQ(unread({}), sampleUnread);
}

TEST_F(SandboxTest, GoodsThatSayFreeDeliveryConfirmAtTheirPrice)
{
    // Every own-store goods says "包邮" on its page: one piece of any style in
    // stock, with the delivery offered first, costs its price and no more.
    auto cli = client();
    auto preview = [&](const Json& cart) {
        return cli.Get("/community/mall/pre_innner_order", httplib::Params{{"shoppingcart", cart.dump()}},
                       httplib::Headers{});
    };
    std::size_t priced = 0;
    for (const Json& goods : server.data("store")["goods"]) {
        if (goods.value("platform", 0) != 2 || goods.value("status", 0) != 1)
            continue;
        SCOPED_TRACE(goods.value("id", std::string()));
        EXPECT_EQ(goods.value("deliver_price", -1.0), 0.0);
        for (const Json& style : goods["styles"]) {
            if (style.value("num", 0) <= 0 || style.value("status", 1) != 1)
                continue;
            const Json cart = Json::array({{{"good_id", goods["id"]}, {"num", 1}, {"style_index", style["style_index"]}}});
            auto res = preview(cart);
            ASSERT_TRUE(res);
            const Json reply = Json::parse(res->body);
            ASSERT_EQ(reply.value("code", -1), 0) << res->body;
            const Json& settlement = reply["order"]["settlement_detail"];
            EXPECT_EQ(settlement["deliver_price"], 0);
            EXPECT_EQ(settlement["pay_amount"], settlement["total_price"]);
            EXPECT_GT(settlement.value("pay_amount", 0.0), 0.0);
            ++priced;
        }
    }
    EXPECT_GT(priced, 20u);

    // The ¥39 cable.
    const Json cable = Json::array({{{"good_id", "g1001"}, {"num", 1}, {"style_index", 0}}});
    auto res = preview(cable);
    ASSERT_TRUE(res);
    EXPECT_EQ(Json::parse(res->body)["order"]["settlement_detail"]["pay_amount"], 39.0);
}

TEST(SandboxSettings, LinesAndFile)
{
    sandbox::Sandbox server;
    ASSERT_TRUE(server.start());
    const std::string port = std::to_string(server.port());
    const std::string lines = server.settingsLines();
    EXPECT_NE(lines.find("PLUMGROVE_ACCOUNT_URL=http://127.0.0.1:" + port + "/account/\n"), std::string::npos);
    EXPECT_NE(lines.find("PLUMGROVE_CONTENT_URL=http://127.0.0.1:" + port + "/content/index.php\n"), std::string::npos);
    EXPECT_NE(lines.find("PLUMGROVE_COMMUNITY_URL=http://127.0.0.1:" + port + "/community/\n"), std::string::npos);
    EXPECT_NE(lines.find("PLUMGROVE_RSA_PUBLIC_KEY=" + server.publicKeyBase64() + "\n"), std::string::npos);
    const std::string root = "http://127.0.0.1:" + port + "/";
    for (const auto& line : {"PLUMGROVE_WEB_URL=" + root + "web/\n", "PLUMGROVE_WEB_TEST_URL=" + root + "web-test/\n",
                             "PLUMGROVE_API_URL=" + root + "community/\n",
                             "PLUMGROVE_API_TEST_URL=" + root + "community-test/\n"})
        EXPECT_NE(lines.find(line), std::string::npos) << line;
    EXPECT_NE(lines.find("PLUMGROVE_PAYMENT_NOTIFY_URL=http://127.0.0.1:" + port + "/community/pay/pingpp_notify\n"),
              std::string::npos);

    auto dir = std::filesystem::temp_directory_path() / ("sandbox-settings-" + std::to_string(std::random_device{}()));
    std::filesystem::create_directories(dir);
    auto file = dir / "settings.json";
    {
        std::ofstream out(file);
        out << R"({"time_zone": "Asia/Shanghai", "account_url": "http://old/"})";
    }
    ASSERT_TRUE(server.writeSettingsFile(file));
    std::ifstream in(file);
    Json written = Json::parse(in);
    EXPECT_EQ(written["time_zone"], "Asia/Shanghai");
    EXPECT_EQ(written["account_url"], server.baseURL(Service::Account));
    EXPECT_EQ(written["rsa_public_key"], server.publicKeyBase64());

    // A file that is not a JSON object is left alone.
    auto broken = dir / "broken.json";
    {
        std::ofstream out(broken);
        out << "not json";
    }
    EXPECT_FALSE(server.writeSettingsFile(broken));
    std::ifstream again(broken);
    std::string kept((std::istreambuf_iterator<char>(again)), std::istreambuf_iterator<char>());
    EXPECT_EQ(kept, "not json");
    std::filesystem::remove_all(dir);
    server.stop();
}

// Behind a relay its addresses name the relay's port, while it serves on its own.
TEST(SandboxSettings, AddressesNameThePublicPort)
{
    sandbox::Sandbox::Options options;
    options.publicPort = 1;
    sandbox::Sandbox server(options);
    ASSERT_TRUE(server.start());
    EXPECT_EQ(server.baseURL(Service::Community), "http://127.0.0.1:1/community/");
    EXPECT_EQ(server.settings()["content_web_url"], "http://127.0.0.1:1/content/");
    EXPECT_EQ(httplib::Client("127.0.0.1", server.port()).Get("/community/test/ping")->status, 200);
}

TEST(SandboxSettings, PublicKeyIsASubjectPublicKeyInfo)
{
    sandbox::Sandbox server;
    ASSERT_TRUE(server.start());
    std::string der = unbase64(server.publicKeyBase64());
    const auto* p = reinterpret_cast<const unsigned char*>(der.data());
    EVP_PKEY* key = d2i_PUBKEY(nullptr, &p, static_cast<long>(der.size()));
    ASSERT_NE(key, nullptr);
    EXPECT_EQ(EVP_PKEY_get_base_id(key), EVP_PKEY_RSA);
    // The rsaEncryption identifier the application's key reader expects.
    const std::string oid("\x30\x0D\x06\x09\x2A\x86\x48\x86\xF7\x0D\x01\x01\x01\x05\x00", 15);
    EXPECT_NE(der.find(oid), std::string::npos);
    EVP_PKEY_free(key);
}

} // namespace
