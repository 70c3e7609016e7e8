#include "sandbox/Sandbox.h"

#include "sandbox/ContentCoded.h"
#include "sandbox/Crypto.h"
#include "sandbox/Routes.h"

#include <httplib.h>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iostream>
#include <memory>
#include <mutex>
#include <optional>
#include <sstream>
#include <thread>
#include <tuple>

#ifndef PLUMGROVE_SANDBOX_DATA
#define PLUMGROVE_SANDBOX_DATA "sandbox/data"
#endif

namespace sandbox {

namespace {

// Three servers' worth of a client's kept connections, and some to spare.
constexpr std::size_t kServerThreads = 3 * 12 + 4;

bool sameName(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](unsigned char x, unsigned char y) {
               return std::tolower(x) == std::tolower(y);
           });
}

int hexValue(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Form decoding: "+" is a blank, %XX a byte.
std::string formDecode(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == '+') {
            out += ' ';
        } else if (c == '%' && i + 2 < text.size() && hexValue(text[i + 1]) >= 0 && hexValue(text[i + 2]) >= 0) {
            out += static_cast<char>(hexValue(text[i + 1]) * 16 + hexValue(text[i + 2]));
            i += 2;
        } else {
            out += c;
        }
    }
    return out;
}

std::vector<std::pair<std::string, std::string>> parsePairs(std::string_view text)
{
    std::vector<std::pair<std::string, std::string>> out;
    while (!text.empty()) {
        auto amp = text.find('&');
        std::string_view pair = text.substr(0, amp);
        if (!pair.empty()) {
            auto eq = pair.find('=');
            if (eq == std::string_view::npos)
                out.emplace_back(formDecode(pair), std::string());
            else
                out.emplace_back(formDecode(pair.substr(0, eq)), formDecode(pair.substr(eq + 1)));
        }
        if (amp == std::string_view::npos)
            break;
        text.remove_prefix(amp + 1);
    }
    return out;
}

void addParam(Json& params, const std::string& key, Json value)
{
    if (!params.contains(key)) {
        params[key] = std::move(value);
        return;
    }
    Json& existing = params[key];
    if (!existing.is_array())
        existing = Json::array({existing});
    existing.push_back(std::move(value));
}

std::string normalisedContentKey(std::string_view path, const std::vector<std::pair<std::string, std::string>>& items)
{
    std::string m, c, a;
    bool any = false;
    for (const auto& [k, v] : items) {
        if (k == "m") { m = v; any = true; }
        else if (k == "c") { c = v; any = true; }
        else if (k == "a") { a = v; any = true; }
    }
    if (!any)
        return std::string(path);
    return std::string(path) + "?m=" + m + "&c=" + c + "&a=" + a;
}

std::optional<Service> serviceFromName(std::string_view name)
{
    if (name == "account") return Service::Account;
    if (name == "content") return Service::Content;
    if (name == "community" || name == "community-test") return Service::Community;
    if (name == "web") return Service::Web;
    if (name == "web-test") return Service::WebTest;
    return std::nullopt;
}

// A route's key as route() files it: no leading "/", and a content query's
// module, controller and action in their fixed order.
std::string routeKey(std::string path)
{
    if (!path.empty() && path.front() == '/')
        path.erase(0, 1);
    if (auto q = path.find('?'); q != std::string::npos)
        path = normalisedContentKey(path.substr(0, q), parsePairs(std::string_view(path).substr(q + 1)));
    return path;
}

// The service's own answer of a status it failed with.
Reply failureReply(Service service, int status, std::string_view text)
{
    switch (service) {
    case Service::Account:
        return Reply::jsonAsHTML(accountEnvelope(std::to_string(status), text), status);
    case Service::Content:
        return Reply::jsonAsHTML(contentEnvelope(nullptr, status), status);
    case Service::Community:
        return Reply::json(communityEnvelope(status, text, 0), status);
    case Service::Web:
    case Service::WebTest:
        return Reply::html("<!DOCTYPE html><html><body><p>" + std::string(text) + "</p></body></html>", status);
    }
    return Reply{};
}

// Calls `fn` with every accepted connection of the server on `port`: a
// descriptor of its own for the connection (closed after), the number the
// server library holds it by, and the peer's port. Other threads open and
// close descriptors all the while, so a number may name another file a
// moment after it was looked at: each is taken as a copy first (pidfd_getfd,
// which the kernel does in one step) and looked at through that copy, which
// stays the same file whatever becomes of the number. One look at a time
// (`lookMutex`): another look's copies would pass for the server library's
// connections, and a number handed to `fn` could then name a copy that its
// taker closes and another file takes.
std::mutex lookMutex;

