/*
 * Runs each request as a DataTask from start() to a single callback on the main run loop. start()
 * registers the task, then hands it to the transport and sets a timer; whichever of reply,
 * time-out or cancel comes first calls Impl::finish, and the others then find `finished` set and
 * do nothing. A reply is turned into an Outcome by judgeReply, and deliver posts that to the run
 * loop, where the callbacks are taken out of the task and one is called. The registry in
 * runningTasks() owns tasks while they run, whereas a manager knows its own only weakly.
 */
#include "platform/net/HTTPSessionManager.h"

#include "platform/foundation/JsonFull.h"
#include "platform/foundation/JsonUtil.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Strings.h"
#include "platform/net/ContentCoding.h"
#include "platform/net/CookieStore.h"
#include "platform/net/NetworkActivityIndicator.h"
#include "platform/net/Reachability.h"
#include "platform/net/QtSession.h"
#include "platform/net/Transport.h"

#include <QtCore/QUrl>

#include <algorithm>
#include <cctype>

namespace net {

namespace detail {

CookieJar& cookieJar()
{
    // Lives for the process, like the run loop.
    static auto* jar = new CookieJar();
    return *jar;
}

} // namespace detail

namespace {

// The outcome of one exchange, computed when the reply finishes and handed
// to the callbacks later on the run loop.
struct Outcome {
    // When set, the other fields are not looked at.
    std::optional<fnd::Error> error;
    JsonValue value;
    std::string body; // bytes tasks: the body as read (inflated)
    std::string contentType; // and its Content-Type field as sent
};

// Codes without their own phrase fall to their hundred's: 418 gives "客户端错误", 302 gives "重定向", and
// anything below 300 gives "信息".
std::string statusPhrase(int status)
{
    switch (status) {
    case 400: return "错误请求";
    case 401: return "未授权";
    case 403: return "禁止";
    case 404: return "未找到";
    case 405: return "不允许的方法";
    case 408: return "请求超时";
    case 413: return "请求实体过大";
    case 429: return "请求过多";
    case 500: return "内部服务器错误";
    case 501: return "未实现";
    case 502: return "错误网关";
    case 503: return "服务不可用";
    case 504: return "网关超时";
    default: break;
    }
    if (status >= 500)
        return "服务器错误";
    if (status >= 400)
        return "客户端错误";
    if (status >= 300)
        return "重定向";
    return "信息";
}

std::string lower(std::string_view text) { return fnd::asciiLowercase(text); }
std::string trim(std::string_view text) { return fnd::trimBytes(text, " \t"); }

// Checks run in a fixed order: undo the coding, compare the content type, look at the status, and
// only then read the body. The first failure in decoding ends it at once, while the type and
// status checks share outcome.error, the later one overwriting the earlier.
Outcome judgeReply(int status, const HeaderList& headers, std::string body,
                   const std::vector<std::string>& acceptableTypes, bool parseJSON, bool everyStatus)
{
    Outcome outcome;
    // The transport hands the body over as it came.
    if (auto encoding = headers.get("Content-Encoding"); encoding && !body.empty()) {
        detail::ContentDecoder decoder(*encoding);
        std::string plain;
        bool tooLarge = false;
        // The size is tested before appending, so `plain` never passes kMaxReplyBytes (16 << 20,
        // or 16777216 bytes). With 16777210 bytes held, a piece of 6 still fits and one of 7 stops
        // the decoder. `tooLarge` then tells this stop from a broken stream, as both make feed or
        // finish return false.
        const auto keep = [&](std::string_view piece) {
            tooLarge = plain.size() + piece.size() > kMaxReplyBytes;
            if (!tooLarge)
                plain.append(piece);
            return !tooLarge;
        };
        if (!decoder.feed(body, keep) || !decoder.finish(keep)) {
            outcome.error = tooLarge ? detail::replyTooLargeError()
                                     : detail::unreadableReplyError(kResponseErrorDomain, kErrorCannotDecodeContent);
            return outcome;
        }
        body = std::move(plain);
    }

    // "Text/HTML; charset=gbk" becomes "text/html". Without a Content-Type field this stays empty,
    // so a body that has bytes is refused unless the list holds an empty entry.
    std::string mime;
    if (auto contentType = headers.get("Content-Type")) {
        std::string_view view = *contentType;
        if (auto semi = view.find(';'); semi != std::string_view::npos)
            view = view.substr(0, semi);
        mime = lower(trim(view));
    }
    // An empty body has no type to judge, so a reply with no content passes whatever its header
    // says.
    if (!body.empty() && std::find(acceptableTypes.begin(), acceptableTypes.end(), mime) == acceptableTypes.end()) {
        fnd::logDebug("reply of unacceptable content type " + mime);
        outcome.error = detail::unreadableReplyError(kResponseErrorDomain, kErrorCannotDecodeContent);
    }
    // Placed after the type check so that its error replaces that one: a 404 with an image as its
    // body reports "请求失败：未找到 (404)", not an unreadable reply. With everyStatus on, a type error
    // found above still stands.
    if ((status < 200 || status > 299) && !everyStatus)
        outcome.error = fnd::Error{std::string(kResponseErrorDomain), kErrorBadServerResponse,
                                   "请求失败：" + statusPhrase(status) + " (" + std::to_string(status) + ")"};
    if (outcome.error)
        return outcome;
    // Bytes tasks leave here, with the Content-Type untrimmed and its parameters kept for the
    // caller.
    if (!parseJSON) {
        outcome.body = std::move(body);
        outcome.contentType = headers.get("Content-Type").value_or("");
        return outcome;
    }

    std::shared_ptr<const fnd::JsonDocument> document;
    fnd::Error parseError;
    if (!fnd::parseJsonDocument(body, document, &parseError)) {
        // The parser's words are for the log; the member is shown the phone's.
        fnd::logDebug("reply not read as JSON: " + parseError.message);
        outcome.error = detail::unreadableReplyError(kJSONErrorDomain, kErrorInvalidJSON);
        return outcome;
    }
    // The document may be null even though parsing succeeded, for an empty body; the caller then
    // gets a JsonValue that compares equal to nullptr.
    outcome.value = JsonValue(std::move(document));
    return outcome;
}

// These references keep a task alive when its caller has thrown away the returned pointer.
// Impl::finish takes the task out again.
std::vector<std::shared_ptr<DataTask>>& runningTasks()
{
    static std::vector<std::shared_ptr<DataTask>> tasks;
    return tasks;
}

} // namespace

// ---- DataTask ----

struct DataTask::Impl {
    // Keeps the manager alive until delivery or drop, so a caller may let go of it right after
    // sending. The manager's own list is weak, which avoids a cycle.
    std::shared_ptr<HTTPSessionManager> manager;
    std::vector<std::string> acceptableTypes;
    bool acceptsEveryStatus = false;
    Success success;
    BytesSuccess bytesSuccess; // set for a bytes task, which parses nothing
    Failure failure;
    // 0 means no transfer: not started, already over or aborted.
    detail::TransferId transfer = 0;
    fnd::RunLoop::TaskId timeoutId = 0;
    bool finished = false; // the exchange is over (by reply, time-out or cancel)
    bool dropped = false;  // nobody gets called

