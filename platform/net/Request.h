#pragma once

// HTTP requests as values, and the standard ways of putting parameters into
// them (query string, form body, multipart body). No Qt here.

#include "platform/foundation/Json.h"

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace net {

// Header fields in the order set; names compare case-insensitively.
class HeaderList {
public:
    using Field = std::pair<std::string, std::string>;

    // Replaces every field of that name, or appends when there is none.
    void set(std::string_view name, std::string value);
    void remove(std::string_view name);
    bool has(std::string_view name) const;
    std::optional<std::string> get(std::string_view name) const;

    const std::vector<Field>& fields() const { return fields_; }
    bool empty() const { return fields_.empty(); }
    auto begin() const { return fields_.begin(); }
    auto end() const { return fields_.end(); }

private:
    std::vector<Field> fields_;
};

struct Request {
    std::string method = "GET";
    std::string url;
    HeaderList headers;
    // Seconds on the main run loop's clock before the request is given up.
    double timeoutInterval = 60.0;
    // Seconds of real time without a byte before the transport gives the
    // exchange up as timed out, however long it has run (downloads); none:
    // no such bound.
    std::optional<double> stallInterval;
    // Off: a redirect is the reply (its status and Location), for callers
    // that decide themselves where their headers may go.
    bool followRedirects = true;
    // Raw bytes.
    std::string body;
    // Whether the transport may send the request again by itself when the
    // kept-alive connection it went out on turns out closed before any
    // answer came. None: only GET, HEAD and OPTIONS may be. A request that
    // changes something on the server is never resent, whatever its method:
    // its bytes may have reached the server, so the failure is reported and
    // trying again is the caller's choice.
    std::optional<bool> retryable;

    // Sets the body and its Content-Type together.
    void setBody(std::string bytes, std::string contentType);
    // `retryable` when set, else whether the method only reads.
    bool isRetryable() const;
};

// One file of a multipart upload.
struct FormFile {
    std::string fieldName;
    std::string fileName;
    std::string mimeType;
    std::string data; // raw bytes
};

// Percent-escaping of the form encoding: UTF-8, and only ASCII letters,
// digits and "-._~?/" stay as they are.
std::string formEscape(std::string_view text);

// Key/value pairs of a parameter dictionary as the form encoding lists them:
// keys in ascending order, a nested dictionary as key[sub], an array as
// key[] once per element, null as a pair without value. Numbers are written
// as their plain text (1, 0.5), true/false as 1/0. Nothing is escaped.
struct FormPair {
    std::string key;
    std::optional<std::string> value; // none: JSON null
};
std::vector<FormPair> formPairs(const fnd::Json& parameters);

// "a=1&b%5Bc%5D=2&flag": the pairs above escaped with formEscape() and joined.
std::string formEncode(const fnd::Json& parameters);

// Appends `query` after "?" (or "&" when the address has a query already).
// An empty query leaves the address unchanged.
std::string appendQuery(const std::string& url, std::string_view query);

// What the default headers say about the client. The application sets it
// once at start from its device description.
struct ClientIdentity {
    std::vector<std::string> preferredLanguages{"zh-Hans-CN"};
    std::string executableName = "plumgrove";
    std::string shortVersion = "1.0";
    std::string deviceModel = "iPhone";
    std::string systemVersion = "9.3.2";
    double screenScale = 2.0;
};
void setClientIdentity(ClientIdentity identity);
const ClientIdentity& clientIdentity();

// "zh-Hans-CN;q=1, en;q=0.9": at most six languages, quality falling by 0.1.
std::string acceptLanguageHeader(const std::vector<std::string>& languages);
// "plumgrove/1.0 (iPhone; iOS 9.3.2; Scale/2.00)".
std::string defaultUserAgent(const ClientIdentity& identity);

// Builds requests: the default headers (Accept-Language and User-Agent from
// the client identity at construction, changeable), a time-out, and the
// parameters as a query (GET, HEAD, DELETE) or a form body (other methods).
// Subclasses may compute the serialised text differently and hand it to
// applySerializedText().
class RequestSerializer {
public:
    RequestSerializer();
    virtual ~RequestSerializer() = default;

    double timeoutInterval = 60.0;

    void setDefaultHeader(std::string_view name, std::optional<std::string> value);
    const HeaderList& defaultHeaders() const { return defaultHeaders_; }

    // A request for the method and address with this serialiser's time-out,
    // then serialize().
    virtual Request requestWithMethod(const std::string& method, const std::string& url,
                                      const fnd::Json* parameters) const;

    // Copies the default headers that the request lacks, then places the
    // form encoding of the parameters (absent without parameters).
    virtual Request serialize(Request request, const fnd::Json* parameters) const;

    // Default headers that the request lacks, then the text: GET, HEAD and
    // DELETE append it to the address; every other method gets it as a body
    // (empty when absent) with Content-Type
    // "application/x-www-form-urlencoded" unless one is set.
    void applySerializedText(Request& request, const std::optional<std::string>& text) const;

    // multipart/form-data: each parameter as a text field (form pairs, in
    // their order), then each file with its field name, file name and type.
    Request multipartRequest(const std::string& method, const std::string& url, const fnd::Json* parameters,
                             const std::vector<FormFile>& files) const;

    static bool encodesParametersInURL(std::string_view method);

private:
    HeaderList defaultHeaders_;
};

} // namespace net