template <class Fn>
void forEachConnection(int port, Fn&& fn)
{
    std::lock_guard lock(lookMutex);
    // Called by number: glibc 2.36 declares the wrappers for C only.
    const int self = static_cast<int>(::syscall(SYS_pidfd_open, ::getpid(), 0));
    if (self < 0) {
        static std::once_flag told;
        std::call_once(told, [] { std::perror("sandbox: the process's connections cannot be looked at"); });
        return;
    }
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd", ec)) {
        const int number = std::atoi(entry.path().filename().c_str());
        const int fd = static_cast<int>(::syscall(SYS_pidfd_getfd, self, number, 0));
        if (fd < 0)
            continue; // closed meanwhile
        struct stat st {};
        sockaddr_storage local{};
        socklen_t len = sizeof local;
        int listening = 0;
        socklen_t optLen = sizeof listening;
        sockaddr_storage peer{};
        socklen_t peerLen = sizeof peer;
        auto portOf = [](const sockaddr_storage& address) {
            if (address.ss_family == AF_INET)
                return static_cast<int>(ntohs(reinterpret_cast<const sockaddr_in*>(&address)->sin_port));
            if (address.ss_family == AF_INET6)
                return static_cast<int>(ntohs(reinterpret_cast<const sockaddr_in6*>(&address)->sin6_port));
            return -1;
        };
        if (fstat(fd, &st) == 0 && S_ISSOCK(st.st_mode) &&
            getsockname(fd, reinterpret_cast<sockaddr*>(&local), &len) == 0 && portOf(local) == port &&
            getsockopt(fd, SOL_SOCKET, SO_ACCEPTCONN, &listening, &optLen) == 0 && !listening &&
            getpeername(fd, reinterpret_cast<sockaddr*>(&peer), &peerLen) == 0)
            fn(fd, number, portOf(peer));
        ::close(fd);
    }
    ::close(self);
}

// Closes the connection a request came on, without an answer (or after
// `start`, the beginning of one): the server library's descriptor is pointed
// at /dev/null instead, so the socket goes at once (reset when asked) while
// the library ends its side of the exchange harmlessly. Called from the
// request's handler, on the thread that holds the connection: its number
// names it until the handler returns.
void closeUnanswered(int port, const httplib::Request& req, bool reset, std::string_view start = {})
{
    forEachConnection(port, [&](int fd, int number, int peerPort) {
        if (peerPort != req.remote_port)
            return;
        for (std::size_t sent = 0; sent < start.size();) {
            const ssize_t n = ::send(fd, start.data() + sent, start.size() - sent, MSG_NOSIGNAL);
            if (n <= 0)
                break;
            sent += static_cast<std::size_t>(n);
        }
        if (reset) {
            linger hard{1, 0};
            setsockopt(fd, SOL_SOCKET, SO_LINGER, &hard, sizeof hard);
        }
        const int null = ::open("/dev/null", O_RDWR | O_CLOEXEC);
        if (null < 0) {
            ::shutdown(fd, SHUT_RDWR);
            return;
        }
        ::dup2(null, number);
        ::close(null);
    });
}

// What goes of an answer cut inside its header: its status line and half
// its first field.
std::string headerCut(const Reply& reply)
{
    const std::string field = "Content-Type: " + reply.contentType + "\r\n";
    return "HTTP/1.1 " + std::to_string(reply.status) + (reply.status == 200 ? " OK" : " ") + "\r\n" +
           field.substr(0, field.size() / 2);
}

} // namespace

std::string_view faultName(Fault fault)
{
    switch (fault) {
    case Fault::Close: return "close";
    case Fault::Reset: return "reset";
    case Fault::CloseUnhandled: return "close-unhandled";
    case Fault::ServerError: return "server-error";
    case Fault::Garbage: return "garbage";
    case Fault::Truncated: return "truncated";
    case Fault::WrongType: return "wrong-type";
    case Fault::Stall: return "stall";
    case Fault::Slow: return "slow";
    case Fault::Cut: return "cut";
    case Fault::HeaderCut: return "header-cut";
    case Fault::Gzip: return "gzip";
    case Fault::Coding: return "coding";
    case Fault::Coded: return "coded";
    }
    return "";
}

std::optional<Fault> faultNamed(std::string_view name)
{
    for (Fault fault : {Fault::Close, Fault::Reset, Fault::CloseUnhandled, Fault::ServerError, Fault::Garbage,
                        Fault::Truncated, Fault::WrongType, Fault::Stall, Fault::Slow, Fault::Cut,
                        Fault::HeaderCut, Fault::Gzip, Fault::Coding, Fault::Coded})
        if (faultName(fault) == name)
            return fault;
    return std::nullopt;
}

std::string_view serviceName(Service service)
{
    switch (service) {
    case Service::Account: return "account";
    case Service::Content: return "content";
    case Service::Community: return "community";
    case Service::Web: return "web";
    case Service::WebTest: return "web-test";
    }
    return "";
}

// ---- RecordedRequest ----

std::optional<std::string> RecordedRequest::header(std::string_view name) const
{
    for (const auto& [k, v] : headers)
        if (sameName(k, name))
            return v;
    return std::nullopt;
}

std::optional<std::string> RecordedRequest::queryValue(std::string_view key) const
{
    for (const auto& [k, v] : queryItems)
        if (k == key)
            return v;
    return std::nullopt;
}

std::optional<std::string> RecordedRequest::formValue(std::string_view key) const
{
    for (const auto& [k, v] : formItems)
        if (k == key)
            return v;
    return std::nullopt;
}

std::optional<std::string> RecordedRequest::param(std::string_view key) const
{
    auto it = params.find(std::string(key));
    if (it == params.end() || it->is_null())
        return std::nullopt;
    const Json& v = it->is_array() && !it->empty() ? it->back() : *it;
    if (v.is_string())
        return v.get<std::string>();
    return v.dump();
}

// ---- Replies and envelopes ----

Reply Reply::json(const Json& value, int status)
{
    Reply r;
    r.status = status;
    // Without parameters, so that the server library compresses it for
    // clients that accept gzip.
    r.contentType = "application/json";
    r.body = value.dump(-1, ' ', false, Json::error_handler_t::replace);
    return r;
}