    // Ends the exchange once: stops the timer, the spinner count and the
    // reply, and forgets the task as running.
    static void finish(DataTask& task)
    {
        auto& impl = *task.impl_;
        // Raised first, so anything that arrives for this task from here on sees the exchange as
        // over.
        impl.finished = true;
        if (impl.timeoutId) {
            fnd::RunLoop::main().cancel(impl.timeoutId);
            impl.timeoutId = 0;
        }
        // Balances the increment in start(). Callers test `finished` before coming here, so one
        // task is not counted down twice.
        NetworkActivityIndicator::shared().decrement();
        // The id is zeroed before the abort. onFinished zeroes it beforehand, so a transfer that
        // ended by itself is not aborted.
        if (auto transfer = std::exchange(impl.transfer, 0))
            detail::abortTransfer(transfer);
        auto& tasks = runningTasks();
        tasks.erase(std::remove_if(tasks.begin(), tasks.end(), [&](const auto& t) { return t.get() == &task; }),
                    tasks.end());
    }

    static void deliver(const std::shared_ptr<DataTask>& task, Outcome outcome)
    {
        // Posted even when the outcome is known at once, so no callback runs inside the call that
        // sent or cancelled the request. The lambda holds the task, which has already left the
        // registry.
        fnd::RunLoop::main().post([task, outcome = std::move(outcome)] {
            auto& impl = *task->impl_;
            // Moved out before any check, so the manager and callbacks are released when this
            // lambda ends, whichever way it returns. A callback that captured its own task would
            // otherwise keep both alive for good.
            auto manager = std::move(impl.manager);
            auto success = std::move(impl.success);
            auto bytesSuccess = std::move(impl.bytesSuccess);
            auto failure = std::move(impl.failure);
            // drop() may have run between the post and now; the task was over by then, but its
            // callbacks must still stay silent.
            if (impl.dropped || !manager)
                return;
            // No owner set at all means deliver; only an owner that was set and has since gone
            // silences the reply.
            if (manager->owner_ && manager->owner_->expired())
                return;
            if (outcome.error) {
                if (failure)
                    failure(*outcome.error);
            } else if (bytesSuccess) {
                bytesSuccess(std::move(outcome.body), std::move(outcome.contentType));
            } else if (success) {
                success(outcome.value);
            }
        });
    }

