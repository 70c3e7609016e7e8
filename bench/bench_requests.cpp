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
#include <string>
#include <thread>
#include <vector>

// 1,000 small GETs on loopback over one kept connection: the HTTP client
// against libcurl reusing its connection, both asking the same tiny
// keep-alive server that runs on a thread of this program.

namespace {

constexpr int kRequests = 1000;

// Answers every request on a connection with the same 40-byte JSON reply.
class TinyServer {
public:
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

    ~TinyServer()
    {
        stopping_ = true;
        ::shutdown(listener_, SHUT_RDWR);
        ::close(listener_);
        acceptor_.join();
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
            int one = 1;
            ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
            connections_.emplace_back([this, fd] { serve(fd); });
        }
    }

    void serve(int fd)
    {
        static const std::string body = R"({"code":0,"message":"","data":{"ok":1}})";
        static const std::string reply = "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: " +
                                         std::to_string(body.size()) + "\r\n\r\n" + body;
        std::string pending;
        char buf[4096];
        while (!stopping_) {
            ssize_t n = ::read(fd, buf, sizeof buf);
            if (n <= 0)
                break;
            pending.append(buf, static_cast<std::size_t>(n));
            // GETs only: a request ends with its empty line.
            for (auto end = pending.find("\r\n\r\n"); end != std::string::npos; end = pending.find("\r\n\r\n")) {
                pending.erase(0, end + 4);
                if (::write(fd, reply.data(), reply.size()) < 0)
                    break;
            }
        }
        ::close(fd);
    }

    int listener_ = -1;
    int port_ = 0;
    std::atomic<bool> stopping_{false};
    std::thread acceptor_;
    std::vector<std::thread> connections_;
};

TinyServer& server()
{
    static TinyServer instance;
    return instance;
}

std::size_t discard(char*, std::size_t size, std::size_t count, void*) { return size * count; }

void BM_1000Gets_libcurl(benchmark::State& state)
{
    const std::string url = server().url();
    CURL* easy = curl_easy_init();
    curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &discard);
    curl_easy_setopt(easy, CURLOPT_PROXY, "");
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
            loop.runUntil([&] { return done; });
            if (!ok)
                state.SkipWithError("request failed");
        }
    }
}
BENCHMARK(BM_1000Gets_plumgrove)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv); // sockets and timers need one
    curl_global_init(CURL_GLOBAL_DEFAULT);
    return bench::runWithRatios(argc, argv,
                                {{"1,000 GETs against libcurl", "BM_1000Gets_plumgrove/real_time",
                                  "BM_1000Gets_libcurl/real_time", 2.0, true}});
}
