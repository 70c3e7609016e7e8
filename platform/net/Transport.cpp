#include "platform/net/Transport.h"

#include "platform/foundation/Strings.h"
#include "platform/net/CurlLibrary.h"
#include "platform/net/HTTPSessionManager.h"
#include "platform/net/QtSession.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QSocketNotifier>
#include <QtCore/QTimer>
#include <QtCore/QUrl>
#include <QtNetwork/QNetworkCookie>


#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

namespace net::detail {

fnd::Error urlError(long code)
{
    // The descriptions the phone shows for these failures.
    const char* text = "未知错误";
    switch (code) {
    case kErrorCancelled: text = "已取消"; break;
    case kErrorBadURL: text = "错误的URL"; break;
    case kErrorTimedOut: text = "请求超时。"; break;
    case kErrorUnsupportedURL: text = "不支持的URL"; break;
    case kErrorCannotFindHost: text = "未能找到使用指定主机名的服务器。"; break;
    case kErrorCannotConnect: text = "未能连接到服务器。"; break;
    case kErrorConnectionLost: text = "网络连接已中断。"; break;
    case kErrorNotConnected: text = "似乎已断开与互联网的连接。"; break;
    case kErrorBadServerResponse: text = "服务器响应错误"; break;
    case kErrorSecureConnection: text = "发生了SSL错误，无法建立与该服务器的安全连接。"; break;
    default: break;
    }
    return fnd::Error{std::string(kURLErrorDomain), code, text};
}

fnd::Error unreadableReplyError(std::string_view domain, long code)
{
    return fnd::Error{std::string(domain), code, "数据格式不正确。"};
}

fnd::Error replyTooLargeError()
{
    return fnd::Error{std::string(kResponseErrorDomain), kErrorCannotDecodeContent, "资源超过了最大大小。"};
}

namespace {

// Only once an exchange has opened the library.
const CurlLibrary& curlApi() { return *curlLibrary(); }

} // namespace

fnd::Error transportError(int code)
{
    switch (code) {
    case CURLE_COULDNT_CONNECT:
        return urlError(kErrorCannotConnect);
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY:
        return urlError(kErrorCannotFindHost);
    case CURLE_OPERATION_TIMEDOUT:
        return urlError(kErrorTimedOut);
    case CURLE_GOT_NOTHING:
    case CURLE_SEND_ERROR:
    case CURLE_RECV_ERROR:
    case CURLE_PARTIAL_FILE:
    // An HTTP/2 stream reset or a broken connection says nothing of what
    // was asked: asked again, it may well come.
    case CURLE_HTTP2:
    case CURLE_HTTP2_STREAM:
        return urlError(kErrorConnectionLost);
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_CIPHER:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_ISSUER_ERROR:
    case CURLE_SSL_PINNEDPUBKEYNOTMATCH:
    case CURLE_SSL_INVALIDCERTSTATUS:
        return urlError(kErrorSecureConnection);
    case CURLE_UNSUPPORTED_PROTOCOL:
        return urlError(kErrorUnsupportedURL);
    case CURLE_URL_MALFORMAT:
        return urlError(kErrorBadURL);
    default:
        return urlError(kErrorUnknown);
    }
}

namespace {

class Multi;
using Clock = std::chrono::steady_clock;

// One exchange: its easy handle, what it sends and what came back so far.
struct Transfer {
    TransferId id = 0;
    CURL* easy = nullptr;
    curl_slist* headerList = nullptr;
    std::string body; // curl reads the request body from here
    std::string url;  // of the reply being read (redirects move it)
    Exchange exchange;
    bool tooLarge = false;
    bool http1 = false;        // the reply being read came over HTTP/1
    bool headerEnded = false;  // its fields were all there (the blank line came)
    bool added = false;        // in its multi handle
    bool aborted = false;      // ended from inside a callback: taken off once back
    bool held = false;         // its sink left a piece for later: no stall while it waits
    bool reached = false;      // a connection to the host was made
    bool statusCame = false;   // the request last sent (a redirect's too) had a status line back
    char words[CURL_ERROR_SIZE] = {}; // libcurl's own words for a failure
    // Without a byte for this long it fails (connecting included).
    std::optional<Clock::duration> stall;
    Clock::time_point lastByte;
    ExchangeDone done;
    BodySink sink;
    std::shared_ptr<Multi> multi;
};

std::unordered_map<TransferId, std::unique_ptr<Transfer>>& transfers()
{
    static auto* map = new std::unordered_map<TransferId, std::unique_ptr<Transfer>>();
    return *map;
}

// Easy handles are reset and kept for the next exchange (their buffers stay).
std::vector<CURL*>& idleHandles()
{
    static auto* handles = new std::vector<CURL*>();
    return *handles;
}

// Set once the application object goes: no event loop runs after.
bool endingTransfers = false;

// Inside libcurl's calls (its callbacks run there): libcurl refuses to add
// or take off a handle then, so starts and ends asked meanwhile wait in
// these until it returns.
int insideLibrary = 0;
std::vector<TransferId>& deferredStarts()
{
    static auto* ids = new std::vector<TransferId>();
    return *ids;
}
std::vector<TransferId>& deferredEnds()
{
    static auto* ids = new std::vector<TransferId>();
    return *ids;
}

// Deleting a notifier from inside its own signal is not safe: a queued call
// does it once the signal has returned.
void deleteLater(QSocketNotifier* notifier)
{
    notifier->disconnect();
    notifier->setEnabled(false);
    QObject* object = notifier;
    if (auto* app = QCoreApplication::instance(); app && !endingTransfers)
        QMetaObject::invokeMethod(app, [object] { delete object; }, Qt::QueuedConnection);
    else
        delete object;
}

// A multi handle with its connection cache, watched by the event loop.
class Multi : public std::enable_shared_from_this<Multi> {
public:
    Multi()
    {
        multi_ = curlApi().multi_init();
        curlApi().multi_setopt(multi_, CURLMOPT_SOCKETFUNCTION, &Multi::onSocket);
        curlApi().multi_setopt(multi_, CURLMOPT_SOCKETDATA, this);
        curlApi().multi_setopt(multi_, CURLMOPT_TIMERFUNCTION, &Multi::onTimer);
        curlApi().multi_setopt(multi_, CURLMOPT_TIMERDATA, this);
        // Six per host, as browsers and the platform's own clients keep.
        curlApi().multi_setopt(multi_, CURLMOPT_MAX_HOST_CONNECTIONS, 6L);
        timer_.setSingleShot(true);
        QObject::connect(&timer_, &QTimer::timeout, [this] { act(CURL_SOCKET_TIMEOUT, 0); });
        stallTimer_.setSingleShot(true);
        stallTimer_.setTimerType(Qt::PreciseTimer); // a bound stated in seconds holds to the millisecond
        QObject::connect(&stallTimer_, &QTimer::timeout, [this] { endStalled(); });
    }