    static void onFinished(const std::shared_ptr<DataTask>& task, detail::Exchange exchange)
    {
        auto& impl = *task->impl_;
        // A time-out, cancel or drop got here first and has settled the outcome.
        if (impl.finished)
            return;
        impl.transfer = 0; // over already
        finish(*task);
        task->state_ = State::Completed;
        task->responseHeaders_ = std::move(exchange.headers);

        Outcome outcome;
        if (exchange.error) {
            outcome.error = std::move(exchange.error);
        } else {
            task->statusCode_ = exchange.status;
            outcome = judgeReply(task->statusCode_, task->responseHeaders_, std::move(exchange.body),
                                 impl.acceptableTypes, !impl.bytesSuccess, impl.acceptsEveryStatus);
        }
        // The address goes through redactURL before it is logged.
        if (outcome.error)
            fnd::logDebug("request failed: " + fnd::redactURL(task->request_.url) + ": " + outcome.error->message);
        deliver(task, std::move(outcome));
    }

    // Time-out or cancel: the reply is abandoned and the failure delivered.
    static void abandon(const std::shared_ptr<DataTask>& task, fnd::Error error, State state)
    {
        // A second ending, such as a time-out after the reply, must not deliver again.
        if (task->impl_->finished)
            return;
        finish(*task);
        task->state_ = state;
        deliver(task, Outcome{std::move(error), nullptr});
    }