Reply Reply::jsonAsHTML(const Json& value, int status)
{
    Reply r = json(value, status);
    r.contentType = "text/html; charset=UTF-8";
    return r;
}

Reply Reply::html(std::string body, int status)
{
    Reply r;
    r.status = status;
    r.contentType = "text/html; charset=UTF-8";
    r.body = std::move(body);
    return r;
}

Reply Reply::text(std::string body, std::string contentType, int status)
{
    Reply r;
    r.status = status;
    r.contentType = std::move(contentType);
    r.body = std::move(body);
    return r;
}

Json accountEnvelope(std::string_view errnoText, std::string_view errinfo, Json data)
{
    Json out = Json::object();
    out["errno"] = std::string(errnoText);
    out["errinfo"] = std::string(errinfo);
    out["data"] = std::move(data);
    return out;
}

Json contentEnvelope(Json data, int errnoNumber)
{
    Json out = Json::object();
    out["errno"] = errnoNumber;
    out["data"] = std::move(data);
    return out;
}

Json communityEnvelope(int code, std::string_view message, long total, Json payload)
{
    Json out = Json::object();
    out["code"] = code;
    out["message"] = std::string(message);
    out["total"] = total;
    if (payload.is_object())
        for (auto it = payload.begin(); it != payload.end(); ++it)
            out[it.key()] = it.value();
    return out;
}

// ---- Sandbox ----

struct Sandbox::Impl {
    Options options;
    httplib::Server server;
    std::thread thread;
    int port = 0;
    std::atomic<bool> running{false};
    std::atomic<bool> listenEnded{false};

    std::shared_ptr<KeyPair> keys;

    mutable std::mutex logMutex;
    std::vector<RecordedRequest> log;
    // How many requests clearLog() took out of the log: the request logged
    // as number n (from 0) is log[n - cleared] while it is there.
    std::uint64_t cleared = 0;

    using RouteKey = std::tuple<Service, std::string, std::string>;
    std::mutex routeMutex;
    std::map<RouteKey, Handler> routes;
    struct FaultRule {
        Fault fault = Fault::Close;
        int times = -1; // negative: every time
        double kilobytesPerSecond = Sandbox::kSlowLinkRate; // Fault::Slow; Fault::Cut's, 0 for at once
        std::string coding = "binary"; // Fault::Coding's name, Fault::Coded's list
    };
    std::map<RouteKey, FaultRule> faults; // under routeMutex

    // Handlers run one at a time and own `state` while they run.
    std::mutex handlerMutex;
    Json state = Json::object();

    std::mutex holdMutex;
    std::condition_variable holdCv;
    std::uint64_t releaseGeneration = 0;
    bool stopping = false;

    std::mutex dataMutex;
    std::map<std::string, Json> dataCache;

    Sandbox* owner = nullptr;

    void handle(const httplib::Request& req, httplib::Response& res, std::string body, std::vector<Part> parts);
    RecordedRequest record(const httplib::Request& req, Service service, std::string path, std::string body,
                           std::vector<Part> parts) const;
    void waitForRelease(std::uint64_t generation);
    std::uint64_t currentGeneration();
    void shutDownConnections() const;
    // The fault the request meets, counted; none when its route has none.
    // `rate`: a slow link's; `coding`: the coding named.
    std::optional<Fault> takeFault(Service service, const std::string& method, const std::vector<std::string>& keys,
                                   double& rate, std::string& coding);
    static void spoil(Reply& reply, Fault fault);
    // A picture is named by its bytes (ETag), and a part of it is sent as a
    // part (206) when the request asks for one of that version.
    static void answerRanges(const httplib::Request& req, httplib::Response& res, std::string& body);
    // Writes `body` at `kilobytesPerSecond` (0: at once); ends early when
    // the server stops, or half-way through the answer when `cut`. Each
    // piece the connection takes is counted to the request logged as `logged`.
    void sendPaced(httplib::Response& res, std::string body, const std::string& contentType,
                   double kilobytesPerSecond, bool cut, std::uint64_t logged);
    // Counts `bytes` more (or fewer) of the answer body, from offset
    // `from`, to the request logged as `logged`, if the log still holds it.
    void countSent(std::uint64_t logged, std::size_t from, std::ptrdiff_t bytes);
};

void Sandbox::Impl::countSent(std::uint64_t logged, std::size_t from, std::ptrdiff_t bytes)
{
    std::lock_guard lock(logMutex);
    if (logged < cleared || logged - cleared >= log.size())
        return;
    RecordedRequest& rec = log[static_cast<std::size_t>(logged - cleared)];
    rec.sentFrom = from;
    rec.sentBytes += static_cast<std::size_t>(bytes); // wraps back when taken back
}

std::optional<Fault> Sandbox::Impl::takeFault(Service service, const std::string& method,
                                              const std::vector<std::string>& keys, double& rate,
                                              std::string& coding)
{
    for (const auto& key : keys) {
        auto it = faults.find({service, method, key});
        if (it == faults.end())
            continue;
        const Fault fault = it->second.fault;
        rate = it->second.kilobytesPerSecond;
        coding = it->second.coding;
        if (it->second.times > 0 && --it->second.times == 0)
            faults.erase(it);
        return fault;
    }
    return std::nullopt;
}

