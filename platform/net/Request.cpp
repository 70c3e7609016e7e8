/*
 * Turns a JSON parameter tree into the parts of an HTTP request. The tree is first flattened into
 * ordered key/value pairs, which become either escaped form text or multipart fields.
 * RequestSerializer merges its default headers into the request and lets the method decide whether
 * the text goes to the address or the body. The defaults are computed from the shared client
 * identity in the constructor, so the identity has to be set before a serializer is built.
 */
#include "platform/net/Request.h"

#include "platform/foundation/JsonFull.h"
#include "platform/foundation/JsonUtil.h"
#include "platform/foundation/Strings.h"

#include <algorithm>
#include <cstdio>
#include <random>

namespace net {

namespace {
bool sameName(std::string_view a, std::string_view b)
{
    // The size check comes first because std::equal reads as many bytes of b as a has. The
    // unsigned char parameters keep bytes above 127 from reaching tolower as negative values,
    // which is undefined.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](unsigned char x, unsigned char y) {
               return std::tolower(x) == std::tolower(y);
           });
}
} // namespace

// ---- HeaderList ----

void HeaderList::set(std::string_view name, std::string value)
{
    auto it = std::find_if(fields_.begin(), fields_.end(), [&](const Field& f) { return sameName(f.first, name); });
    if (it == fields_.end()) {
        fields_.emplace_back(std::string(name), std::move(value));
        return;
    }
    // The first match keeps its place in the order and takes the new value; later duplicates are
    // dropped. `it` stays valid because the erase starts after it.
    it->second = std::move(value);
    fields_.erase(std::remove_if(std::next(it), fields_.end(), [&](const Field& f) { return sameName(f.first, name); }),
                  fields_.end());
}

void HeaderList::remove(std::string_view name)
{
    fields_.erase(std::remove_if(fields_.begin(), fields_.end(), [&](const Field& f) { return sameName(f.first, name); }),
                  fields_.end());
}

bool HeaderList::has(std::string_view name) const { return get(name).has_value(); }

std::optional<std::string> HeaderList::get(std::string_view name) const
{
    for (const auto& f : fields_)
        if (sameName(f.first, name))
            return f.second;
    return std::nullopt;
}

void Request::setBody(std::string bytes, std::string contentType)
{
    body = std::move(bytes);
    headers.set("Content-Type", std::move(contentType));
}

bool Request::isRetryable() const
{
    // An explicit value wins either way, so a GET can be barred from resending and a POST allowed.
    // The method comparison below is case-sensitive.
    if (retryable)
        return *retryable;
    return method == "GET" || method == "HEAD" || method == "OPTIONS";
}

// ---- Form encoding ----

std::string formEscape(std::string_view text) { return fnd::percentEscapeForm(text); }

namespace {
std::string scalarText(const fnd::Json& value)
{
    if (auto text = fnd::scalarDescription(value))
        return *std::move(text);
    // Only what no description covers is written as JSON; bytes that are no
    // UTF-8 are replaced rather than thrown on.
    return value.dump(-1, ' ', false, fnd::Json::error_handler_t::replace);
}

// Walks the tree depth first, building the bracketed key on the way down: {"a":{"b":[1,2]}} gives
// a[b][] twice, with 1 and then 2. An empty object or array adds no pair at all.
void collectPairs(const std::string& key, const fnd::Json& value, std::vector<FormPair>& out)
{
    if (value.is_object()) {
        std::vector<std::string> keys;
        for (auto it = value.begin(); it != value.end(); ++it)
            keys.push_back(it.key());
        // Sorting here keeps the output order independent of how the JSON object iterates.
        std::sort(keys.begin(), keys.end());
        for (const auto& sub : keys)
            collectPairs(key.empty() ? sub : key + "[" + sub + "]", value.at(sub), out);
    } else if (value.is_array()) {
        for (const auto& element : value)
            collectPairs(key + "[]", element, out);
    } else if (value.is_null()) {
        out.push_back({key, std::nullopt});
    } else {
        out.push_back({key, scalarText(value)});
    }
}
} // namespace

std::vector<FormPair> formPairs(const fnd::Json& parameters)
{
    std::vector<FormPair> out;
    // A top-level array or scalar has no key to go under, so it yields no pairs and formEncode()
    // returns an empty string.
    if (parameters.is_object())
        collectPairs({}, parameters, out);
    return out;
}

std::string formEncode(const fnd::Json& parameters)
{
    std::string out;
    for (const auto& pair : formPairs(parameters)) {
        if (!out.empty())
            out += '&';
        out += formEscape(pair.key);
        // Null writes the bare key, while an empty string still gets its "=": "a" against "a=".
        if (pair.value) {
            out += '=';
            out += formEscape(*pair.value);
        }
    }
    return out;
}

std::string appendQuery(const std::string& url, std::string_view query)
{
    if (query.empty())
        return url;
    std::string out = url;
    // "/list?x=1" with "y=2" becomes "/list?x=1&y=2"; without the earlier query it would be
    // "/list?y=2".
    out += url.find('?') == std::string::npos ? '?' : '&';
    out += query;
    return out;
}

// ---- Client identity and default headers ----

namespace {
ClientIdentity& identityStorage()
{
    // Built on first call, so it is ready even for code that runs during static initialisation.
    static ClientIdentity identity;
    return identity;
}
} // namespace