    ~Multi()
    {
        curlApi().multi_cleanup(multi_); // may still call back to drop its sockets
        for (auto& [fd, watch] : watches_) {
            if (watch.read)
                deleteLater(watch.read);
            if (watch.write)
                deleteLater(watch.write);
        }
    }

    Multi(const Multi&) = delete;
    Multi& operator=(const Multi&) = delete;

    void add(CURL* easy) { curlApi().multi_add_handle(multi_, easy); }
    void remove(CURL* easy) { curlApi().multi_remove_handle(multi_, easy); }
    // The stall timer set for the first of this handle's exchanges due to stall.
    void watchStalls();

private:
    struct Watch {
        QSocketNotifier* read = nullptr;
        QSocketNotifier* write = nullptr;
    };

    static int onSocket(CURL*, curl_socket_t fd, int what, void* self, void*)
    {
        static_cast<Multi*>(self)->watch(fd, what);
        return 0;
    }

    static int onTimer(CURLM*, long timeoutMs, void* self)
    {
        QTimer& timer = static_cast<Multi*>(self)->timer_;
        if (timeoutMs < 0)
            timer.stop();
        else
            timer.start(static_cast<int>(std::min(timeoutMs, 24L * 3600 * 1000)));
        return 0;
    }

    // A socket keeps its notifiers while curl uses it: an exchange turns from
    // writing to reading and back on a kept connection, which only switches
    // them on and off.
    void watch(curl_socket_t fd, int what)
    {
        if (what == CURL_POLL_REMOVE) {
            if (auto it = watches_.find(fd); it != watches_.end()) {
                for (QSocketNotifier* notifier : {it->second.read, it->second.write})
                    if (notifier)
                        deleteLater(notifier);
                watches_.erase(it);
            }
            return;
        }
        auto& watch = watches_[fd];
        auto want = [&](QSocketNotifier*& notifier, QSocketNotifier::Type type, bool on, int event) {
            if (on && !notifier) {
                notifier = new QSocketNotifier(static_cast<qintptr>(fd), type);
                QObject::connect(notifier, &QSocketNotifier::activated, [this, fd, event] { act(fd, event); });
            } else if (notifier && notifier->isEnabled() != on) {
                notifier->setEnabled(on);
            }
        };
        want(watch.read, QSocketNotifier::Read, what & CURL_POLL_IN, CURL_CSELECT_IN);
        want(watch.write, QSocketNotifier::Write, what & CURL_POLL_OUT, CURL_CSELECT_OUT);
    }