void Sandbox::Impl::sendPaced(httplib::Response& res, std::string body, const std::string& contentType,
                              double kilobytesPerSecond, bool cut, std::uint64_t logged)
{
    using Clock = std::chrono::steady_clock;
    const double bytesPerSecond = kilobytesPerSecond * 1000;
    // A fiftieth of a second's worth at a time, as a link's packets come.
    const auto piece = bytesPerSecond > 0 ? static_cast<std::size_t>(std::max(1.0, bytesPerSecond / 50))
                                          : std::size_t{64} << 10;
    auto shared = std::make_shared<const std::string>(std::move(body));
    const auto size = shared->size();
    res.set_content_provider(
        size, contentType,
        [this, shared, piece, bytesPerSecond, cut, size, logged, start = std::optional<Clock::time_point>(),
         first = std::size_t{0}](std::size_t offset, std::size_t length, httplib::DataSink& sink) mutable {
            if (!start) {
                start = Clock::now();
                first = offset; // a part asked for starts past 0
            }
            // The length told stays the whole answer's: the connection closes short of it.
            const std::size_t end = cut ? first + (size - first) / 2 : size;
            if (offset >= end)
                return false;
            if (bytesPerSecond > 0) {
                const auto due = *start + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(
                                              static_cast<double>(offset - first) / bytesPerSecond));
                std::unique_lock lock(holdMutex);
                if (holdCv.wait_until(lock, due, [&] { return stopping; }))
                    return false;
            }
            // Counted before they go, so that a client that has them finds
            // them counted; taken back when the connection did not take them.
            const std::size_t bytes = std::min({piece, length, end - offset});
            countSent(logged, first, static_cast<std::ptrdiff_t>(bytes));
            if (sink.write(shared->data() + offset, bytes))
                return true;
            countSent(logged, first, -static_cast<std::ptrdiff_t>(bytes));
            return false;
        });
}

void Sandbox::Impl::answerRanges(const httplib::Request& req, httplib::Response& res, std::string& body)
{
    if (!res.has_header("ETag")) {
        // The standard library's hash, not a loop of our own: a picture
        // may be tens of MB, and the thread sanitizer checks each byte
        // our code reads.
        const std::size_t h = std::hash<std::string_view>{}(body);
        char tag[20];
        std::snprintf(tag, sizeof tag, "\"%016llx\"", static_cast<unsigned long long>(h));
        res.set_header("ETag", tag);
    }
    if (req.ranges.empty())
        return;
    // The server slices the body by the request's ranges whatever the status
    // says: a part of another version is no answer, so the whole goes.
    if (req.has_header("If-Range") && req.get_header_value("If-Range") != res.get_header_value("ETag")) {
        const_cast<httplib::Request&>(req).ranges.clear();
        return;
    }
    // A range starting past the end, or the last 0 bytes, has nothing to
    // send: the whole's length alone, as servers tell it (the library would
    // name a range backwards).
    const auto [first, last] = req.ranges.size() == 1 ? req.ranges.front() : httplib::Range{0, -1};
    if ((first >= 0 && static_cast<std::size_t>(first) >= body.size()) || (first < 0 && last == 0)) {
        const_cast<httplib::Request&>(req).ranges.clear();
        res.status = 416;
        res.set_header("Content-Range", "bytes */" + std::to_string(body.size()));
        body.clear();
        return;
    }
    res.status = 206;
}

void Sandbox::Impl::spoil(Reply& reply, Fault fault)
{
    switch (fault) {
    case Fault::Garbage:
        reply.body = "<html><body>\x01\xfe not what was asked for";
        break;
    case Fault::Truncated:
        // Never empty: an empty body is a valid answer.
        reply.body = reply.body.size() < 2 ? std::string("{") : reply.body.substr(0, reply.body.size() / 2);
        break;
    case Fault::WrongType:
        reply.contentType = "text/plain; charset=utf-8";
        break;
    case Fault::Stall:
        reply.hold = true;
        break;
    default:
        break;
    }
}

RecordedRequest Sandbox::Impl::record(const httplib::Request& req, Service service, std::string path,
                                      std::string body, std::vector<Part> parts) const
{
    RecordedRequest rec;
    rec.service = service;
    rec.method = req.method;
    rec.path = std::move(path);
    rec.target = req.target;
    if (auto q = req.target.find('?'); q != std::string::npos)
        rec.query = req.target.substr(q + 1);
    for (const auto& [k, v] : req.headers) {
        if (k == "REMOTE_ADDR" || k == "REMOTE_PORT" || k == "LOCAL_ADDR" || k == "LOCAL_PORT")
            continue;
        rec.headers.emplace_back(k, v);
    }
    rec.body = std::move(body);
    rec.parts = std::move(parts);
    rec.queryItems = parsePairs(rec.query);

    const std::string contentType = req.get_header_value("Content-Type");
    const bool formType = contentType.rfind("application/x-www-form-urlencoded", 0) == 0;
    if (service == Service::Account && req.method == "POST" && !rec.body.empty() && rec.parts.empty()) {
        if (auto text = owner->decryptBody(rec.body)) {
            try {
                rec.decrypted = Json::parse(*text);
            } catch (const Json::exception&) {
            }
        }
    }
    if (formType && !rec.decrypted)
        rec.formItems = parsePairs(rec.body);

    for (const auto& [k, v] : rec.queryItems)
        addParam(rec.params, k, v);
    for (const auto& [k, v] : rec.formItems)
        addParam(rec.params, k, v);
    for (const auto& part : rec.parts)
        if (part.fileName.empty())
            addParam(rec.params, part.name, part.content);
    if (rec.decrypted && rec.decrypted->is_object())
        for (auto it = rec.decrypted->begin(); it != rec.decrypted->end(); ++it)
            rec.params[it.key()] = it.value();
    return rec;
}

