#pragma once

// The HTTP client: session managers that send requests over one shared
// connection pool and cookie store, and hand the JSON reply (or an error) to
// callbacks on the main run loop.

#include "platform/foundation/Error.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/JsonDocument.h"
#include "platform/net/Request.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace net {

// ---- Errors ----
//
// Transport failures: domain kURLErrorDomain.
//   kErrorCancelled        -999   the task was cancelled
//   kErrorUnknown          -1     anything the transport cannot name
//   kErrorBadURL           -1000  the address does not parse
//   kErrorTimedOut         -1001  no complete reply within the time-out
//   kErrorUnsupportedURL   -1002  not http or https
//   kErrorCannotFindHost   -1003  the host name does not resolve
//   kErrorCannotConnect    -1004  connection refused (nothing listens)
//   kErrorConnectionLost   -1005  the peer closed the connection mid-exchange
//   kErrorNotConnected     -1009  no network
//   kErrorSecureConnection -1200  TLS handshake or certificate failure
// Reply acceptance: domain kResponseErrorDomain.
//   kErrorBadServerResponse      -1011  status outside 200-299
//   kErrorCannotDecodeContent    -1016  unacceptable content type of a
//                                       non-empty body, a gzip body that
//                                       does not inflate, or a body larger
//                                       than kMaxReplyBytes as it came or
//                                       once inflated
// JSON: domain kJSONErrorDomain (fnd::parseJson's).
//   kErrorInvalidJSON             3840  the body is not a JSON object or array
// Each carries as its message the description the phone shows for it, in
// Chinese ("请求超时。", "未能连接到服务器。", "数据格式不正确。" for a body
// that cannot be read...), which screens show as it is.
inline constexpr std::string_view kURLErrorDomain = "NSURLErrorDomain";
inline constexpr std::string_view kResponseErrorDomain = "HTTPResponseSerialization";
inline constexpr std::string_view kJSONErrorDomain = "NSCocoaErrorDomain";

inline constexpr long kErrorUnknown = -1;
inline constexpr long kErrorCancelled = -999;
inline constexpr long kErrorBadURL = -1000;
inline constexpr long kErrorTimedOut = -1001;
inline constexpr long kErrorUnsupportedURL = -1002;
inline constexpr long kErrorCannotFindHost = -1003;
inline constexpr long kErrorCannotConnect = -1004;
inline constexpr long kErrorConnectionLost = -1005;
inline constexpr long kErrorNotConnected = -1009;
inline constexpr long kErrorBadServerResponse = -1011;
inline constexpr long kErrorCannotDecodeContent = -1016;
inline constexpr long kErrorSecureConnection = -1200;
inline constexpr long kErrorInvalidJSON = 3840;

// The largest reply body read, before and after inflating: no screen's reply
// comes near it, and a hostile one cannot grow memory past it.
inline constexpr std::size_t kMaxReplyBytes = std::size_t{16} << 20;

// The parsed reply; null when the body was empty (or a single space). It
// reads as a pointer to the reply's tree, which is built on first use; record
// mappers read document() without building it. Copies share the reply.
class JsonValue {
public:
    JsonValue() = default;
    JsonValue(std::nullptr_t) {}
    explicit JsonValue(std::shared_ptr<const fnd::JsonDocument> document) : document_(std::move(document)) {}

    const fnd::JsonDocument* document() const { return document_.get(); }
    const fnd::Json* get() const { return document_ ? &document_->tree() : nullptr; }
    const fnd::Json& operator*() const { return document_->tree(); }
    const fnd::Json* operator->() const { return get(); }
    explicit operator bool() const { return document_ != nullptr; }
    // The tree, sharing the reply's lifetime.
    operator std::shared_ptr<const fnd::Json>() const
    {
        return document_ ? std::shared_ptr<const fnd::Json>(document_, &document_->tree()) : nullptr;
    }
    friend bool operator==(const JsonValue& value, std::nullptr_t) { return value.document_ == nullptr; }
    // The same reply.
    friend bool operator==(const JsonValue&, const JsonValue&) = default;

private:
    std::shared_ptr<const fnd::JsonDocument> document_;
};
using Success = std::function<void(JsonValue)>;
using Failure = std::function<void(const fnd::Error&)>;
// A bytes task's reply: the body (inflated) and its Content-Type field as sent
// ("text/html; charset=gbk"), so the reader can find the charset.
using BytesSuccess = std::function<void(std::string body, std::string contentType)>;

