#include "platform/net/HTTPSessionManager.h"

#include "platform/foundation/JsonFull.h"
#include "platform/foundation/JsonUtil.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Strings.h"
#include "platform/net/CookieStore.h"
#include "platform/net/NetworkActivityIndicator.h"
#include "platform/net/Reachability.h"
#include "platform/net/QtSession.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QUrl>
#include <QtNetwork/QNetworkAccessManager>
#include <QtNetwork/QNetworkReply>
#include <QtNetwork/QNetworkRequest>

#include <zlib.h>

#include <algorithm>
#include <cctype>

namespace net {

namespace detail {

SharedSession& sharedSession()
{
    // Lives for the process, like the run loop: replies may still be in
    // flight when static destructors run.
    static SharedSession* session = [] {
        auto* s = new SharedSession();
        s->manager = new QNetworkAccessManager();
        s->jar = new CookieJar();
        s->manager->setCookieJar(s->jar); // the manager owns the jar
        s->manager->setRedirectPolicy(QNetworkRequest::NoLessSafeRedirectPolicy);
        return s;
    }();
    return *session;
}

} // namespace detail

using detail::sharedSession;

namespace {

// The outcome of one exchange, computed when the reply finishes and handed
// to the callbacks later on the run loop.
struct Outcome {
    std::optional<fnd::Error> error;
    JsonValue value;
};

fnd::Error urlError(long code, std::string message)
{
    return fnd::Error{std::string(kURLErrorDomain), code, std::move(message)};
}

fnd::Error transportError(QNetworkReply::NetworkError error)
{
    switch (error) {
    case QNetworkReply::ConnectionRefusedError:
        return urlError(kErrorCannotConnect, "未能连接到服务器。");
    case QNetworkReply::RemoteHostClosedError:
        return urlError(kErrorConnectionLost, "网络连接已中断。");
    case QNetworkReply::HostNotFoundError:
        return urlError(kErrorCannotFindHost, "未能找到使用指定主机名的服务器。");
    case QNetworkReply::TimeoutError:
        return urlError(kErrorTimedOut, "请求超时。");
    case QNetworkReply::OperationCanceledError:
        return urlError(kErrorCancelled, "已取消");
    case QNetworkReply::SslHandshakeFailedError:
        return urlError(kErrorSecureConnection, "发生了SSL错误，无法建立与该服务器的安全连接。");
    case QNetworkReply::TemporaryNetworkFailureError:
    case QNetworkReply::NetworkSessionFailedError:
        return urlError(kErrorNotConnected, "似乎已断开与互联网的连接。");
    case QNetworkReply::ProtocolUnknownError:
        return urlError(kErrorUnsupportedURL, "不支持的URL");
    default:
        return urlError(kErrorUnknown, "未知错误");
    }
}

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

// gzip (or zlib-wrapped deflate) body into plain bytes; none when it is not one.
std::optional<std::string> inflateBody(const std::string& body, bool gzip)
{
    z_stream zs{};
    if (inflateInit2(&zs, gzip ? 16 + MAX_WBITS : MAX_WBITS) != Z_OK)
        return std::nullopt;
    zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(body.data()));
    zs.avail_in = static_cast<uInt>(body.size());
    std::string out;
    char buf[16384];
    int rc = Z_OK;
    while (rc == Z_OK) {
        zs.next_out = reinterpret_cast<Bytef*>(buf);
        zs.avail_out = sizeof buf;
        rc = inflate(&zs, Z_NO_FLUSH);
        out.append(buf, sizeof buf - zs.avail_out);
        if (rc == Z_BUF_ERROR && zs.avail_in == 0)
            break;
    }
    inflateEnd(&zs);
    if (rc != Z_STREAM_END)
        return std::nullopt;
    return out;
}

Outcome judgeReply(int status, const HeaderList& headers, std::string body,
                   const std::vector<std::string>& acceptableTypes)
{
    Outcome outcome;
    // An explicit Accept-Encoding turns the transport's own inflating off,
    // so a compressed body may still arrive as such.
    auto encoding = lower(trim(headers.get("Content-Encoding").value_or("")));
    if (!body.empty() && (encoding == "gzip" || encoding == "x-gzip" || encoding == "deflate")) {
        bool gzip = encoding != "deflate";
        bool compressed = gzip ? body.size() >= 2 && static_cast<unsigned char>(body[0]) == 0x1f &&
                                     static_cast<unsigned char>(body[1]) == 0x8b
                               : body.size() >= 2 && (static_cast<unsigned char>(body[0]) & 0x0f) == 8;
        if (compressed) {
            auto plain = inflateBody(body, gzip);
            if (!plain) {
                outcome.error = fnd::Error{std::string(kResponseErrorDomain), kErrorCannotDecodeContent,
                                           "Request failed: the compressed body cannot be read"};
                return outcome;
            }
            body = std::move(*plain);
        }
    }

    std::string mime;
    if (auto contentType = headers.get("Content-Type")) {
        std::string_view view = *contentType;
        if (auto semi = view.find(';'); semi != std::string_view::npos)
            view = view.substr(0, semi);
        mime = lower(trim(view));
    }
    if (!body.empty() && std::find(acceptableTypes.begin(), acceptableTypes.end(), mime) == acceptableTypes.end())
        outcome.error = fnd::Error{std::string(kResponseErrorDomain), kErrorCannotDecodeContent,
                                   "Request failed: unacceptable content-type: " + mime};
    if (status < 200 || status > 299)
        outcome.error = fnd::Error{std::string(kResponseErrorDomain), kErrorBadServerResponse,
                                   "Request failed: " + statusPhrase(status) + " (" + std::to_string(status) + ")"};
    if (outcome.error)
        return outcome;

    std::optional<fnd::Json> value;
    fnd::Error parseError;
    if (!fnd::parseJson(body, value, &parseError)) {
        outcome.error = parseError;
        return outcome;
    }
    if (value)
        outcome.value = std::make_shared<const fnd::Json>(std::move(*value));
    return outcome;
}

std::vector<std::shared_ptr<DataTask>>& runningTasks()
{
    static std::vector<std::shared_ptr<DataTask>> tasks;
    return tasks;
}

} // namespace