void Sandbox::Impl::shutDownConnections() const
{
    forEachConnection(port, [](int fd, int, int) { ::shutdown(fd, SHUT_RDWR); });
}

std::uint64_t Sandbox::Impl::currentGeneration()
{
    std::lock_guard lock(holdMutex);
    return releaseGeneration;
}

void Sandbox::Impl::waitForRelease(std::uint64_t generation)
{
    std::unique_lock lock(holdMutex);
    holdCv.wait_for(lock, std::chrono::duration<double>(options.maxHoldSeconds),
                    [&] { return stopping || releaseGeneration != generation; });
}

void Sandbox::Impl::handle(const httplib::Request& req, httplib::Response& res, std::string body,
                           std::vector<Part> parts)
{
    // "/community/topic/info" -> service "community", path "topic/info".
    std::string_view full = req.path;
    if (!full.empty() && full.front() == '/')
        full.remove_prefix(1);
    auto slash = full.find('/');
    auto service = serviceFromName(full.substr(0, slash));
    if (!service) {
        res.status = 404;
        res.set_content("unknown service", "text/plain; charset=utf-8");
        return;
    }
    std::string path = slash == std::string_view::npos ? std::string() : std::string(full.substr(slash + 1));

    const auto received = std::chrono::steady_clock::now();
    RecordedRequest rec = record(req, *service, path, std::move(body), std::move(parts));
    rec.received = received;
    // Taken before the request shows in the log: a release that follows
    // the log entry always lets this reply go.
    const auto generation = currentGeneration();
    // A request shows in the log once its reply is decided, so a test that
    // waits for N requests knows their handlers have run.
    std::uint64_t number = 0;
    const auto logged = [&] {
        if (options.verbose)
            std::fprintf(stderr, "[sandbox] %s /%s/%s\n", rec.method.c_str(),
                         std::string(serviceName(*service)).c_str(), rec.path.c_str());
        std::lock_guard lock(logMutex);
        number = cleared + log.size();
        log.push_back(rec);
    };

    Handler handler;
    std::optional<Fault> fault;
    double rate = 0;
    std::string coding;
    {
        std::lock_guard lock(routeMutex);
        std::vector<std::string> keys;
        if (*service == Service::Content)
            keys.push_back(normalisedContentKey(path, rec.queryItems));
        keys.push_back(path);
        if (auto slash = path.rfind('/'); slash != std::string::npos)
            keys.push_back(path.substr(0, slash + 1) + "*");
        for (const auto& key : keys) {
            auto it = routes.find({*service, rec.method, key});
            if (it == routes.end() && rec.method == "HEAD")
                it = routes.find({*service, "GET", key});
            if (it != routes.end()) {
                handler = it->second;
                break;
            }
        }
        fault = takeFault(*service, rec.method, keys, rate, coding);
    }

    if (fault == Fault::CloseUnhandled) {
        logged();
        closeUnanswered(port, req, false);
        return;
    }
    Reply reply;
    if (fault == Fault::ServerError) {
        reply = failureReply(*service, 500, "服务器内部错误");
    } else if (!handler) {
        const bool page = *service == Service::Web || *service == Service::WebTest;
        reply = failureReply(*service, 404, page ? "页面不存在" : "接口不存在");
    } else {
        std::lock_guard lock(handlerMutex);
        try {
            reply = handler(rec, *owner);
        } catch (const std::exception& e) {
            reply = Reply::text(std::string("handler failed: ") + e.what(), "text/plain; charset=utf-8", 500);
        }
    }
    logged();
    if (fault == Fault::Close || fault == Fault::Reset || fault == Fault::HeaderCut) {
        closeUnanswered(port, req, fault == Fault::Reset, fault == Fault::HeaderCut ? headerCut(reply) : "");
        return;
    }
    if (fault)
        spoil(reply, *fault);
    if (reply.hold)
        waitForRelease(generation);

    res.status = reply.status;
    for (const auto& [k, v] : reply.headers)
        res.set_header(k, v);
    if (fault == Fault::Gzip || fault == Fault::Coding || fault == Fault::Coded) {
        // The whole, whatever part was asked for.
        const_cast<httplib::Request&>(req).ranges.clear();
        if (fault == Fault::Gzip)
            coding = "gzip";
        if (fault == Fault::Coding) {
            res.set_header("Content-Encoding", coding);
        } else if (auto codings = codingList(coding)) {
            if (auto encoded = codedBy(reply.body, *codings)) {
                reply.body = std::move(*encoded);
                std::string named;
                for (const auto& c : *codings)
                    named += (named.empty() ? "" : ", ") + c;
                res.set_header("Content-Encoding", named);
            }
        }
    } else if (reply.status == 200 && reply.contentType.starts_with("image/")) {
        answerRanges(req, res, reply.body);
    }
    if (fault == Fault::Slow || fault == Fault::Cut) {
        sendPaced(res, std::move(reply.body), reply.contentType, rate, fault == Fault::Cut, number);
        return;
    }
    // The part a range asks for, as the server library slices it: one
    // range from its first byte (to the end, or to its last one).
    std::size_t from = 0, bytes = reply.body.size();
    if (res.status == 206 && req.ranges.size() == 1 && req.ranges.front().first >= 0) {
        const auto [first, last] = req.ranges.front();
        const std::size_t end = last < 0 ? bytes : std::min(static_cast<std::size_t>(last) + 1, bytes);
        from = std::min(static_cast<std::size_t>(first), bytes);
        bytes = end > from ? end - from : 0;
    }
    // The body handed over, not copied: a picture may be tens of MB.
    res.body = std::move(reply.body);
    res.headers.erase("Content-Type");
    res.set_header("Content-Type", reply.contentType);
    countSent(number, from, static_cast<std::ptrdiff_t>(bytes));
}