void setClientIdentity(ClientIdentity identity) { identityStorage() = std::move(identity); }
const ClientIdentity& clientIdentity() { return identityStorage(); }

std::string acceptLanguageHeader(const std::vector<std::string>& languages)
{
    std::string out;
    const std::size_t count = std::min<std::size_t>(languages.size(), 6);
    for (std::size_t i = 0; i < count; ++i) {
        // With the cap of six, q runs from 1 down to 0.5 and never reaches zero. The %0.1g format
        // prints one significant digit, giving "1" rather than "1.0" and hiding float rounding in
        // values such as 0.9.
        float q = 1.0f - static_cast<float>(i) * 0.1f;
        char buf[32];
        std::snprintf(buf, sizeof buf, ";q=%0.1g", static_cast<double>(q));
        if (!out.empty())
            out += ", ";
        out += languages[i] + buf;
    }
    return out;
}

std::string defaultUserAgent(const ClientIdentity& id)
{
    char scale[32];
    std::snprintf(scale, sizeof scale, "%0.2f", id.screenScale);
    return id.executableName + "/" + id.shortVersion + " (" + id.deviceModel + "; iOS " + id.systemVersion +
           "; Scale/" + scale + ")";
}

// ---- RequestSerializer ----

RequestSerializer::RequestSerializer()
{
    // Read once: a later setClientIdentity() does not change the headers of a serializer that
    // already exists.
    const auto& id = clientIdentity();
    defaultHeaders_.set("Accept-Language", acceptLanguageHeader(id.preferredLanguages));
    defaultHeaders_.set("User-Agent", defaultUserAgent(id));
}

void RequestSerializer::setDefaultHeader(std::string_view name, std::optional<std::string> value)
{
    // No value removes the default, so later requests go without that header unless they set it
    // themselves.
    if (value)
        defaultHeaders_.set(name, std::move(*value));
    else
        defaultHeaders_.remove(name);
}

bool RequestSerializer::encodesParametersInURL(std::string_view method)
{
    return method == "GET" || method == "HEAD" || method == "DELETE";
}

Request RequestSerializer::requestWithMethod(const std::string& method, const std::string& url,
                                             const fnd::Json* parameters) const
{
    Request request;
    request.method = method;
    request.url = url;
    request.timeoutInterval = timeoutInterval;
    // A virtual call, so a subclass that overrides serialize() also changes the requests built
    // here.
    return serialize(std::move(request), parameters);
}

Request RequestSerializer::serialize(Request request, const fnd::Json* parameters) const
{
    std::optional<std::string> text;
    // Null parameters leave the text absent and an empty object makes it empty; both end as an
    // unchanged address or an empty body.
    if (parameters)
        text = formEncode(*parameters);
    applySerializedText(request, text);
    return request;
}

void RequestSerializer::applySerializedText(Request& request, const std::optional<std::string>& text) const
{
    // Fields already on the request win over the defaults.
    for (const auto& [name, value] : defaultHeaders_)
        if (!request.headers.has(name))
            request.headers.set(name, value);
    if (encodesParametersInURL(request.method)) {
        if (text)
            request.url = appendQuery(request.url, *text);
        return;
    }
    if (!request.headers.has("Content-Type"))
        request.headers.set("Content-Type", "application/x-www-form-urlencoded");
    // Replaces whatever body the request came with, even when there is no text.
    request.body = text.value_or(std::string());
}

Request RequestSerializer::multipartRequest(const std::string& method, const std::string& url,
                                            const fnd::Json* parameters, const std::vector<FormFile>& files) const
{
    // Passing no parameters fetches just the default headers and time-out; the form Content-Type
    // and empty body this may set are replaced below.
    Request request = requestWithMethod(method, url, nullptr);

    // One generator per thread, seeded on that thread's first use, so concurrent callers need no
    // lock.
    static thread_local std::mt19937 rng{std::random_device{}()};
    char boundary[40];
    std::snprintf(boundary, sizeof boundary, "Boundary+%08X%08X", static_cast<unsigned>(rng()),
                  static_cast<unsigned>(rng()));
    const std::string delimiter = std::string("--") + boundary + "\r\n";

    std::string body;
    if (parameters) {
        for (const auto& pair : formPairs(*parameters)) {
            body += delimiter;
            body += "Content-Disposition: form-data; name=\"" + pair.key + "\"\r\n\r\n";
            // A part cannot lack a value, so null is sent as an empty field.
            body += pair.value.value_or(std::string());
            body += "\r\n";
        }
    }
    for (const auto& file : files) {
        body += delimiter;
        body += "Content-Disposition: form-data; name=\"" + file.fieldName + "\"; filename=\"" + file.fileName +
                "\"\r\n";
        body += "Content-Type: " + file.mimeType + "\r\n\r\n";
        body += file.data;
        body += "\r\n";
    }
    // Each part above ends with a line break, which puts this closing delimiter at the start of
    // its own line. The trailing "--" marks the end of the body.
    body += std::string("--") + boundary + "--\r\n";

    // Must name the same boundary the body was built with, or the receiver cannot split the parts.
    request.headers.set("Content-Type", std::string("multipart/form-data; boundary=") + boundary);
    request.body = std::move(body);
    return request;
}

} // namespace net