// ---- DataTask ----

struct DataTask::Impl {
    std::shared_ptr<HTTPSessionManager> manager;
    std::vector<std::string> acceptableTypes;
    Success success;
    Failure failure;
    QNetworkReply* reply = nullptr;
    fnd::RunLoop::TaskId timeoutId = 0;
    bool finished = false; // the exchange is over (by reply, time-out or cancel)
    bool dropped = false;  // nobody gets called

    // Ends the exchange once: stops the timer, the spinner count and the
    // reply, and forgets the task as running.
    static void finish(DataTask& task)
    {
        auto& impl = *task.impl_;
        impl.finished = true;
        if (impl.timeoutId) {
            fnd::RunLoop::main().cancel(impl.timeoutId);
            impl.timeoutId = 0;
        }
        NetworkActivityIndicator::shared().decrement();
        if (QNetworkReply* reply = std::exchange(impl.reply, nullptr)) {
            QObject::disconnect(reply, nullptr, nullptr, nullptr);
            if (reply->isRunning())
                reply->abort();
            // Not from inside the reply's own signal: a queued call does it.
            QMetaObject::invokeMethod(
                QCoreApplication::instance() ? static_cast<QObject*>(QCoreApplication::instance())
                                             : static_cast<QObject*>(sharedSession().manager),
                [reply] { delete reply; }, Qt::QueuedConnection);
        }
        auto& tasks = runningTasks();
        tasks.erase(std::remove_if(tasks.begin(), tasks.end(), [&](const auto& t) { return t.get() == &task; }),
                    tasks.end());
    }

    static void deliver(const std::shared_ptr<DataTask>& task, Outcome outcome)
    {
        fnd::RunLoop::main().post([task, outcome = std::move(outcome)] {
            auto& impl = *task->impl_;
            auto manager = std::move(impl.manager);
            auto success = std::move(impl.success);
            auto failure = std::move(impl.failure);
            if (impl.dropped || !manager)
                return;
            if (manager->owner_ && manager->owner_->expired())
                return;
            if (outcome.error) {
                if (failure)
                    failure(*outcome.error);
            } else if (success) {
                success(outcome.value);
            }
        });
    }

    static void onFinished(const std::shared_ptr<DataTask>& task)
    {
        auto& impl = *task->impl_;
        if (impl.finished || !impl.reply)
            return;
        QNetworkReply* reply = impl.reply;
        QVariant statusAttr = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
        for (const auto& [name, value] : reply->rawHeaderPairs())
            task->responseHeaders_.set(name.toStdString(), value.toStdString());
        QByteArray bytes = reply->readAll();
        auto error = reply->error();
        finish(*task);
        task->state_ = State::Completed;

        Outcome outcome;
        const bool linkFailed = error >= QNetworkReply::ConnectionRefusedError && error <= QNetworkReply::UnknownNetworkError;
        if (!statusAttr.isValid() || linkFailed) {
            outcome.error = error != QNetworkReply::NoError ? transportError(error)
                                                            : urlError(kErrorBadServerResponse, "服务器响应错误");
        } else {
            task->statusCode_ = statusAttr.toInt();
            outcome = judgeReply(task->statusCode_, task->responseHeaders_,
                                 std::string(bytes.constData(), static_cast<std::size_t>(bytes.size())),
                                 impl.acceptableTypes);
        }
        if (outcome.error)
            fnd::logDebug("request failed: " + fnd::redactURL(task->request_.url) + ": " + outcome.error->message);
        deliver(task, std::move(outcome));
    }

    // Time-out or cancel: the reply is abandoned and the failure delivered.
    static void abandon(const std::shared_ptr<DataTask>& task, fnd::Error error, State state)
    {
        if (task->impl_->finished)
            return;
        finish(*task);
        task->state_ = state;
        deliver(task, Outcome{std::move(error), nullptr});
    }

