#include "platform/net/Download.h"
#include "platform/net/HTTPSessionManager.h"
#include "platform/net/Transport.h"
#include "tests/support/PlumgroveTest.h"
#include "tests/support/ScriptedServer.h"

#include <curl/curl.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <tuple>

namespace {

using pgtest::ScriptedServer;

class DownloadTest : public pgtest::Test {
protected:
    // What a download's callbacks saw.
    struct Seen {
        std::string body;
        int pieces = 0;
        bool done = false;
        int status = 0;
        bool lengthUntold = false;
        std::optional<fnd::Error> error;
        std::string failure;
    };

    static net::DownloadCallbacks recordInto(const std::shared_ptr<Seen>& seen)
    {
        return {.received =
                    [seen](const net::DownloadHead&, std::string_view piece) {
                        seen->body.append(piece);
                        ++seen->pieces;
                        return true;
                    },
                .done =
                    [seen](const net::DownloadHead& head, std::optional<fnd::Error> error) {
                        seen->status = head.status;
                        seen->lengthUntold = head.lengthUntold;
                        seen->failure = head.failure;
                        seen->error = std::move(error);
                        seen->done = true;
                    }};
    }

    std::shared_ptr<Seen> download(net::Request request)
    {
        auto seen = std::make_shared<Seen>();
        net::startDownload(request, recordInto(seen));
        waitFor([&] { return seen->done; });
        return seen;
    }
};

// A reply is whole only when it came as long as it said: a connection that
// closes short of its length, before the chunk that ends its body, or
// inside its header (which libcurl alone takes for an empty reply), fails
// the download after what arrived, so nobody takes it for the file. A body
// that ends with its connection is told as such: a cut there reads as its end.
TEST_F(DownloadTest, AReplyEndedShortOfItsBodyFails)
{
    const std::string piece(1000, 'x');
    const std::string chunk = "3e8\r\n" + piece + "\r\n";
    const struct {
        const char* name;
        std::string reply;
        bool whole;
        std::size_t received;
        bool lengthUntold;
    } cases[] = {
        {"a length reached", "HTTP/1.1 200 OK\r\nContent-Length: 1000\r\nConnection: close\r\n\r\n" + piece, true, 1000,
         false},
        {"chunks and their end", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n" + chunk + chunk + "0\r\n\r\n",
         true, 2000, false},
        {"the connection's close", "HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n" + piece, true, 1000, true},
        {"a length not reached", "HTTP/1.1 200 OK\r\nContent-Length: 4000\r\n\r\n" + piece, false, 1000, false},
        {"chunks without their end", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n" + chunk + chunk, false,
         2000, false},
        {"a chunk cut", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n" + chunk + "3e8\r\nxxx", false, 1003,
         false},
        {"cut inside a field", "HTTP/1.1 200 OK\r\nContent-Ty", false, 0, false},
        {"cut before the header's end", "HTTP/1.1 200 OK\r\nContent-Length: 1000\r\n", false, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedServer server({{c.reply}});
        const auto seen = download({.url = server.url()});
        ASSERT_TRUE(seen->done);
        EXPECT_EQ(seen->status, 200);
        EXPECT_EQ(seen->body.size(), c.received);
        if (c.whole) {
            EXPECT_FALSE(seen->error) << seen->error->message;
            EXPECT_EQ(seen->lengthUntold, c.lengthUntold);
            continue;
        }
        ASSERT_TRUE(seen->error);
        EXPECT_EQ(seen->error->domain, net::kURLErrorDomain);
        EXPECT_EQ(seen->error->code, net::kErrorConnectionLost);
    }
}

// A download takes the file's own bytes: a reply encoded although the
// request asked for identity (and still says so) comes inflated, whatever
// coding or list of them the server used. A coding nobody knows (servers
// label uploads "binary" or "UTF-8"), or one named on a body that is not so
// coded, is the body itself, as browsers take it; deflate without zlib's
// header is inflated all the same; a gzip stream broken past its start
// fails as a body that cannot be read.
TEST_F(DownloadTest, AnEncodedReplyComesAsTheFilesOwnBytes)
{
    std::string file;
    for (int i = 0; file.size() < 200000; ++i)
        file += "row " + std::to_string(i * 7919 % 1000) + ";";
    const std::string gzipped = pgtest::contentEncoded(file, "gzip");
    ASSERT_LT(gzipped.size(), file.size() / 2);
    const std::string jpegStart = "\xFF\xD8\xFF\xE0" + file;
    const std::string pngStart = "\x89PNG\r\n\x1a\n" + file;
    std::string broken = gzipped;
    broken.replace(broken.size() / 2, 64, std::string(64, '\x55'));
    const struct {
        const char* encoding;
        std::string body;
        std::string expected; // empty: it fails
    } cases[] = {
        {"gzip", gzipped, file},
        {"x-gzip", gzipped, file},
        {"deflate", pgtest::contentEncoded(file, "deflate"), file},
        {"deflate", pgtest::contentEncoded(file, "deflate", true), file},
        {"br", pgtest::contentEncoded(file, "br"), file},
        {"zstd", pgtest::contentEncoded(file, "zstd"), file},
        {"gzip, identity", gzipped, file},
        {"gzip, gzip", pgtest::contentEncoded(gzipped, "gzip"), file},
        {"gzip", gzipped + gzipped, file + file},
        {"binary", file, file},
        {"UTF-8", file, file},
        {"gzip", jpegStart, jpegStart},
        {"deflate", jpegStart, jpegStart},
        {"deflate", pngStart, pngStart},
        {"br", pngStart, pngStart},
        {"gzip", "x", "x"},
        {"gzip", broken, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.encoding) + " on " + c.body.substr(0, 4));
        for (const bool chunked : {false, true}) {
            SCOPED_TRACE(chunked ? "chunked" : "of a length");
            std::string reply = "HTTP/1.1 200 OK\r\nContent-Encoding: " + std::string(c.encoding) + "\r\n";
            if (chunked) {
                char size[16];
                std::snprintf(size, sizeof size, "%zx", c.body.size());
                reply += "Transfer-Encoding: chunked\r\n\r\n" + std::string(size) + "\r\n" + c.body + "\r\n0\r\n\r\n";
            } else {
                reply += "Content-Length: " + std::to_string(c.body.size()) + "\r\n\r\n" + c.body;
            }
            ScriptedServer server({{reply}});
            net::Request request{.url = server.url()};
            request.headers.set("Accept-Encoding", "identity");
            const auto seen = download(request);
            if (c.expected.empty()) {
                ASSERT_TRUE(seen->error);
                EXPECT_EQ(seen->error->code, net::kErrorCannotDecodeContent);
                continue;
            }
            EXPECT_FALSE(seen->error) << seen->error->message;
            EXPECT_TRUE(seen->body == c.expected) << seen->body.size() << " bytes of " << c.expected.size();
            ASSERT_EQ(server.requests().size(), 1u);
            EXPECT_EQ(ScriptedServer::field(server.requests()[0], "Accept-Encoding"), "identity");
            EXPECT_EQ(server.requests()[0].find("Accept-Encoding", server.requests()[0].find("Accept-Encoding") + 1),
                      std::string::npos)
                << "asked once";
        }
    }
}

// A failure its error's code does not tell is told for the log: a redirect
// refused or one past the 50th, a reply without a status line (libcurl's
// code names a scheme not spoken), and libcurl's own words for the rest; a
// failure its code tells (a status, a link dropped) adds nothing.
TEST_F(DownloadTest, AFailureTellsWhyWhereItsCodeDoesNot)
{
    const std::string loop = "HTTP/1.1 302 Found\r\nLocation: /photo.jpg\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
    const struct {
        const char* name;
        std::vector<std::string> replies;
        const char* failure; // "": none; "*": words of libcurl's
    } cases[] = {
        {"a redirect to a scheme not followed", {"HTTP/1.1 302 Found\r\nLocation: ftp://127.0.0.1/photo.jpg\r\n"
                                                 "Content-Length: 0\r\n\r\n"},
         "a redirect refused"},
        {"a redirect loop", std::vector<std::string>(51, loop), "too many redirects"},
        {"a length below nought", {"HTTP/1.1 200 OK\r\nContent-Length: -5\r\n\r\nabc"}, "*"},
        {"a reply without a status line", {"<html>not found</html>\r\n"}, "a reply without a status line"},
        {"a redirect to a reply without one", {loop, "<html>not found</html>\r\n"}, "a reply without a status line"},
        {"a status", {"HTTP/1.1 404 Not Found\r\nContent-Length: 3\r\n\r\nabc"}, ""},
        {"a link dropped", {"HTTP/1.1 200 OK\r\nContent-Length: 30\r\n\r\nabc"}, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedServer server(ScriptedServer::whole(c.replies));
        const auto seen = download({.url = server.url()});
        EXPECT_EQ(server.requests().size(), c.replies.size());
        if (std::string_view(c.failure) == "*") {
            ASSERT_TRUE(seen->error);
            EXPECT_FALSE(seen->failure.empty()) << seen->error->code << " " << seen->error->message;
            EXPECT_EQ(seen->failure.find("未知"), std::string::npos) << seen->failure;
        } else {
            EXPECT_EQ(seen->failure, c.failure);
        }
    }
}

// A download without a byte for its stall bound ends timed out at that
// bound, whether its host never answers the connection or the link goes
// silent once the reply began (libcurl's own check took seconds more).
TEST_F(DownloadTest, ADownloadWithoutAByteEndsAtItsStallBound)
{
    constexpr double kBound = 0.3;
    pgtest::SilentHost silent;
    ScriptedServer quiet({{"HTTP/1.1 200 OK\r\nContent-Length: 1000\r\n\r\n" + std::string(100, 'x'), true}});
    for (const auto& [name, url, failure] :
         {std::tuple{"a host that never answers", silent.url(), "no connection"},
          std::tuple{"a link silent after its first bytes", quiet.url(), ""}}) {
        SCOPED_TRACE(name);
        net::Request request{.url = url};
        request.stallInterval = kBound;
        const auto started = std::chrono::steady_clock::now();
        auto seen = std::make_shared<Seen>();
        net::startDownload(request, recordInto(seen));
        ASSERT_TRUE(waitFor([&] { return seen->done; }, 5));
        const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
        ASSERT_TRUE(seen->error);
        EXPECT_EQ(seen->error->code, net::kErrorTimedOut);
        EXPECT_EQ(seen->failure, failure) << "the host reached or not";
        EXPECT_GE(took, kBound);
        // Loose enough for a busy machine; a bound that does not run while
        // connecting, or libcurl's low-speed window, ends far later or never.
        EXPECT_LT(took, kBound + 1.5) << "the bound holds as stated";
    }
}

// A download's callbacks may start another download and cancel one, itself
// included: libcurl refuses both from inside its calls, so the transport
// does them once it is back. The one cancelled never calls back again; the
// one started runs, and so does one started after them on the handles they
// gave back.
TEST_F(DownloadTest, ACallbackMayStartAndCancelDownloads)
{
    const std::string head = "HTTP/1.1 200 OK\r\nContent-Length: 5000\r\n\r\n";
    auto whole = [](char c) {
        return ScriptedServer::Reply{"HTTP/1.1 200 OK\r\nContent-Length: 300\r\n\r\n" + std::string(300, c)};
    };
    auto first = std::make_unique<ScriptedServer>(std::vector<ScriptedServer::Reply>{{head + "abc", true}});
    auto other = std::make_unique<ScriptedServer>(std::vector<ScriptedServer::Reply>{{head + "abc", true}});
    ScriptedServer started({whole('s')}), after({whole('t')});

    auto otherSeen = std::make_shared<Seen>();
    const net::DownloadId otherId = net::startDownload({.url = other->url()}, recordInto(otherSeen));
    ASSERT_TRUE(waitFor([&] { return other->requests().size() == 1; }));
    auto startedSeen = std::make_shared<Seen>();
    auto firstSeen = std::make_shared<Seen>();
    auto firstId = std::make_shared<net::DownloadId>(0);
    *firstId = net::startDownload(
        {.url = first->url()},
        {.received =
             [&, firstId](const net::DownloadHead&, std::string_view piece) {
                 firstSeen->body.append(piece);
                 if (++firstSeen->pieces == 1) {
                     net::cancelDownload(otherId);
                     net::startDownload({.url = started.url()}, recordInto(startedSeen));
                     net::cancelDownload(*firstId);
                 }
                 return true;
             },
         .done = [&](const net::DownloadHead&, std::optional<fnd::Error>) { firstSeen->done = true; }});
    ASSERT_TRUE(waitFor([&] { return startedSeen->done; }));
    EXPECT_FALSE(startedSeen->error);
    EXPECT_EQ(startedSeen->body, std::string(300, 's'));
    EXPECT_EQ(firstSeen->pieces, 1);

    // Were they still running, their connections closing would end them now.
    first.reset();
    other.reset();
    const auto afterSeen = download({.url = after.url()});
    EXPECT_FALSE(afterSeen->error);
    EXPECT_EQ(afterSeen->body, std::string(300, 't'));
    EXPECT_FALSE(firstSeen->done);
    EXPECT_FALSE(otherSeen->done);
}

// A download whose `ready` says no is held: nothing more reaches `received`
// until it is resumed, and its stall bound does not run meanwhile (what it
// waits for is the caller, not the link). Resumed, it brings every byte
// once and in order, an inflated reply's too.
TEST_F(DownloadTest, AHeldDownloadGoesOnFromWhereItWasHeld)
{
    std::string file;
    for (int i = 0; file.size() < 300000; ++i)
        file += std::to_string(i * 7919 % 100003) + ",";
    for (const char* encoding : {"identity", "gzip"}) {
        SCOPED_TRACE(encoding);
        const bool identity = std::string_view(encoding) == "identity";
        const std::string body = identity ? file : pgtest::contentEncoded(file, encoding);
        ScriptedServer server({{"HTTP/1.1 200 OK\r\nContent-Encoding: " + std::string(encoding) +
                                "\r\nContent-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body}});
        pgtest::SilentHost silent;
        auto seen = std::make_shared<Seen>();
        auto held = std::make_shared<bool>(false);
        auto callbacks = recordInto(seen);
        callbacks.received = [seen, held](const net::DownloadHead&, std::string_view piece) {
            EXPECT_FALSE(*held) << "nothing comes while held";
            seen->body.append(piece);
            ++seen->pieces;
            return true;
        };
        // Held before its first piece, and before every third after.
        callbacks.ready = [seen, held, heldAt = -1]() mutable {
            *held = seen->pieces % 3 == 0 && std::exchange(heldAt, seen->pieces) != seen->pieces;
            return !*held;
        };
        net::Request request{.url = server.url()};
        request.stallInterval = 0.3;
        const net::DownloadId id = net::startDownload(request, callbacks);
        for (int holds = 0; !seen->done; ++holds) {
            ASSERT_TRUE(waitFor([&] { return *held || seen->done; }));
            if (seen->done)
                break;
            if (holds == 0) {
                // Past its stall bound: another download's, started later, ends first.
                net::Request silentRequest{.url = silent.url()};
                silentRequest.stallInterval = 0.3;
                auto silentSeen = std::make_shared<Seen>();
                net::startDownload(silentRequest, recordInto(silentSeen));
                ASSERT_TRUE(waitFor([&] { return silentSeen->done; }, 5));
                EXPECT_FALSE(seen->done) << "a held download does not stall";
            }
            const int pieces = seen->pieces;
            *held = false;
            net::resumeDownload(id);
            ASSERT_TRUE(waitFor([&] { return seen->pieces > pieces || seen->done; }));
        }
        EXPECT_FALSE(seen->error) << seen->error->message;
        EXPECT_GT(seen->pieces, 3);
        EXPECT_TRUE(seen->body == file) << seen->body.size() << " bytes of " << file.size();
    }

    // A piece refused once given again ends the download then, failed,
    // though no byte follows it.
    ScriptedServer server({{"HTTP/1.1 200 OK\r\nContent-Length: 1000\r\n\r\n" + file.substr(0, 100), true}});
    auto seen = std::make_shared<Seen>();
    auto callbacks = recordInto(seen);
    callbacks.received = [](const net::DownloadHead&, std::string_view) { return false; };
    auto asked = std::make_shared<int>(0);
    callbacks.ready = [asked] { return ++*asked > 1; };
    const net::DownloadId id = net::startDownload({.url = server.url()}, callbacks);
    ASSERT_TRUE(waitFor([&] { return *asked == 1; }));
    net::resumeDownload(id);
    ASSERT_TRUE(waitFor([&] { return seen->done; }));
    EXPECT_TRUE(seen->error);
}

// A link that breaks says nothing of what was asked: asked again, it may
// well come. HTTP/2 streams reset and connections lost count as such.
TEST(TransportErrorTest, ABrokenLinkIsALostConnection)
{
    for (const int code : {CURLE_HTTP2, CURLE_HTTP2_STREAM, CURLE_GOT_NOTHING, CURLE_RECV_ERROR, CURLE_PARTIAL_FILE}) {
        SCOPED_TRACE(code);
        const fnd::Error error = net::detail::transportError(code);
        EXPECT_EQ(error.domain, net::kURLErrorDomain);
        EXPECT_EQ(error.code, net::kErrorConnectionLost);
    }
}

} // namespace