Sandbox::Sandbox() : Sandbox(Options{}) {}

Sandbox::Sandbox(Options options) : impl_(std::make_unique<Impl>())
{
    impl_->options = std::move(options);
    impl_->owner = this;
    installRoutes(*this);
}

Sandbox::~Sandbox() { stop(); }

bool Sandbox::start()
{
    if (impl_->running)
        return true;
    // The server library writes without MSG_NOSIGNAL: a client that left
    // before its answer (timed out, or closed by a fault) must not end the
    // process.
    std::signal(SIGPIPE, SIG_IGN);
    auto& impl = *impl_;
    if (!impl.keys) {
        impl.keys = KeyPair::processKey(impl.options.rsaBits);
        if (!impl.keys)
            return false;
    }
    auto& server = impl.server;
    // Without it every keep-alive request waits for the delayed ACK (~40 ms).
    server.set_tcp_nodelay(true);
    server.set_keep_alive_timeout(impl.options.keepAliveSeconds);
    // A connection holds a thread for as long as it is kept alive. One port
    // stands for three servers, to each of which a client keeps up to twelve
    // (six for its requests, six for its pictures): with fewer threads a new
    // connection waits for an idle one's keep-alive to run out.
    server.new_task_queue = [] { return new httplib::ThreadPool(kServerThreads); };

    auto plain = [this](const httplib::Request& req, httplib::Response& res) {
        impl_->handle(req, res, req.body, {});
    };
    auto withReader = [this](const httplib::Request& req, httplib::Response& res,
                             const httplib::ContentReader& reader) {
        std::string body;
        std::vector<Part> parts;
        if (req.is_multipart_form_data()) {
            reader(
                [&](const httplib::MultipartFormData& file) {
                    parts.push_back(Part{file.name, file.filename, file.content_type, {}});
                    return true;
                },
                [&](const char* data, std::size_t n) {
                    parts.back().content.append(data, n);
                    return true;
                });
        } else {
            reader([&](const char* data, std::size_t n) {
                body.append(data, n);
                return true;
            });
        }
        impl_->handle(req, res, std::move(body), std::move(parts));
    };
    server.Get(".*", plain);
    server.Options(".*", plain);
    server.Post(".*", withReader);
    server.Put(".*", withReader);
    server.Patch(".*", withReader);
    server.Delete(".*", withReader);

    if (impl.options.port == 0) {
        impl.port = server.bind_to_any_port(impl.options.host);
        if (impl.port <= 0)
            return false;
    } else {
        if (!server.bind_to_port(impl.options.host, impl.options.port))
            return false;
        impl.port = impl.options.port;
    }
    {
        std::lock_guard lock(impl.holdMutex);
        impl.stopping = false;
    }
    impl.running = true;
    impl.listenEnded = false;
    impl.thread = std::thread([this] {
        impl_->server.listen_after_bind();
        impl_->listenEnded = true;
    });
    // stop() before the accept loop runs would be missed by the server and
    // leave the thread listening forever: wait until it is really up.
    while (!server.is_running() && !impl.listenEnded)
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    if (!server.is_running()) {
        impl.thread.join();
        impl.running = false;
        return false;
    }
    // The server library builds its table of method names on the first
    // request it reads, and its other threads find it built by a check the
    // thread sanitizer cannot see (the library is built without it). One
    // request of a method no route takes, answered before any other, builds
    // it; every later reading of a request follows that answer's sending.
    httplib::Request first;
    first.method = "TRACE";
    first.path = "/";
    httplib::Client(impl.options.host, impl.port).send(first);
    return true;
}