    static void drop(const std::shared_ptr<DataTask>& task)
    {
        auto& impl = *task->impl_;
        impl.dropped = true;
        if (!impl.finished) {
            finish(*task);
            task->state_ = State::Cancelled;
        }
        impl.success = nullptr;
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
            Impl::abandon(t, urlError(kErrorCancelled, "已取消"), State::Cancelled);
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
    return std::shared_ptr<HTTPSessionManager>(new HTTPSessionManager());
}

void HTTPSessionManager::setRequestSerializer(std::shared_ptr<RequestSerializer> serializer)
{
    serializer_ = serializer ? std::move(serializer) : std::make_shared<RequestSerializer>();
}

void HTTPSessionManager::setAcceptableContentTypes(std::vector<std::string> types)
{
    for (auto& t : types)
        t = lower(t);
    acceptableContentTypes_ = std::move(types);
}

void HTTPSessionManager::setOwner(std::weak_ptr<const void> owner) { owner_ = std::move(owner); }

std::shared_ptr<DataTask> HTTPSessionManager::dataTask(Request request, Success success, Failure failure)
{
    std::shared_ptr<DataTask> task(new DataTask());
    task->request_ = std::move(request);
    task->impl_ = std::make_unique<DataTask::Impl>();
    auto& impl = *task->impl_;
    impl.manager = shared_from_this();
    impl.acceptableTypes = acceptableContentTypes_;
    impl.success = std::move(success);
    impl.failure = std::move(failure);
    running_.erase(std::remove_if(running_.begin(), running_.end(), [](const auto& w) { return w.expired(); }),
                   running_.end());
    running_.push_back(task);
    runningTasks().push_back(task);
    NetworkActivityIndicator::shared().increment();

    const Request& req = task->request_;
    QUrl url = QUrl::fromEncoded(QByteArray::fromStdString(req.url), QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty()) {
        DataTask::Impl::abandon(task, urlError(kErrorBadURL, "错误的URL"), DataTask::State::Completed);
        return task;
    }
    const QString scheme = url.scheme().toLower();
    if (scheme != "http" && scheme != "https") {
        DataTask::Impl::abandon(task, urlError(kErrorUnsupportedURL, "不支持的URL"), DataTask::State::Completed);
        return task;
    }

    QNetworkRequest qreq(url);
    for (const auto& [name, value] : req.headers)
        qreq.setRawHeader(QByteArray::fromStdString(name), QByteArray::fromStdString(value));
    qreq.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);

    auto* qnam = sharedSession().manager;
    const QByteArray body = QByteArray::fromStdString(req.body);
    QNetworkReply* reply = nullptr;
    if (req.method == "GET")
        reply = qnam->get(qreq);
    else if (req.method == "HEAD")
        reply = qnam->head(qreq);
    else if (req.method == "POST")
        reply = qnam->post(qreq, body);
    else if (req.method == "PUT")
        reply = qnam->put(qreq, body);
    else
        reply = qnam->sendCustomRequest(qreq, QByteArray::fromStdString(req.method), body);
    impl.reply = reply;

    std::weak_ptr<DataTask> weak = task;
    QObject::connect(reply, &QNetworkReply::finished, reply, [weak] {
        if (auto t = weak.lock())
            DataTask::Impl::onFinished(t);
    });
    impl.timeoutId = fnd::RunLoop::main().after(req.timeoutInterval, [weak] {
        if (auto t = weak.lock()) {
            t->impl_->timeoutId = 0;
            DataTask::Impl::abandon(t, urlError(kErrorTimedOut, "请求超时。"), DataTask::State::Completed);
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
    Request request = serializer_->requestWithMethod("POST", url, nullptr);
    request.setBody(std::move(body), std::move(contentType));
    return dataTask(std::move(request), std::move(success), std::move(failure));
}

void HTTPSessionManager::invalidateAndCancel()
{
    auto tasks = std::move(running_);
    running_.clear();
    for (const auto& weak : tasks)
        if (auto task = weak.lock())
            DataTask::Impl::drop(task);
}

// ---- Shared state ----

void resetSharedSession(std::function<void()> completion)
{
    auto& session = sharedSession();
    session.jar->setAllCookies({});
    session.manager->clearConnectionCache();
    fnd::RunLoop::main().post([completion = std::move(completion)] {
        if (completion)
            completion();
    });
}

void resetSharedState()
{
    auto tasks = runningTasks();
    for (const auto& task : tasks)
        DataTask::Impl::drop(task);
    runningTasks().clear();
    auto& session = sharedSession();
    session.jar->setAllCookies({});
    session.manager->clearConnectionCache();
    Reachability::setForcedStatus(std::nullopt);
    NetworkActivityIndicator::shared().reset();
    setClientIdentity(ClientIdentity{});
}

std::size_t runningTaskCount() { return runningTasks().size(); }

} // namespace net
