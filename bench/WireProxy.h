#pragma once

// What goes over the wire between the application's process and the
// sandbox's: a relay in the benchmark's process that the application
// reaches in place of the sandbox, passing every byte on as it comes and
// reading the HTTP/1.1 exchanges it carries, so that what an answer cost is
// counted where the application took it (its header, its body, from which
// byte of the file) and when each request came and its answer ended. And a
// host that never answers a connection, as a firewalled or dead one.

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <chrono>
#include <cstdlib>
#include <deque>
#include <list>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace bench {

// Seconds on the steady clock, which every process of the machine reads alike.
inline double steadySeconds()
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// One request and its answer as they went over a connection.
struct Exchange {
    std::string method;
    std::string target;        // as sent: "/community/images/a.jpg?x=1"
    double asked = 0;          // the request whole
    int status = 0;            // 0 until the answer's header came
    std::size_t from = 0;      // where the body lies in the whole (a 206's Content-Range)
    std::size_t wire = 0;      // bytes of the answer the application's side took: header and body
    std::size_t body = 0;      // of them, the body's own bytes (no chunk framing)
    double firstByte = 0;      // of the answer; 0 before
    double ended = 0;          // the answer whole, or its connection gone; 0 while it goes on
    bool whole = false;        // it ended as its header said it would
};

namespace wire {

inline std::string lower(std::string_view text)
{
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return out;
}

// A field's value from a header block ("" when absent).
inline std::string field(std::string_view head, std::string_view name)
{
    const std::string wanted = lower(name) + ":";
    for (std::size_t at = head.find("\r\n"); at != std::string_view::npos && at + 2 < head.size();) {
        const std::size_t start = at + 2, end = head.find("\r\n", start);
        const std::string_view line =
            head.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
        if (lower(line.substr(0, wanted.size())) == wanted) {
            std::string_view value = line.substr(wanted.size());
            while (!value.empty() && (value.front() == ' ' || value.front() == '\t'))
                value.remove_prefix(1);
            return std::string(value);
        }
        at = end;
    }
    return {};
}

// A message's body as it passes, by its length, its chunks or the
// connection's end; what of the passing bytes is body proper.
class Body {
public:
    enum class Kind { None, Length, Chunked, UntilClose };
    void start(Kind kind, std::size_t length = 0)
    {
        kind_ = kind;
        left_ = length;
        state_ = State::Size;
        line_.clear();
        done_ = kind == Kind::None || (kind == Kind::Length && length == 0);
    }
    bool done() const { return done_; }
    bool untilClose() const { return kind_ == Kind::UntilClose; }
    // Takes what it can of `bytes` (nothing past its end); `payload` counts the body's own.
    std::size_t take(std::string_view bytes, std::size_t& payload)
    {
        std::size_t used = 0;
        while (used < bytes.size() && !done_) {
            const std::string_view rest = bytes.substr(used);
            if (kind_ == Kind::UntilClose) {
                payload += rest.size();
                return used + rest.size();
            }
            if (kind_ == Kind::Length || state_ == State::Data) {
                const std::size_t n = std::min(left_, rest.size());
                payload += n;
                used += n;
                left_ -= n;
                if (left_ == 0) {
                    if (kind_ == Kind::Length)
                        done_ = true;
                    else
                        state_ = State::DataEnd;
                }
                continue;
            }
            // Chunk framing, a line at a time.
            const char c = rest.front();
            ++used;
            if (c != '\n') {
                if (line_.size() < 256)
                    line_ += c;
                continue;
            }
            const std::string line = line_;
            line_.clear();
            if (state_ == State::Size) {
                left_ = std::strtoull(line.c_str(), nullptr, 16);
                state_ = left_ == 0 ? State::Trailer : State::Data;
            } else if (state_ == State::DataEnd) {
                state_ = State::Size;
            } else if (line == "\r" || line.empty()) {
                done_ = true; // the trailer's empty line
            }
        }
        return used;
    }

private:
    enum class State { Size, Data, DataEnd, Trailer };
    Kind kind_ = Kind::None;
    State state_ = State::Size;
    std::size_t left_ = 0;
    std::string line_;
    bool done_ = true;
};

} // namespace wire