    // Differs from abandon in that nothing is delivered. It also works on a task that is already
    // over but whose delivery is still waiting: `dropped` silences that one, and the state stays
    // as it was.
    static void drop(const std::shared_ptr<DataTask>& task)
    {
        auto& impl = *task->impl_;
        impl.dropped = true;
        if (!impl.finished) {
            finish(*task);
            task->state_ = State::Cancelled;
        }
        // Cleared now, so whatever the callbacks captured is let go without waiting for the task
        // itself to die.
        impl.success = nullptr;
        impl.bytesSuccess = nullptr;
        impl.failure = nullptr;
        impl.manager.reset();
    }
};

DataTask::~DataTask() = default;

void DataTask::cancel()
{
    if (!impl_ || impl_->finished)
        return;
    // The registry or a pending delivery holds the task; find our owner.
    for (const auto& t : runningTasks())
        if (t.get() == this) {
            Impl::abandon(t, detail::urlError(kErrorCancelled), State::Cancelled);
            return;
        }
}

std::optional<std::string> DataTask::responseHeader(std::string_view name) const
{
    return responseHeaders_.get(name);
}

// ---- HTTPSessionManager ----

HTTPSessionManager::HTTPSessionManager()
    : serializer_(std::make_shared<RequestSerializer>()),
      acceptableContentTypes_{"application/json", "text/json", "text/html", "text/javascript"}
{
}

HTTPSessionManager::~HTTPSessionManager() = default;

std::shared_ptr<HTTPSessionManager> HTTPSessionManager::create()
{
    // The constructor is private, which rules out make_shared. A shared_ptr must own the manager
    // from the start because start() calls shared_from_this().
    return std::shared_ptr<HTTPSessionManager>(new HTTPSessionManager());
}

void HTTPSessionManager::setRequestSerializer(std::shared_ptr<RequestSerializer> serializer)
{
    // Null brings back a default serializer, so requestSerializer() has one to dereference.
    serializer_ = serializer ? std::move(serializer) : std::make_shared<RequestSerializer>();
}

void HTTPSessionManager::setAcceptableContentTypes(std::vector<std::string> types)
{
    // judgeReply compares these with a lowercased type that has lost its parameters, so an entry
    // like "text/html; charset=utf-8" would match nothing. Tasks already started keep the list
    // they copied.
    for (auto& t : types)
        t = lower(t);
    acceptableContentTypes_ = std::move(types);
}

void HTTPSessionManager::setOwner(std::weak_ptr<const void> owner) { owner_ = std::move(owner); }

std::shared_ptr<DataTask> HTTPSessionManager::dataTask(Request request, Success success, Failure failure)
{
    return start(std::move(request), std::move(success), nullptr, std::move(failure));
}

std::shared_ptr<DataTask> HTTPSessionManager::bytesTask(Request request, BytesSuccess success, Failure failure)
{
    if (!success)
        success = [](std::string, std::string) {};
    return start(std::move(request), nullptr, std::move(success), std::move(failure));
}

// The task is registered and counted before its address is checked, because a bad address ends
// through abandon, and finish() there undoes both steps. Every way out returns a task, even when
// it has already failed.
std::shared_ptr<DataTask> HTTPSessionManager::start(Request request, Success success, BytesSuccess bytesSuccess,
                                                    Failure failure)
{
    std::shared_ptr<DataTask> task(new DataTask());
    task->request_ = std::move(request);
    task->impl_ = std::make_unique<DataTask::Impl>();
    auto& impl = *task->impl_;
    impl.manager = shared_from_this();
    // Settings are copied into the task, so changing the manager later does not alter how a
    // running request is judged.
    impl.acceptableTypes = acceptableContentTypes_;
    impl.acceptsEveryStatus = acceptsEveryStatus_;
    impl.success = std::move(success);
    impl.bytesSuccess = std::move(bytesSuccess);
    impl.failure = std::move(failure);
    // Entries are weak and are not removed when a task ends, so each new request clears those
    // whose task is gone; otherwise a long-lived manager's list would keep growing.
    running_.erase(std::remove_if(running_.begin(), running_.end(), [](const auto& w) { return w.expired(); }),
                   running_.end());
    running_.push_back(task);
    runningTasks().push_back(task);
    NetworkActivityIndicator::shared().increment();

    const Request& req = task->request_;
    // StrictMode rejects a malformed address instead of repairing it. A relative one such as
    // "page.html" parses but has no host, so it counts as a bad address too.
    QUrl url = QUrl::fromEncoded(QByteArray::fromStdString(req.url), QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty()) {
        DataTask::Impl::abandon(task, detail::urlError(kErrorBadURL), DataTask::State::Completed);
        return task;
    }
    const QString scheme = url.scheme().toLower();
    if (scheme != "http" && scheme != "https") {
        DataTask::Impl::abandon(task, detail::urlError(kErrorUnsupportedURL), DataTask::State::Completed);
        return task;
    }

    // The transport's and timer's lambdas hold the task weakly, so neither prolongs its life; if
    // it is gone, they do nothing.
    std::weak_ptr<DataTask> weak = task;
    impl.transfer = detail::startTransfer(req, [weak](detail::Exchange exchange) {
        if (auto t = weak.lock())
            DataTask::Impl::onFinished(t, std::move(exchange));
    });
    // One timer covers the whole exchange and is not restarted when data arrives: a reply still
    // coming in when it fires is abandoned.
    impl.timeoutId = fnd::RunLoop::main().after(req.timeoutInterval, [weak] {
        if (auto t = weak.lock()) {
            // This timer has just fired, so its id is cleared to keep finish() from cancelling it.
            t->impl_->timeoutId = 0;
            DataTask::Impl::abandon(t, detail::urlError(kErrorTimedOut), DataTask::State::Completed);
        }
    });
    return task;
}

std::shared_ptr<DataTask> HTTPSessionManager::GET(const std::string& url, const fnd::Json* parameters,
                                                  Success success, Failure failure)
{
    return dataTask(serializer_->requestWithMethod("GET", url, parameters), std::move(success), std::move(failure));
}

std::shared_ptr<DataTask> HTTPSessionManager::POST(const std::string& url, const fnd::Json* parameters,
                                                   Success success, Failure failure)
{
    return dataTask(serializer_->requestWithMethod("POST", url, parameters), std::move(success), std::move(failure));
}

std::shared_ptr<DataTask> HTTPSessionManager::POST(const std::string& url, const fnd::Json* parameters,
                                                   const std::vector<FormFile>& files, Success success,
                                                   Failure failure)
{
    return dataTask(serializer_->multipartRequest("POST", url, parameters, files), std::move(success),
                    std::move(failure));
}

std::shared_ptr<DataTask> HTTPSessionManager::POSTBody(const std::string& url, std::string body,
                                                       std::string contentType, Success success, Failure failure)
{
    // Built without parameters, so that the body set next is the caller's bytes alone.
    Request request = serializer_->requestWithMethod("POST", url, nullptr);
    request.setBody(std::move(body), std::move(contentType));
    return dataTask(std::move(request), std::move(success), std::move(failure));
}

void HTTPSessionManager::invalidateAndCancel()
{
    // Taken into a local because drop releases the task's reference to this manager, which may be
    // the last one; the loop must not read members after that.
    auto tasks = std::move(running_);
    running_.clear();
    for (const auto& weak : tasks)
        if (auto task = weak.lock())
            DataTask::Impl::drop(task);
}

// ---- Shared state ----

void resetSharedSession(std::function<void()> completion)
{
    // Running tasks are not dropped here; resetSharedState does that.
    detail::cookieJar().setAllCookies({});
    detail::closeIdleConnections();
    fnd::RunLoop::main().post([completion = std::move(completion)] {
        if (completion)
            completion();
    });
}

void resetSharedState()
{
    // A copy, since each drop erases its task from the registry, which would upset a loop over the
    // registry itself. The copy also holds the tasks until the loop is done.
    auto tasks = runningTasks();
    for (const auto& task : tasks)
        DataTask::Impl::drop(task);
    runningTasks().clear();
    detail::cookieJar().setAllCookies({});
    detail::closeIdleConnections();
    Reachability::setForcedStatus(std::nullopt);
    NetworkActivityIndicator::shared().reset();
    setClientIdentity(ClientIdentity{});
}

// A task leaves the count when its exchange ends, which is before its callback runs: 0 here can
// still mean deliveries waiting on the run loop.
std::size_t runningTaskCount() { return runningTasks().size(); }

} // namespace net