    void act(curl_socket_t fd, int events);
    void endStalled();

    // Destroyed with the handle, after the cleanup's last call back: a queued
    // delete would never run once the event loop has gone. Qt lets a timer be
    // deleted from its own timeout, where the last exchange may end the handle.
    QTimer timer_;
    // Bytes only stamp their exchange: the timer, set for the earliest
    // bound, looks again when it fires.
    QTimer stallTimer_;
    CURLM* multi_ = nullptr;
    std::unordered_map<curl_socket_t, Watch> watches_;
};

// Downloads into a sink (pictures) keep connections of their own, as a
// phone's image loaders do: a screen of pictures never queues the requests
// its lists wait for.
enum Pool { Requests, Downloads, kPools };

std::shared_ptr<Multi>& multiSlot(Pool pool)
{
    static auto* multis = new std::shared_ptr<Multi>[kPools]();
    return multis[pool];
}

std::shared_ptr<Multi>& currentMulti(Pool pool)
{
    auto& multi = multiSlot(pool);
    if (!multi)
        multi = std::make_shared<Multi>();
    return multi;
}

// Takes the transfer out of the running set and returns its handle for reuse.
std::unique_ptr<Transfer> detach(TransferId id)
{
    auto& map = transfers();
    auto it = map.find(id);
    if (it == map.end())
        return nullptr;
    auto transfer = std::move(it->second);
    map.erase(it);
    if (transfer->added)
        transfer->multi->remove(transfer->easy);
    curlApi().slist_free_all(std::exchange(transfer->headerList, nullptr));
    curlApi().easy_reset(transfer->easy);
    auto& idle = idleHandles();
    if (idle.size() < 8)
        idle.push_back(transfer->easy);
    else
        curlApi().easy_cleanup(transfer->easy);
    transfer->easy = nullptr;
    return transfer;
}

// Starts and ends asked from inside libcurl, once it has returned.
void applyDeferred()
{
    for (TransferId id : std::exchange(deferredEnds(), {}))
        detach(id);
    for (TransferId id : std::exchange(deferredStarts(), {})) {
        auto it = transfers().find(id);
        if (it == transfers().end())
            continue;
        it->second->multi->add(it->second->easy);
        it->second->added = true;
    }
}

// Why an exchange failed, for the log, where its code does not say it all.
std::string failureWords(CURLcode result, const Transfer& transfer, int status)
{
    if (!transfer.reached && (result == CURLE_OPERATION_TIMEDOUT || result == CURLE_COULDNT_CONNECT))
        return "no connection";
    if (result == CURLE_TOO_MANY_REDIRECTS)
        return "too many redirects";
    // libcurl refuses a reply not starting with one (HTTP/0.9) as a scheme it does not speak.
    if (result == CURLE_UNSUPPORTED_PROTOCOL && transfer.reached && !transfer.statusCame)
        return "a reply without a status line";
    if (result == CURLE_UNSUPPORTED_PROTOCOL && status >= 300 && status <= 399)
        return "a redirect refused";
    if (transportError(result).code != kErrorUnknown || result == CURLE_WRITE_ERROR)
        return {}; // its code tells it, or the sink stopped it and knows why
    return transfer.words[0] ? std::string(transfer.words) : "libcurl's failure " + std::to_string(result);
}

void Multi::act(curl_socket_t fd, int events)
{
    auto keep = shared_from_this(); // a finished exchange may release the last owner
    int running = 0;
    ++insideLibrary;
    curlApi().multi_socket_action(multi_, fd, events, &running);
    if (--insideLibrary == 0)
        applyDeferred(); // an exchange ended meanwhile leaves no message behind
    int queued = 0;
    while (CURLMsg* message = curlApi().multi_info_read(multi_, &queued)) {
        if (message->msg != CURLMSG_DONE)
            continue;
        char* priv = nullptr;
        curlApi().easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, &priv);
        const CURLcode result = message->data.result;
        auto transfer = detach(reinterpret_cast<Transfer*>(priv)->id);
        Exchange exchange = std::move(transfer->exchange);
        if (transfer->tooLarge)
            exchange.error = replyTooLargeError();
        else if (result != CURLE_OK) {
            exchange.error = transportError(result);
            exchange.cause = failureWords(result, *transfer, exchange.status);
        }
        else if (exchange.status == 0)
            exchange.error = urlError(kErrorBadServerResponse);
        else if (!transfer->headerEnded)
            exchange.error = urlError(kErrorConnectionLost); // libcurl takes a header cut short for an empty reply
        transfer->done(std::move(exchange));
    }
}

void Multi::watchStalls()
{
    std::optional<Clock::time_point> first;
    for (const auto& [id, transfer] : transfers())
        if (transfer->multi.get() == this && transfer->stall && !transfer->aborted && !transfer->held)
            first = std::min(first.value_or(Clock::time_point::max()), transfer->lastByte + *transfer->stall);
    if (!first) {
        stallTimer_.stop();
        return;
    }
    const auto wait = std::chrono::ceil<std::chrono::milliseconds>(*first - Clock::now());
    stallTimer_.start(static_cast<int>(std::clamp<std::int64_t>(wait.count(), 0, 24LL * 3600 * 1000)));
}

// libcurl's own low-speed check averages over a window of seconds, and
// never runs while connecting: a silent link went 20 s for a bound of 15.
void Multi::endStalled()
{
    auto keep = shared_from_this();
    const auto now = Clock::now();
    std::vector<TransferId> stalled;
    for (const auto& [id, transfer] : transfers())
        if (transfer->multi.get() == this && transfer->stall && !transfer->aborted && !transfer->held &&
            now - transfer->lastByte >= *transfer->stall)
            stalled.push_back(id);
    for (TransferId id : stalled) {
        auto transfer = detach(id);
        if (!transfer)
            continue; // ended by an earlier one's `done`
        Exchange exchange = std::move(transfer->exchange);
        exchange.error = urlError(kErrorTimedOut);
        if (!transfer->reached)
            exchange.cause = "no connection";
        transfer->done(std::move(exchange));
    }
    watchStalls();
}

// Called once connected, before each request goes (a redirect's too).
int onConnected(void* user, char*, char*, int, int)
{
    auto& transfer = *static_cast<Transfer*>(user);
    transfer.reached = true;
    transfer.statusCame = false;
    return CURL_PREREQFUNC_OK;
}

std::size_t onBody(char* data, std::size_t size, std::size_t count, void* user)
{
    auto& transfer = *static_cast<Transfer*>(user);
    const std::size_t bytes = size * count;
    if (transfer.aborted)
        return 0;
    transfer.lastByte = Clock::now();
    if (transfer.sink) {
        switch (transfer.sink(transfer.exchange, std::string_view(data, bytes))) {
        case Sunk::Taken: return bytes;
        case Sunk::Later:
            transfer.held = true;
            return CURL_WRITEFUNC_PAUSE; // libcurl keeps the piece and gives it again once resumed
        case Sunk::Refused: break;
        }
        return 0;
    }
    if (transfer.exchange.body.size() + bytes > kMaxReplyBytes) {
        transfer.tooLarge = true;
        return 0; // ends the exchange
    }
    transfer.exchange.body.append(data, bytes);
    return bytes;
}

void storeCookies(const std::string& url, std::string_view field)
{
    const auto cookies = QNetworkCookie::parseCookies(QByteArray(field.data(), static_cast<qsizetype>(field.size())));
    if (!cookies.isEmpty())
        cookieJar().setCookiesFromUrl(cookies, QUrl(QString::fromStdString(url)));
}

std::size_t onHeader(char* data, std::size_t size, std::size_t count, void* user)
{
    auto& transfer = *static_cast<Transfer*>(user);
    const std::size_t bytes = size * count;
    if (transfer.aborted)
        return 0;
    transfer.lastByte = Clock::now();
    std::string_view line(data, bytes);
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r'))
        line.remove_suffix(1);
    if (line.empty()) {
        // The fields are all there (or a body's trailers end).
        const auto& headers = transfer.exchange.headers;
        transfer.headerEnded = true;
        transfer.exchange.lengthUntold =
            transfer.http1 && !headers.has("Content-Length") &&
            fnd::asciiLowercase(headers.get("Transfer-Encoding").value_or("")).find("chunked") == std::string::npos;
        return bytes;
    }
    if (line.starts_with("HTTP/")) {
        // A new reply (after an interim one or a redirect): its own fields only.
        transfer.exchange.headers = HeaderList();
        transfer.exchange.body.clear();
        transfer.http1 = line.starts_with("HTTP/1.");
        transfer.headerEnded = false;
        transfer.statusCame = true;
        const auto space = line.find(' ');
        transfer.exchange.status = space == std::string_view::npos ? 0 : std::atoi(std::string(line.substr(space + 1, 3)).c_str());
        char* effective = nullptr;
        curlApi().easy_getinfo(transfer.easy, CURLINFO_EFFECTIVE_URL, &effective);
        if (effective)
            transfer.url = effective;
        return bytes;
    }
    const auto colon = line.find(':');
    if (colon == std::string_view::npos || colon == 0)
        return bytes;
    const std::string name(line.substr(0, colon));
    std::string value = fnd::trimBytes(line.substr(colon + 1), " \t");
    if (fnd::asciiLowercase(name) == "set-cookie")
        storeCookies(transfer.url, value);
    auto& headers = transfer.exchange.headers;
    if (auto earlier = headers.get(name))
        value = *earlier + ", " + value;
    headers.set(name, std::move(value));
    return bytes;
}

std::string cookieHeader(const std::string& url)
{
    std::string out;
    for (const auto& cookie : cookieJar().cookiesForUrl(QUrl(QString::fromStdString(url)))) {
        if (!out.empty())
            out += "; ";
        out += cookie.toRawForm(QNetworkCookie::NameAndValueOnly).toStdString();
    }
    return out;
}

void configure(Transfer& transfer, const Request& request)
{
    CURL* easy = transfer.easy;
    curlApi().easy_setopt(easy, CURLOPT_URL, request.url.c_str());
    curlApi().easy_setopt(easy, CURLOPT_PRIVATE, static_cast<void*>(&transfer));
    curlApi().easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curlApi().easy_setopt(easy, CURLOPT_PROXY, ""); // no proxy from the environment
    curlApi().easy_setopt(easy, CURLOPT_WRITEFUNCTION, &onBody);
    curlApi().easy_setopt(easy, CURLOPT_WRITEDATA, &transfer);
    curlApi().easy_setopt(easy, CURLOPT_HEADERFUNCTION, &onHeader);
    curlApi().easy_setopt(easy, CURLOPT_HEADERDATA, &transfer);
    curlApi().easy_setopt(easy, CURLOPT_PREREQFUNCTION, &onConnected);
    curlApi().easy_setopt(easy, CURLOPT_PREREQDATA, &transfer);
    curlApi().easy_setopt(easy, CURLOPT_ERRORBUFFER, transfer.words);
    // Redirects are followed, never from https down to http.
    curlApi().easy_setopt(easy, CURLOPT_FOLLOWLOCATION, request.followRedirects ? 1L : 0L);
    curlApi().easy_setopt(easy, CURLOPT_MAXREDIRS, 50L);
    const bool secure = fnd::asciiLowercase(request.url.substr(0, 6)) == "https:";
    curlApi().easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, secure ? "https" : "http,https");
    curlApi().easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    // libcurl sends a request again on a new connection when the kept-alive
    // one it went out on is found closed, whatever its method; it never does
    // so for a request that opened its connection itself.
    if (!request.isRetryable())
        curlApi().easy_setopt(easy, CURLOPT_FRESH_CONNECT, 1L);
    if (request.stallInterval && *request.stallInterval > 0) {
        // Held by the multi handle's stall timer; libcurl's connect bound
        // is the same, for a host that never answers.
        transfer.stall = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(*request.stallInterval));
        curlApi().easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS,
                              static_cast<long>(std::ceil(*request.stallInterval * 1000)));
    }

    const std::string& method = request.method;
    if (method == "GET") {
        curlApi().easy_setopt(easy, CURLOPT_HTTPGET, 1L);
    } else if (method == "HEAD") {
        curlApi().easy_setopt(easy, CURLOPT_NOBODY, 1L);
    } else {
        if (method != "POST")
            curlApi().easy_setopt(easy, CURLOPT_CUSTOMREQUEST, method.c_str());
        if (method == "POST" || !request.body.empty()) {
            transfer.body = request.body;
            curlApi().easy_setopt(easy, CURLOPT_POSTFIELDS, transfer.body.data());
            curlApi().easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(transfer.body.size()));
        }
    }

    curl_slist* list = nullptr;
    for (const auto& [name, value] : request.headers)
        list = curlApi().slist_append(list, (name + ": " + value).c_str());
    if (!request.headers.has("Accept-Encoding"))
        list = curlApi().slist_append(list, "Accept-Encoding: gzip, deflate");
    if (!request.headers.has("Cookie"))
        if (auto cookies = cookieHeader(request.url); !cookies.empty())
            list = curlApi().slist_append(list, ("Cookie: " + cookies).c_str());
    // The body goes at once; curl's own defaults are left out.
    list = curlApi().slist_append(list, "Expect:");
    if (!request.headers.has("Accept"))
        list = curlApi().slist_append(list, "Accept:");
    transfer.headerList = list;
    curlApi().easy_setopt(easy, CURLOPT_HTTPHEADER, list);
}