// The relay: listens on a loopback port of its own and joins each
// connection to the sandbox's port. It keeps little of what passes (a
// connection's reading of one side waits while the other side has not
// taken its last 64 kB), so the application's side paces the sandbox's as
// a direct connection would.
class WireProxy {
public:
    explicit WireProxy(int upstreamPort) : upstream_(upstreamPort)
    {
        listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
        sockaddr_in address = loopback(0);
        socklen_t length = sizeof address;
        if (listener_ < 0 || ::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
            ::listen(listener_, 128) != 0 ||
            ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length) != 0)
            return;
        port_ = ntohs(address.sin_port);
        thread_ = std::thread([this] { relay(); });
    }
    ~WireProxy()
    {
        stop_ = true;
        if (thread_.joinable())
            thread_.join();
        if (listener_ >= 0)
            ::close(listener_);
    }
    WireProxy(const WireProxy&) = delete;
    WireProxy& operator=(const WireProxy&) = delete;

    bool ready() const { return port_ > 0; }
    int port() const { return port_; }
    // Every exchange so far, in the order their requests came.
    std::vector<Exchange> exchanges() const
    {
        std::lock_guard lock(mutex_);
        return std::vector<Exchange>(exchanges_.begin(), exchanges_.end());
    }

    static sockaddr_in loopback(int port)
    {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(static_cast<std::uint16_t>(port));
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        return address;
    }