class HTTPSessionManager;

// One running request. Its manager and callbacks are kept until it completes.
class DataTask {
public:
    enum class State { Running, Completed, Cancelled };

    // Aborts; the failure callback then receives kErrorCancelled.
    void cancel();
    State state() const { return state_; }
    const Request& request() const { return request_; }
    // After completion: the HTTP status (0 when none arrived) and reply headers.
    int statusCode() const { return statusCode_; }
    std::optional<std::string> responseHeader(std::string_view name) const;

    struct Impl; // opaque
    ~DataTask();

private:
    friend class HTTPSessionManager;
    friend struct Impl;
    DataTask() = default;
    Request request_;
    State state_ = State::Running;
    int statusCode_ = 0;
    HeaderList responseHeaders_;
    std::unique_ptr<Impl> impl_;
};

// Sends requests and reads JSON replies. Managers are cheap: make one per
// request or keep one; all share the connections and the cookie store.
//
// Reply acceptance: status 200-299; a non-empty body's content type must be
// one of acceptableContentTypes() (default application/json, text/json,
// text/html, text/javascript); a gzip-encoded body is inflated; a body past
// kMaxReplyBytes (as sent or inflated) fails as undecodable; an empty or
// single-space body succeeds with no value; anything else that is not a JSON
// object or array fails with kErrorInvalidJSON. A status error wins over the
// other two.
//
// Completions run on the main run loop, never inside the send call. When an
// owner is set and is gone by then, the reply is dropped silently.
class HTTPSessionManager : public std::enable_shared_from_this<HTTPSessionManager> {
public:
    static std::shared_ptr<HTTPSessionManager> create();
    ~HTTPSessionManager();

    RequestSerializer& requestSerializer() { return *serializer_; }
    void setRequestSerializer(std::shared_ptr<RequestSerializer> serializer);

    const std::vector<std::string>& acceptableContentTypes() const { return acceptableContentTypes_; }
    void setAcceptableContentTypes(std::vector<std::string> types);

    void setOwner(std::weak_ptr<const void> owner);

    // On: a status outside 200-299 is no failure; the caller reads the
    // task's statusCode() (web pages, whose error pages are pages).
    void setAcceptsEveryStatus(bool accepts) { acceptsEveryStatus_ = accepts; }

    // Sends the request as it stands.
    std::shared_ptr<DataTask> dataTask(Request request, Success success, Failure failure);
    // The same acceptance of the reply, but the body is handed over as bytes
    // instead of being read as JSON (web pages).
    std::shared_ptr<DataTask> bytesTask(Request request, BytesSuccess success, Failure failure);

    // Built by requestSerializer(): parameters in the query (GET) or as a
    // form body (POST).
    std::shared_ptr<DataTask> GET(const std::string& url, const fnd::Json* parameters, Success success,
                                  Failure failure);
    std::shared_ptr<DataTask> POST(const std::string& url, const fnd::Json* parameters, Success success,
                                   Failure failure);
    // A multipart POST: text fields from the parameters, then the files.
    std::shared_ptr<DataTask> POST(const std::string& url, const fnd::Json* parameters,
                                   const std::vector<FormFile>& files, Success success, Failure failure);
    // A POST of raw bytes with their content type.
    std::shared_ptr<DataTask> POSTBody(const std::string& url, std::string body, std::string contentType,
                                       Success success, Failure failure);

    // Cancels this manager's running tasks without calling their callbacks.
    void invalidateAndCancel();

private:
    HTTPSessionManager();
    std::shared_ptr<DataTask> start(Request request, Success success, BytesSuccess bytesSuccess, Failure failure);
    friend struct DataTask::Impl;
    std::shared_ptr<RequestSerializer> serializer_;
    std::vector<std::string> acceptableContentTypes_;
    bool acceptsEveryStatus_ = false;
    std::optional<std::weak_ptr<const void>> owner_;
    std::vector<std::weak_ptr<DataTask>> running_;
};

// The shared session (cookie store and open connections) emptied; the
// completion comes later on the main run loop.
void resetSharedSession(std::function<void()> completion);

// Between tests: drops every running request without callbacks, empties the
// shared session, clears forced reachability and the activity count.
void resetSharedState();

// Requests that have not completed yet, over all managers.
std::size_t runningTaskCount();

} // namespace net
