#pragma once

// Header-only servers on loopback for the shapes of reply no server library
// sends: a reply cut inside its header, one encoded although identity was
// asked, a range of its own choosing, a host that never answers.

#include "sandbox/ContentCoded.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdint>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace pgtest {

inline int loopbackListener(int backlog, int& port)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof addr;
    if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || ::listen(fd, backlog) != 0 ||
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len) != 0)
        return fd;
    port = ntohs(addr.sin_port);
    return fd;
}

// Answers the connections it accepts, each with the next of its replies
// (the bytes as they stand), then closes it, or holds it open and silent
// until the server goes. A connection past the last reply is closed unanswered.
class ScriptedServer {
public:
    struct Reply {
        std::string bytes;
        bool hold = false;
    };

    // Each reply sent whole, none held.
    static std::vector<Reply> whole(const std::vector<std::string>& replies)
    {
        std::vector<Reply> out;
        for (const auto& reply : replies)
            out.push_back({reply});
        return out;
    }

    explicit ScriptedServer(std::vector<Reply> replies) : replies_(std::move(replies))
    {
        listener_ = loopbackListener(16, port_);
        if (port_ == 0)
            return;
        acceptor_ = std::thread([this] {
            for (std::size_t next = 0;; ++next) {
                const int fd = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
                if (fd < 0)
                    return;
                std::lock_guard lock(mutex_);
                if (stopping_) {
                    ::close(fd);
                    return;
                }
                connections_.push_back(fd);
                const Reply* reply = next < replies_.size() ? &replies_[next] : nullptr;
                answering_.emplace_back([this, fd, reply] { answer(fd, reply); });
            }
        });
    }
    ~ScriptedServer()
    {
        {
            std::lock_guard lock(mutex_);
            stopping_ = true;
            for (int fd : connections_)
                ::shutdown(fd, SHUT_RDWR);
        }
        ::shutdown(listener_, SHUT_RDWR);
        if (acceptor_.joinable())
            acceptor_.join();
        for (auto& thread : answering_)
            thread.join();
        for (int fd : connections_)
            ::close(fd);
        ::close(listener_);
    }
    ScriptedServer(const ScriptedServer&) = delete;
    ScriptedServer& operator=(const ScriptedServer&) = delete;

    std::string url(const std::string& path = "/photo.jpg") const
    {
        return "http://127.0.0.1:" + std::to_string(port_) + path;
    }
    // Each request's head as it came, in the order they came.
    std::vector<std::string> requests() const
    {
        std::lock_guard lock(mutex_);
        return requests_;
    }
    // A field of a request's head, empty when it has none.
    static std::string field(const std::string& request, std::string_view name)
    {
        const std::string start = "\r\n" + std::string(name) + ": ";
        const auto at = request.find(start);
        if (at == std::string::npos)
            return {};
        const auto from = at + start.size();
        return request.substr(from, request.find("\r\n", from) - from);
    }

private:
    void answer(int fd, const Reply* reply)
    {
        std::string request;
        char buffer[1024];
        while (request.find("\r\n\r\n") == std::string::npos) {
            const ssize_t n = ::read(fd, buffer, sizeof buffer);
            if (n <= 0)
                break;
            request.append(buffer, static_cast<std::size_t>(n));
        }
        {
            std::lock_guard lock(mutex_);
            requests_.push_back(request);
        }
        if (reply)
            for (std::size_t sent = 0; sent < reply->bytes.size();) {
                const ssize_t n = ::send(fd, reply->bytes.data() + sent, reply->bytes.size() - sent, MSG_NOSIGNAL);
                if (n <= 0)
                    break;
                sent += static_cast<std::size_t>(n);
            }
        if (reply && reply->hold)
            while (::read(fd, buffer, sizeof buffer) > 0) {
            }
        ::shutdown(fd, SHUT_RDWR);
    }

    std::vector<Reply> replies_;
    int listener_ = -1;
    int port_ = 0;
    mutable std::mutex mutex_;
    bool stopping_ = false;
    std::vector<int> connections_;
    std::vector<std::string> requests_;
    std::thread acceptor_;
    std::vector<std::thread> answering_;
};

// A host that never answers a connection, as a firewall dropping it makes
// one: its one place in the queue of connections not yet accepted is taken,
// so the next asking one waits on.
class SilentHost {
public:
    SilentHost()
    {
        listener_ = loopbackListener(0, port_);
        parked_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_port = htons(static_cast<std::uint16_t>(port_));
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::connect(parked_, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    }
    ~SilentHost()
    {
        ::close(parked_);
        ::close(listener_);
    }
    SilentHost(const SilentHost&) = delete;
    SilentHost& operator=(const SilentHost&) = delete;

    std::string url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/photo.jpg"; }

private:
    int listener_ = -1;
    int parked_ = -1;
    int port_ = 0;
};

// `bytes` as a Content-Encoding names them: "gzip", "deflate" (zlib's;
// `bare`: without zlib's header, as some servers send it), "br" or "zstd".
inline std::string contentEncoded(const std::string& bytes, std::string_view encoding, bool bare = false)
{
    return sandbox::codedAs(bytes, encoding, bare).value_or("");
}

} // namespace pgtest