private:
    static constexpr std::size_t kHeld = 64 << 10;
    static constexpr std::size_t kMaxHead = 64 << 10;

    // A connection's two sides and the exchanges on it, oldest first.
    struct Link {
        int app = -1, up = -1;
        std::string toUp, toApp;
        bool appEnded = false, upEnded = false;
        // Requests: their header as it comes, then their body.
        std::string requestHead;
        wire::Body requestBody;
        bool inRequestBody = false;
        // Answers: the header of the oldest exchange waiting, then its body.
        std::deque<Exchange*> waiting;
        std::string answerHead;
        wire::Body answerBody;
        bool inAnswerBody = false;
    };

    void relay()
    {
        std::list<Link> links;
        while (!stop_) {
            std::vector<pollfd> fds{{listener_, POLLIN, 0}};
            for (auto& l : links) {
                short app = 0, up = 0;
                if (!l.appEnded && l.toUp.size() < kHeld)
                    app |= POLLIN;
                if (!l.toApp.empty())
                    app |= POLLOUT;
                if (!l.upEnded && l.toApp.size() < kHeld)
                    up |= POLLIN;
                if (!l.toUp.empty())
                    up |= POLLOUT;
                // A side that ended is polled no more (its hang-up would wake every round).
                fds.push_back({l.appEnded ? -1 : l.app, app, 0});
                fds.push_back({l.upEnded ? -1 : l.up, up, 0});
            }
            if (::poll(fds.data(), fds.size(), 50) <= 0)
                continue;
            if (fds[0].revents & POLLIN)
                accept(links);
            std::size_t i = 1;
            for (auto it = links.begin(); it != links.end(); i += 2) {
                if (i + 1 >= fds.size())
                    break; // accepted in this round: polled in the next
                if (!move(*it, fds[i].revents, fds[i + 1].revents)) {
                    close(*it, it->upEnded && it->toApp.empty());
                    it = links.erase(it);
                } else {
                    ++it;
                }
            }
        }
        for (auto& l : links)
            close(l, false);
    }

    void accept(std::list<Link>& links)
    {
        for (;;) {
            const int app = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
            if (app < 0)
                return;
            const int up = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
            const sockaddr_in address = loopback(upstream_);
            if (up < 0 || ::connect(up, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
                ::close(app);
                if (up >= 0)
                    ::close(up);
                continue;
            }
            ::fcntl(up, F_SETFL, ::fcntl(up, F_GETFL) | O_NONBLOCK);
            links.emplace_back();
            links.back().app = app;
            links.back().up = up;
        }
    }

    // One round of a link's traffic; false once it is over.
    bool move(Link& l, short appEvents, short upEvents)
    {
        char buffer[64 << 10];
        if (appEvents & (POLLIN | POLLHUP | POLLERR)) {
            const ssize_t n = ::recv(l.app, buffer, sizeof buffer, 0);
            if (n > 0) {
                l.toUp.append(buffer, std::size_t(n));
                requestBytes(l, std::string_view(buffer, std::size_t(n)));
            } else if (n == 0 || (errno != EAGAIN && errno != EINTR)) {
                l.appEnded = true;
            }
        }
        if (upEvents & (POLLIN | POLLHUP | POLLERR)) {
            const ssize_t n = ::recv(l.up, buffer, sizeof buffer, 0);
            if (n > 0)
                l.toApp.append(buffer, std::size_t(n));
            else if (n == 0 || (errno != EAGAIN && errno != EINTR))
                l.upEnded = true;
        }
        if (!l.toApp.empty()) {
            const ssize_t n = ::send(l.app, l.toApp.data(), l.toApp.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
            if (n > 0) {
                answerBytes(l, std::string_view(l.toApp.data(), std::size_t(n)));
                l.toApp.erase(0, std::size_t(n));
            } else if (n < 0 && errno != EAGAIN && errno != EINTR) {
                return false; // the application's side went
            }
        }
        if (!l.toUp.empty()) {
            const ssize_t n = ::send(l.up, l.toUp.data(), l.toUp.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
            if (n > 0)
                l.toUp.erase(0, std::size_t(n));
            else if (n < 0 && errno != EAGAIN && errno != EINTR)
                return false;
        }
        // A side that ended ends the other once what it sent has gone.
        if (l.upEnded && l.toApp.empty())
            return false;
        if (l.appEnded && l.toUp.empty())
            return false;
        return true;
    }

    // `serverEnded`: the sandbox ended the connection and the application took all it sent.
    void close(Link& l, bool serverEnded)
    {
        std::lock_guard lock(mutex_);
        const double at = steadySeconds();
        // An answer whose end is the connection's is whole when the server ended it.
        if (!l.waiting.empty() && l.inAnswerBody && l.answerBody.untilClose() && serverEnded)
            l.waiting.front()->whole = true;
        for (Exchange* e : l.waiting)
            if (!e->ended)
                e->ended = at;
        ::close(l.app);
        ::close(l.up);
    }

    void requestBytes(Link& l, std::string_view bytes)
    {
        while (!bytes.empty()) {
            if (l.inRequestBody) {
                std::size_t payload = 0;
                bytes.remove_prefix(l.requestBody.take(bytes, payload));
                if (l.requestBody.done())
                    l.inRequestBody = false;
                continue;
            }
            const std::size_t before = l.requestHead.size();
            l.requestHead.append(bytes.substr(0, kMaxHead - std::min(kMaxHead, before)));
            const std::size_t end = l.requestHead.find("\r\n\r\n");
            if (end == std::string::npos) {
                bytes = {};
                if (l.requestHead.size() >= kMaxHead)
                    l.requestHead.clear(); // no request of ours
                continue;
            }
            bytes.remove_prefix(end + 4 - before);
            const std::string head = l.requestHead.substr(0, end + 2);
            l.requestHead.clear();
            Exchange e;
            const std::size_t space = head.find(' '), second = head.find(' ', space + 1);
            e.method = head.substr(0, space);
            e.target = space == std::string::npos ? std::string() : head.substr(space + 1, second - space - 1);
            e.asked = steadySeconds();
            {
                std::lock_guard lock(mutex_);
                exchanges_.push_back(std::move(e));
                l.waiting.push_back(&exchanges_.back());
            }
            const std::string length = wire::field(head, "Content-Length");
            if (wire::lower(wire::field(head, "Transfer-Encoding")).find("chunked") != std::string::npos)
                l.requestBody.start(wire::Body::Kind::Chunked);
            else
                l.requestBody.start(wire::Body::Kind::Length, std::strtoull(length.c_str(), nullptr, 10));
            l.inRequestBody = !l.requestBody.done();
        }
    }

    void answerBytes(Link& l, std::string_view bytes)
    {
        std::lock_guard lock(mutex_);
        const double at = steadySeconds();
        while (!bytes.empty() && !l.waiting.empty()) {
            Exchange& e = *l.waiting.front();
            if (!e.firstByte)
                e.firstByte = at;
            if (l.inAnswerBody) {
                std::size_t payload = 0;
                const std::size_t used = l.answerBody.take(bytes, payload);
                e.wire += used;
                e.body += payload;
                bytes.remove_prefix(used);
                if (l.answerBody.done())
                    endAnswer(l, at);
                continue;
            }
            const std::size_t before = l.answerHead.size();
            l.answerHead.append(bytes.substr(0, kMaxHead - std::min(kMaxHead, before)));
            const std::size_t end = l.answerHead.find("\r\n\r\n");
            if (end == std::string::npos) {
                e.wire += bytes.size();
                bytes = {};
                continue;
            }
            e.wire += end + 4 - before;
            bytes.remove_prefix(end + 4 - before);
            const std::string head = l.answerHead.substr(0, end + 2);
            l.answerHead.clear();
            e.status = std::atoi(head.c_str() + std::min(head.size(), std::size_t(9)));
            if (e.status >= 100 && e.status < 200)
                continue; // an interim answer: the real one follows
            if (e.status == 206) {
                const std::string range = wire::field(head, "Content-Range");
                if (range.starts_with("bytes "))
                    e.from = std::strtoull(range.c_str() + 6, nullptr, 10);
            }
            const std::string length = wire::field(head, "Content-Length");
            if (e.method == "HEAD" || e.status == 204 || e.status == 304)
                l.answerBody.start(wire::Body::Kind::None);
            else if (wire::lower(wire::field(head, "Transfer-Encoding")).find("chunked") != std::string::npos)
                l.answerBody.start(wire::Body::Kind::Chunked);
            else if (!length.empty())
                l.answerBody.start(wire::Body::Kind::Length, std::strtoull(length.c_str(), nullptr, 10));
            else
                l.answerBody.start(wire::Body::Kind::UntilClose);
            l.inAnswerBody = true;
            if (l.answerBody.done())
                endAnswer(l, at);
        }
    }

    void endAnswer(Link& l, double at)
    {
        l.waiting.front()->ended = at;
        l.waiting.front()->whole = true;
        l.waiting.pop_front();
        l.inAnswerBody = false;
    }

    int upstream_;
    int listener_ = -1;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    std::thread thread_;
    mutable std::mutex mutex_;
    std::deque<Exchange> exchanges_; // a deque: the links point into it
};

// A host that never answers a connection: a listening socket whose queue
// of connections is full with one of its own that it never accepts, so
// that the system drops every other connection's first packet, as the
// network drops a firewalled or dead host's. A client's connection waits
// for as long as it bounds the wait.
class DeadHost {
public:
    DeadHost()
    {
        listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address = WireProxy::loopback(0);
        socklen_t length = sizeof address;
        // A queue of none holds one connection.
        if (listener_ < 0 || ::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
            ::listen(listener_, 0) != 0 ||
            ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length) != 0)
            return;
        filler_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (filler_ < 0 || ::connect(filler_, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0)
            return;
        // Another connection must find no answer.
        const int probe = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
        if (probe < 0)
            return;
        const bool waits = ::connect(probe, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 &&
                           errno == EINPROGRESS;
        pollfd p{probe, POLLOUT, 0};
        if (waits && ::poll(&p, 1, 300) == 0)
            port_ = ntohs(address.sin_port);
        ::close(probe);
    }
    ~DeadHost()
    {
        for (int fd : {filler_, listener_})
            if (fd >= 0)
                ::close(fd);
    }
    DeadHost(const DeadHost&) = delete;
    DeadHost& operator=(const DeadHost&) = delete;
    // 0 when it could not be made so.
    int port() const { return port_; }

private:
    int listener_ = -1, filler_ = -1, port_ = 0;
};

} // namespace bench