// Exchanges started while libcurl cannot be opened: each fails from the
// event loop unless aborted first.
std::unordered_set<TransferId>& unsentFailures()
{
    static auto* ids = new std::unordered_set<TransferId>();
    return *ids;
}

TransferId failWithoutLibrary(TransferId id, ExchangeDone done)
{
    unsentFailures().insert(id);
    auto fail = [id, done = std::move(done)] {
        if (!unsentFailures().erase(id))
            return;
        Exchange exchange;
        exchange.error = transportError(CURLE_COULDNT_CONNECT);
        done(std::move(exchange));
    };
    if (auto* app = QCoreApplication::instance())
        QMetaObject::invokeMethod(app, std::move(fail), Qt::QueuedConnection);
    return id;
}

// Every exchange ended and every connection closed while Qt is still
// there: libcurl joins a name lookup's thread as its exchange is taken off.
void endTransfers()
{
    endingTransfers = true;
    std::vector<TransferId> running;
    for (const auto& [id, transfer] : transfers())
        running.push_back(id);
    for (TransferId id : running)
        detach(id);
    deferredStarts().clear();
    deferredEnds().clear();
    unsentFailures().clear();
    multiSlot(Requests).reset();
    multiSlot(Downloads).reset();
    for (CURL* easy : std::exchange(idleHandles(), {}))
        curlApi().easy_cleanup(easy);
    endingTransfers = false;
}

} // namespace

