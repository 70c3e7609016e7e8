/*
 * Four benchmarks form two pairs, each timing one request pattern through libcurl and through the
 * session manager, and main hands each pair to the ratio check. The first benchmark to ask for the
 * URL starts the shared server, which then lives until the program exits. One thread accepts
 * connections and gives each its own thread, which reads requests and writes a fixed reply. The
 * session manager's callbacks arrive through the main run loop, so those benchmarks must turn that
 * loop until their answers are in.
 */
#include "bench/Ratios.h"

#include "platform/foundation/RunLoop.h"
#include "platform/net/HTTPSessionManager.h"

#include <QtCore/QCoreApplication>

#include <arpa/inet.h>
#include <curl/curl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

// Small GETs on loopback, the HTTP client against libcurl, both asking the
// same tiny keep-alive server that runs on threads of this program: 1,000 one
// after the other over one kept connection, and 100 fanned out at once over
// at most six connections to the host (the client's own limit).

namespace {

// One benchmark iteration is the whole batch, so a reported 50 ms means 50 µs a request.
constexpr int kRequests = 1000;
constexpr int kFanOut = 100;
// With 100 requests and 6 connections, at least 94 wait for a connection to come free, so queueing
// is part of what the fan-out times.
constexpr long kHostConnections = 6; // as platform/net keeps per host

// Answers every request on a connection with the same 40-byte JSON reply.
class TinyServer {
public:
    // The port is left at zero in the bind, so the kernel picks a free one and getsockname reads
    // it back. Listening starts before the accepting thread does, so a client may connect as soon
    // as the constructor returns.
    TinyServer()
    {
        listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(listener_, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
        socklen_t len = sizeof addr;
        ::getsockname(listener_, reinterpret_cast<sockaddr*>(&addr), &len);
        port_ = ntohs(addr.sin_port);
        ::listen(listener_, 16);
        acceptor_ = std::thread([this] { acceptLoop(); });
    }

    // The order matters: shutting the listener down wakes the blocked accept, and once the
    // acceptor is joined no connection can be added to either list. The lock is released before
    // the connection threads are joined, because each needs it to take itself off the open list.
    ~TinyServer()
    {
        stopping_ = true;
        ::shutdown(listener_, SHUT_RDWR);
        ::close(listener_);
        acceptor_.join();
        // Clients keep their connections alive: end them, or their threads
        // would wait on them for ever.
        {
            std::lock_guard lock(mutex_);
            for (int fd : open_)
                ::shutdown(fd, SHUT_RDWR);
        }
        for (auto& t : connections_)
            t.join();
    }

    std::string url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/ping"; }

private:
    void acceptLoop()
    {
        for (;;) {
            int fd = ::accept(listener_, nullptr, nullptr);
            if (fd < 0)
                return;
            // Without this, Nagle's algorithm could hold back a small reply and the benchmarks
            // would time that delay.
            int one = 1;
            ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
            std::lock_guard lock(mutex_);
            open_.push_back(fd);
            connections_.emplace_back([this, fd] { serve(fd); });
        }
    }

    // Runs on the connection's own thread until the client closes, a read fails or the destructor
    // shuts the socket down.
    void serve(int fd)
    {
        static const std::string body = R"({"code":0,"message":"","data":{"ok":1}})";
        static const std::string reply = "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: " +
                                         std::to_string(body.size()) + "\r\n\r\n" + body;
        // A read may end inside a request or hold several, so unfinished bytes stay here for the
        // next read.
        std::string pending;
        char buf[4096];
        while (!stopping_) {
            ssize_t n = ::read(fd, buf, sizeof buf);
            if (n <= 0)
                break;
            pending.append(buf, static_cast<std::size_t>(n));
            // GETs only: a request ends with its empty line.
            for (auto end = pending.find("\r\n\r\n"); end != std::string::npos; end = pending.find("\r\n\r\n")) {
                // The 4 is the length of the empty-line mark: found at 75, it makes 79 bytes go,
                // and the next request starts at 0.
                pending.erase(0, end + 4);
                if (::write(fd, reply.data(), reply.size()) < 0)
                    break;
            }
        }
        // Removal and close share one lock, so the destructor can't shut down a descriptor number
        // that was closed here and since reused.
        std::lock_guard lock(mutex_);
        std::erase(open_, fd);
        ::close(fd);
    }

    int listener_ = -1;
    int port_ = 0;
    std::atomic<bool> stopping_{false};
    std::thread acceptor_;
    // Guards the open list and, while the acceptor runs, the thread list.
    std::mutex mutex_;
    std::vector<std::thread> connections_;
    std::vector<int> open_; // connections not yet closed
};

TinyServer& server()
{
    static TinyServer instance;
    return instance;
}

// Claims every byte as taken; a smaller count would make libcurl fail the transfer.
std::size_t discard(char*, std::size_t size, std::size_t count, void*) { return size * count; }

void BM_1000Gets_libcurl(benchmark::State& state)
{
    const std::string url = server().url();
    CURL* easy = curl_easy_init();
    curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &discard);
    // An empty proxy overrides any proxy named in the environment, keeping the requests on
    // loopback.
    curl_easy_setopt(easy, CURLOPT_PROXY, "");
    // The one easy handle serves every request, which is what lets libcurl reuse its connection.
    for (auto _ : state) {
        for (int i = 0; i < kRequests; ++i)
            if (curl_easy_perform(easy) != CURLE_OK)
                state.SkipWithError("libcurl request failed");
    }
    curl_easy_cleanup(easy);
}
BENCHMARK(BM_1000Gets_libcurl)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_1000Gets_plumgrove(benchmark::State& state)
{
    const std::string url = server().url();
    auto& loop = fnd::RunLoop::main();
    loop.setClock(std::make_shared<fnd::SystemClock>());
    auto manager = net::HTTPSessionManager::create();
    for (auto _ : state) {
        for (int i = 0; i < kRequests; ++i) {
            bool done = false, ok = false;
            manager->GET(
                url, nullptr, [&](net::JsonValue value) { done = ok = value != nullptr; },
                [&](const fnd::Error&) { done = true; });
            // The callbacks write to this pass's locals by reference, so the pass waits here
            // before they go out of scope.
            loop.runUntil([&] { return done; });
            if (!ok)
                state.SkipWithError("request failed");
        }
    }
}
BENCHMARK(BM_1000Gets_plumgrove)->Unit(benchmark::kMillisecond)->UseRealTime();

// The reference fan-out: one multi handle (its connections kept between
// rounds), a fresh easy handle per request as a client makes them.
void BM_100FannedOut_libcurl(benchmark::State& state)
{
    const std::string url = server().url();
    CURLM* multi = curl_multi_init();
    curl_multi_setopt(multi, CURLMOPT_MAX_HOST_CONNECTIONS, kHostConnections);
    for (auto _ : state) {
        std::vector<CURL*> easies;
        for (int i = 0; i < kFanOut; ++i) {
            CURL* easy = curl_easy_init();
            curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
            curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &discard);
            curl_easy_setopt(easy, CURLOPT_PROXY, "");
            curl_multi_add_handle(multi, easy);
            easies.push_back(easy);
        }
        // Starts at 1 so that the loop is entered before the first perform sets the real number.
        int running = 1, ok = 0;
        while (running) {
            curl_multi_perform(multi, &running);
            int left = 0;
            // Finished transfers are read before the loop tests the count again, so those that end
            // as it drops to 0 are still counted.
            while (CURLMsg* msg = curl_multi_info_read(multi, &left))
                if (msg->msg == CURLMSG_DONE && msg->data.result == CURLE_OK)
                    ++ok;
            if (running)
                curl_multi_poll(multi, nullptr, 0, 1000, nullptr);
        }
        for (CURL* easy : easies) {
            // A handle has to leave the multi handle before it is cleaned up.
            curl_multi_remove_handle(multi, easy);
            curl_easy_cleanup(easy);
        }
        if (ok != kFanOut)
            state.SkipWithError("libcurl requests failed");
    }
    curl_multi_cleanup(multi);
}
BENCHMARK(BM_100FannedOut_libcurl)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_100FannedOut_plumgrove(benchmark::State& state)
{
    const std::string url = server().url();
    auto& loop = fnd::RunLoop::main();
    loop.setClock(std::make_shared<fnd::SystemClock>());
    auto manager = net::HTTPSessionManager::create();
    for (auto _ : state) {
        int done = 0, ok = 0;
        // As the application runs: its event loop, until the last reply is in.
        auto answered = [&] {
            // Failures count too, so the loop ends at the 100th answer of either kind; the success
            // count then tells whether all went well.
            if (++done == kFanOut)
                loop.quit();
        };
        for (int i = 0; i < kFanOut; ++i)
            manager->GET(
                url, nullptr,
                [&](net::JsonValue value) {
                    ok += value != nullptr;
                    answered();
                },
                [&](const fnd::Error&) { answered(); });
        loop.exec();
        if (ok != kFanOut)
            state.SkipWithError("requests failed");
    }
}
BENCHMARK(BM_100FannedOut_plumgrove)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv); // sockets and timers need one
    curl_global_init(CURL_GLOBAL_DEFAULT);
    // Real time: the requests wait on the server's threads.
    return bench::runWithChecks(
        argc, argv,
        {{"1,000 GETs one after the other", "BM_1000Gets_plumgrove", bench::benchmarkNamed("BM_1000Gets_libcurl", "libcurl"),
          2.0, true},
         {"100 GETs fanned out at once", "BM_100FannedOut_plumgrove",
          bench::benchmarkNamed("BM_100FannedOut_libcurl", "libcurl multi"), 1.5, true}});
}