void Sandbox::stop()
{
    auto& impl = *impl_;
    if (!impl.running)
        return;
    {
        std::lock_guard lock(impl.holdMutex);
        impl.stopping = true;
    }
    impl.holdCv.notify_all();
    impl.server.stop();
    // The server library waits out every idle keep-alive connection before
    // its threads end; shutting those sockets down ends the wait at once.
    while (!impl.listenEnded) {
        impl.shutDownConnections();
        for (int i = 0; i < 20 && !impl.listenEnded; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    if (impl.thread.joinable())
        impl.thread.join();
    impl.running = false;
}

bool Sandbox::isRunning() const { return impl_->running; }
int Sandbox::port() const { return impl_->port; }

std::string Sandbox::baseURL(Service service) const
{
    std::string host = impl_->options.host;
    if (host.find(':') != std::string::npos)
        host = "[" + host + "]";
    const int port = impl_->options.publicPort > 0 ? impl_->options.publicPort : impl_->port;
    std::string root = "http://" + host + ":" + std::to_string(port) + "/";
    switch (service) {
    case Service::Account: return root + "account/";
    case Service::Content: return root + "content/index.php";
    case Service::Community: return root + "community/";
    case Service::Web: return root + "web/";
    case Service::WebTest: return root + "web-test/";
    }
    return root;
}

std::string Sandbox::publicKeyBase64() const { return impl_->keys ? impl_->keys->publicKeyBase64() : std::string(); }

Json Sandbox::settings() const
{
    Json out = Json::object();
    out["account_url"] = baseURL(Service::Account);
    out["content_url"] = baseURL(Service::Content);
    out["content_web_url"] = baseURL(Service::Content).substr(0, baseURL(Service::Content).rfind('/') + 1);
    out["community_url"] = baseURL(Service::Community);
    out["rsa_public_key"] = publicKeyBase64();
    out["web_url"] = baseURL(Service::Web);
    out["web_test_url"] = baseURL(Service::WebTest);
    out["account_web_url"] = baseURL(Service::Web) + "account/";
    out["forum_web_url"] = baseURL(Service::Web) + "forum/";
    const std::string community = baseURL(Service::Community);
    out["api_url"] = community;
    out["api_test_url"] = community.substr(0, community.size() - 1) + "-test/";
    // The payment stand-in tells this server of paid charges, as the payment service would.
    out["payment_notify_url"] = baseURL(Service::Community) + "pay/pingpp_notify";
    return out;
}

std::string Sandbox::settingsLines() const
{
    std::string out;
    Json s = settings();
    for (auto it = s.begin(); it != s.end(); ++it) {
        std::string key = it.key();
        std::transform(key.begin(), key.end(), key.begin(), [](unsigned char c) { return std::toupper(c); });
        out += "PLUMGROVE_" + key + "=" + it.value().get<std::string>() + "\n";
    }
    return out;
}

bool Sandbox::writeSettingsFile(const std::filesystem::path& path) const
{
    Json doc = Json::object();
    std::error_code ec;
    if (std::filesystem::exists(path, ec)) {
        std::ifstream in(path);
        std::stringstream text;
        text << in.rdbuf();
        try {
            if (!text.str().empty())
                doc = Json::parse(text.str());
        } catch (const Json::exception&) {
            return false; // never overwrite a file we cannot read
        }
        if (!doc.is_object())
            return false;
    }
    Json s = settings();
    for (auto it = s.begin(); it != s.end(); ++it)
        doc[it.key()] = it.value();
    if (path.has_parent_path())
        std::filesystem::create_directories(path.parent_path(), ec);
    auto tmp = path;
    tmp += ".tmp";
    {
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        out << doc.dump(2) << "\n";
        if (!out)
            return false;
    }
    std::filesystem::rename(tmp, path, ec);
    return !ec;
}

void Sandbox::route(Service service, std::string method, std::string path, Handler handler)
{
    std::lock_guard lock(impl_->routeMutex);
    impl_->routes[{service, std::move(method), routeKey(std::move(path))}] = std::move(handler);
}

void Sandbox::injectFault(Service service, std::string method, std::string path, Fault fault, int times)
{
    std::lock_guard lock(impl_->routeMutex);
    auto key = Impl::RouteKey{service, std::move(method), routeKey(std::move(path))};
    if (times == 0)
        impl_->faults.erase(key);
    else
        impl_->faults[key] = Impl::FaultRule{fault, times, fault == Fault::Cut ? 0 : kSlowLinkRate,
                                             fault == Fault::Coded ? "gzip" : "binary"};
}

void Sandbox::injectSlowLink(Service service, std::string method, std::string path, double kilobytesPerSecond,
                             int times)
{
    std::lock_guard lock(impl_->routeMutex);
    auto key = Impl::RouteKey{service, std::move(method), routeKey(std::move(path))};
    if (times == 0 || !(kilobytesPerSecond > 0))
        impl_->faults.erase(key);
    else
        impl_->faults[key] = Impl::FaultRule{Fault::Slow, times, kilobytesPerSecond};
}

bool Sandbox::injectFault(std::string_view spec)
{
    const auto equals = spec.rfind('=');
    if (equals == std::string_view::npos)
        return false;
    const std::string_view route = spec.substr(0, equals);
    std::string_view kind = spec.substr(equals + 1);
    int times = -1;
    if (const auto star = kind.find('*'); star != std::string_view::npos) {
        const std::string count(kind.substr(star + 1));
        char* end = nullptr;
        const long n = std::strtol(count.c_str(), &end, 10);
        if (count.empty() || *end != '\0' || n <= 0 || n > 1000000)
            return false;
        times = static_cast<int>(n);
        kind = kind.substr(0, star);
    }
    const auto first = route.find(':');
    const auto second = first == std::string_view::npos ? first : route.find(':', first + 1);
    if (second == std::string_view::npos)
        return false;
    const auto service = serviceFromName(route.substr(0, first));
    const std::string method(route.substr(first + 1, second - first - 1));
    // The coding takes a name (an HTTP token)...
    std::string coding;
    if (kind.starts_with("coding:")) {
        coding = kind.substr(7);
        kind = kind.substr(0, 6);
        const auto tokenByte = [](unsigned char c) {
            return std::isalnum(c) || std::string_view("!#$%&'*+-.^_`|~").find(char(c)) != std::string_view::npos;
        };
        if (coding.empty() || !std::all_of(coding.begin(), coding.end(), tokenByte))
            return false;
    } else if (kind.starts_with("coded:")) {
        // ...the coded answer a list of codings the sandbox codes by...
        coding = kind.substr(6);
        kind = kind.substr(0, 5);
        if (!codingList(coding))
            return false;
    }
    // ...only the slow link and the cut one a figure: a rate.
    double rate = 0;
    if (const auto colon = kind.find(':'); colon != std::string_view::npos) {
        const std::string figure(kind.substr(colon + 1));
        char* end = nullptr;
        rate = std::strtod(figure.c_str(), &end);
        if (figure.empty() || *end != '\0' || !(rate > 0 && rate <= 1e9))
            return false;
        kind = kind.substr(0, colon);
    }
    const auto fault = faultNamed(kind);
    if (!service || method.empty() || !fault || second + 1 >= route.size() || (fault == Fault::Slow && !(rate > 0)) ||
        (fault != Fault::Slow && fault != Fault::Cut && rate > 0))
        return false;
    std::string path(route.substr(second + 1));
    if (fault == Fault::Slow) {
        injectSlowLink(*service, method, std::move(path), rate, times);
    } else if (fault == Fault::Cut || !coding.empty()) {
        std::lock_guard lock(impl_->routeMutex);
        Impl::FaultRule rule{*fault, times, rate};
        if (!coding.empty())
            rule.coding = std::move(coding);
        impl_->faults[Impl::RouteKey{*service, method, routeKey(std::move(path))}] = std::move(rule);
    } else
        injectFault(*service, method, std::move(path), *fault, times);
    return true;
}

void Sandbox::clearFaults()
{
    std::lock_guard lock(impl_->routeMutex);
    impl_->faults.clear();
}

std::vector<RecordedRequest> Sandbox::requests() const
{
    std::lock_guard lock(impl_->logMutex);
    return impl_->log;
}

std::vector<RecordedRequest> Sandbox::requests(Service service, std::string_view path) const
{
    std::lock_guard lock(impl_->logMutex);
    std::vector<RecordedRequest> out;
    for (const auto& r : impl_->log)
        if (r.service == service && (path.empty() || r.path == path))
            out.push_back(r);
    return out;
}

std::optional<RecordedRequest> Sandbox::lastRequest() const
{
    std::lock_guard lock(impl_->logMutex);
    if (impl_->log.empty())
        return std::nullopt;
    return impl_->log.back();
}

std::optional<RecordedRequest> Sandbox::lastRequest(Service service, std::string_view path) const
{
    std::lock_guard lock(impl_->logMutex);
    for (auto it = impl_->log.rbegin(); it != impl_->log.rend(); ++it)
        if (it->service == service && (path.empty() || it->path == path))
            return *it;
    return std::nullopt;
}

std::size_t Sandbox::requestCount() const
{
    std::lock_guard lock(impl_->logMutex);
    return impl_->log.size();
}

void Sandbox::clearLog()
{
    std::lock_guard lock(impl_->logMutex);
    impl_->cleared += impl_->log.size();
    impl_->log.clear();
}

void Sandbox::releaseHeldReplies()
{
    {
        std::lock_guard lock(impl_->holdMutex);
        ++impl_->releaseGeneration;
    }
    impl_->holdCv.notify_all();
}

Json& Sandbox::state() { return impl_->state; }

void Sandbox::withState(const std::function<void(Json&)>& fn)
{
    std::lock_guard lock(impl_->handlerMutex);
    fn(impl_->state);
}

std::optional<std::string> Sandbox::decryptBody(std::string_view body) const
{
    if (!impl_->keys || body.empty())
        return std::nullopt;
    std::string out;
    while (true) {
        auto bar = body.find('|');
        auto bytes = base64Decode(body.substr(0, bar));
        if (!bytes)
            return std::nullopt;
        auto plain = impl_->keys->decrypt(*bytes);
        if (!plain)
            return std::nullopt;
        out += *plain;
        if (bar == std::string_view::npos)
            break;
        body.remove_prefix(bar + 1);
    }
    return out;
}

std::string Sandbox::encryptPiece(std::string_view text) const
{
    if (!impl_->keys)
        return {};
    auto bytes = impl_->keys->encrypt(text);
    return bytes ? base64Encode(*bytes) : std::string();
}

const Json& Sandbox::data(const std::string& name)
{
    std::lock_guard lock(impl_->dataMutex);
    auto it = impl_->dataCache.find(name);
    if (it != impl_->dataCache.end())
        return it->second;
    Json value;
    std::ifstream in(impl_->options.dataDir / (name + ".json"));
    if (in) {
        std::stringstream text;
        text << in.rdbuf();
        try {
            value = Json::parse(text.str());
        } catch (const Json::exception& e) {
            std::fprintf(stderr, "[sandbox] %s.json: %s\n", name.c_str(), e.what());
        }
    } else {
        std::fprintf(stderr, "[sandbox] no data file %s.json\n", name.c_str());
    }
    return impl_->dataCache.emplace(name, std::move(value)).first->second;
}

const std::filesystem::path& Sandbox::dataDir() const { return impl_->options.dataDir; }

std::filesystem::path Sandbox::defaultDataDir() { return PLUMGROVE_SANDBOX_DATA; }

} // namespace sandbox