TransferId startTransfer(const Request& request, ExchangeDone done, BodySink sink)
{
    static TransferId nextId = 1;
    if (!curlLibrary())
        return failWithoutLibrary(nextId++, std::move(done));
    // Ended when the Qt application object goes, inside main(): a lookup's
    // thread left running meets the libraries' globals as the process exits.
    static bool registered = false;
    if (!std::exchange(registered, true))
        qAddPostRoutine([] {
            registered = false;
            endTransfers();
        });

    auto transfer = std::make_unique<Transfer>();
    transfer->id = nextId++;
    transfer->url = request.url;
    transfer->done = std::move(done);
    transfer->sink = std::move(sink);
    transfer->multi = currentMulti(transfer->sink ? Downloads : Requests);
    auto& idle = idleHandles();
    if (idle.empty()) {
        transfer->easy = curlApi().easy_init();
    } else {
        transfer->easy = idle.back();
        idle.pop_back();
    }
    configure(*transfer, request);
    transfer->lastByte = Clock::now();
    const TransferId id = transfer->id;
    Transfer& ref = *transfer;
    transfers().emplace(id, std::move(transfer));
    if (insideLibrary > 0) {
        deferredStarts().push_back(id);
    } else {
        ref.multi->add(ref.easy); // the multi's timer starts the exchange from the event loop
        ref.added = true;
    }
    if (ref.stall)
        ref.multi->watchStalls();
    return id;
}

void abortTransfer(TransferId id)
{
    if (unsentFailures().erase(id))
        return;
    if (insideLibrary == 0) {
        detach(id);
        return;
    }
    // Its handle may be the one libcurl is calling back for: taken off once
    // libcurl has returned, and silent until then.
    if (auto it = transfers().find(id); it != transfers().end() && !it->second->aborted) {
        it->second->aborted = true;
        deferredEnds().push_back(id);
    }
}

void resumeTransfer(TransferId id)
{
    auto it = transfers().find(id);
    if (it == transfers().end() || !it->second->held || it->second->aborted)
        return;
    Transfer& transfer = *it->second;
    transfer.held = false;
    transfer.lastByte = Clock::now();
    auto multi = transfer.multi; // the piece given again may end the exchange
    // libcurl hands the kept piece to the sink from inside this call, and
    // tells here, not later, of one refused: the exchange ends with it.
    ++insideLibrary;
    const CURLcode result = curlApi().easy_pause(transfer.easy, CURLPAUSE_CONT);
    if (--insideLibrary == 0)
        applyDeferred();
    if (result != CURLE_OK)
        if (auto refused = detach(id)) {
            Exchange exchange = std::move(refused->exchange);
            exchange.error = transportError(result);
            refused->done(std::move(exchange));
        }
    multi->watchStalls();
}

void closeIdleConnections()
{
    if (!curlLibraryOpened())
        return; // nothing was ever connected
    // A fresh connection cache for what comes next; the old one closes its
    // connections once the exchanges still on it have ended.
    for (Pool pool : {Requests, Downloads})
        if (multiSlot(pool))
            multiSlot(pool) = std::make_shared<Multi>();
}

} // namespace net::detail
