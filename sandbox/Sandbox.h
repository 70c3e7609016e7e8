#pragma once

// plumgrove-sandbox: the account, content and community services on one
// loopback port, under three path prefixes:
//   account    http://127.0.0.1:PORT/account/             + "Oauth/Game/auth_code"
//   content    http://127.0.0.1:PORT/content/index.php    + "?m=...&c=...&a=..."
//   community  http://127.0.0.1:PORT/community/           + "topic/info"
// The account and content services answer JSON as text/html (as PHP servers
// do), the community service as application/json; replies are gzipped for
// clients that accept it. Every request is recorded. Account POST bodies encrypted with the
// sandbox's public key (RSA PKCS#1 v1.5 pieces in base64, joined by "|") are
// decrypted. Routes are looked up by service, method and path; handlers run
// one at a time (the state of the server object needs no locks of its own)
// on the server's threads, never on the client's.

#include <nlohmann/json.hpp>

#include <chrono>
#include <cstddef>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace sandbox {

using Json = nlohmann::ordered_json;

// Web and WebTest serve the small HTML pages that shared links open
// ("web/good/<id>", "web-test/topic/<id>").
enum class Service { Account, Content, Community, Web, WebTest };
std::string_view serviceName(Service service); // "account", "content", "community", "web", "web-test"

struct Part {
    std::string name;
    std::string fileName; // empty for a text field
    std::string contentType;
    std::string content;
};

// A request as the sandbox received it.
struct RecordedRequest {
    Service service = Service::Account;
    std::string method;
    std::string path;   // inside the service, decoded: "topic/info", "index.php"
    std::string target; // the raw request target: "/community/topic/info?id=3"
    std::string query;  // raw query text, without "?"
    std::vector<std::pair<std::string, std::string>> headers;
    std::string body;          // as received (empty for multipart: see parts)
    std::vector<Part> parts;   // multipart parts in the order sent
    std::optional<Json> decrypted; // an account body that decrypted to JSON
    // Query pairs, then form-body pairs (decoded, in order; a key alone gives "").
    std::vector<std::pair<std::string, std::string>> queryItems;
    std::vector<std::pair<std::string, std::string>> formItems;
    // Everything the client sent as parameters, for handlers: query items,
    // form items, multipart text fields, then the decrypted JSON's members.
    // A key sent twice holds an array of its values.
    Json params = Json::object();

    std::optional<std::string> header(std::string_view name) const;
    std::optional<std::string> queryValue(std::string_view key) const;
    std::optional<std::string> formValue(std::string_view key) const;
    // A parameter as text (numbers as their text), or none.
    std::optional<std::string> param(std::string_view key) const;

    // When it arrived, on the steady clock that every process of the machine
    // reads alike (a benchmark beside the sandbox's process sets its own
    // moments against it).
    std::chrono::steady_clock::time_point received{};
    // What went of its answer's body, counted as it goes: the offset of the
    // first byte sent (a part asked for starts past 0) and how many bytes
    // were written, before any compression. A paced answer (slow, cut) is
    // counted piece by piece as the connection takes it; any other answer
    // has its whole length counted once it is decided.
    std::size_t sentFrom = 0;
    std::size_t sentBytes = 0;
};

struct Reply {
    int status = 200;
    std::string contentType = "application/json";
    std::string body;
    std::vector<std::pair<std::string, std::string>> headers; // Set-Cookie and the like
    // Held back until releaseHeldReplies(), stop(), or Options::maxHoldSeconds.
    bool hold = false;

    static Reply json(const Json& value, int status = 200);
    // PHP-style servers (account, content) answer JSON as text/html.
    static Reply jsonAsHTML(const Json& value, int status = 200);
    static Reply html(std::string body, int status = 200);
    static Reply text(std::string body, std::string contentType, int status = 200);
};

// The three envelopes.
// account: {"errno": "<text>", "errinfo": ..., "data": ...}
Json accountEnvelope(std::string_view errnoText, std::string_view errinfo, Json data = nullptr);
// content: {"errno": 200, "data": ...}
Json contentEnvelope(Json data, int errnoNumber = 200);
// community: {"code", "message", "total", then the payload's members}
Json communityEnvelope(int code, std::string_view message, long total, Json payload = Json::object());

class Sandbox;
using Handler = std::function<Reply(const RecordedRequest&, Sandbox&)>;

// How a route misbehaves, to try what the client makes of a fault. The
// request is recorded in every case.
enum class Fault {
    Close,          // the handler acts, then the connection closes without an answer
    Reset,          // the handler acts, then the connection is reset
    CloseUnhandled, // the connection closes without an answer; the handler does not run
    ServerError,    // status 500 in the service's envelope; the handler does not run
    Garbage,        // the handler acts; its answer's body is replaced by bytes that are no JSON
    Truncated,      // the handler acts; its answer's body is cut in half
    WrongType,      // the handler acts; its answer goes as text/plain
    Stall,          // the handler acts; its answer is held back like a held reply
    Slow,           // the handler acts; its answer goes as over a slow link (see injectSlowLink)
    Cut,            // the handler acts; its answer declares its whole length, and the connection
                    // closes once half of it went (a phone's link dropping), at a slow link's rate if given
    HeaderCut,      // the handler acts; its status line and half its first field go, then the connection closes
    Gzip,           // the handler acts; its answer goes whole (200, whatever range was asked), gzip-encoded
                    // whatever encoding the client accepts, as a misconfigured server sends a picture
    Coding,         // the handler acts; its answer goes whole as Gzip's does, its bytes unchanged, named
                    // encoded by a coding nobody knows ("binary" unless the fault names one), as a server
                    // whose upload set the header wrongly sends a picture
    Coded,          // the handler acts; its answer goes whole as Gzip's does, coded by each coding of the
                    // list the fault names in turn (gzip, deflate, br, zstd, identity; "gzip" unless named)
                    // and named so ("gzip, gzip"), as a server that codes a coded file again sends it
};
// "close", "reset", "close-unhandled", "server-error", "garbage", "truncated",
// "wrong-type", "stall", "slow", "cut", "header-cut", "gzip", "coding", "coded".
std::string_view faultName(Fault fault);
std::optional<Fault> faultNamed(std::string_view name);

class Sandbox {
public:
    struct Options {
        std::string host = "127.0.0.1";
        int port = 0; // 0: any free port
        // The port its addresses name, when a client reaches it through
        // another (a benchmark's relay counting the bytes on the wire); 0:
        // its own.
        int publicPort = 0;
        std::filesystem::path dataDir = defaultDataDir();
        // The size of key the application's key format describes (its base64
        // DER is 216 characters); quick to make in every test process.
        int rsaBits = 1024;
        double maxHoldSeconds = 60.0;
        int keepAliveSeconds = 5;
        bool verbose = false; // one line per request on stderr
    };

    Sandbox();
    explicit Sandbox(Options options);
    ~Sandbox();
    Sandbox(const Sandbox&) = delete;
    Sandbox& operator=(const Sandbox&) = delete;

    // Binds and starts serving on a thread of its own; false when the port
    // cannot be bound or the key pair cannot be made.
    bool start();
    void stop();
    bool isRunning() const;
    int port() const;

    // "http://127.0.0.1:PORT/account/", ".../content/index.php", ".../community/",
    // ".../web/", ".../web-test/".
    std::string baseURL(Service service) const;
    // Base64 of the DER SubjectPublicKeyInfo of the sandbox's RSA key.
    std::string publicKeyBase64() const;
    // {"account_url", "content_url", "content_web_url", "community_url", "rsa_public_key",
    // "web_url", "web_test_url", "api_url", "api_test_url", "payment_notify_url"}.
    // The test twin of the community ("community-test/") answers as the community does.
    Json settings() const;
    // The same as PLUMGROVE_<KEY>=value lines.
    std::string settingsLines() const;
    // Merges settings() into the JSON object file at `path` (created if absent).
    bool writeSettingsFile(const std::filesystem::path& path) const;

    // ---- Routes ----
    // `path` inside the service, without a leading "/". For the content
    // service the path "index.php" may be followed by the query's module,
    // controller and action: "index.php?m=article&c=index&a=init" matches
    // requests with those three values (in any order, among other pairs),
    // before a route for plain "index.php" is tried. A path whose last
    // segment is "*" ("good/*") answers every path of that folder that has no
    // route of its own. A later route for the same key replaces the earlier one.
    void route(Service service, std::string method, std::string path, Handler handler);

    // ---- Faults ----
    // The next `times` requests of the route (named as route() names it;
    // every one while `times` is negative) meet the fault, whether the route
    // has a handler or not. A later fault for the same route replaces it.
    // Fault::Slow goes at kSlowLinkRate.
    void injectFault(Service service, std::string method, std::string path, Fault fault, int times = -1);
    // The route's answers go at `kilobytesPerSecond` (of 1000 bytes) each,
    // so every connection has a link of its own as a phone's does: its
    // body is written in pieces a fiftieth of a second apart.
    void injectSlowLink(Service service, std::string method, std::string path, double kilobytesPerSecond,
                        int times = -1);
    // An ordinary phone link, per connection.
    static constexpr double kSlowLinkRate = 500;
    // "SERVICE:METHOD:PATH=FAULT" with an optional "*TIMES" after the fault
    // ("community:POST:post/reply=close*1"); the slow link names its rate
    // in kB/s ("community:GET:images/*=slow:500"), and so may the cut one
    // ("community:GET:images/*=cut:500*1"), the coding its coding's
    // name ("community:GET:images/*=coding:UTF-8*1"), and the coded answer
    // its codings, comma-separated ("community:GET:images/*=coded:gzip,gzip",
    // "...=coded:br*1"). False when the text does not read so, and nothing
    // changes.
    bool injectFault(std::string_view spec);
    void clearFaults();

    // ---- The request log ----
    std::vector<RecordedRequest> requests() const;
    std::vector<RecordedRequest> requests(Service service, std::string_view path = {}) const;
    std::optional<RecordedRequest> lastRequest() const;
    std::optional<RecordedRequest> lastRequest(Service service, std::string_view path = {}) const;
    std::size_t requestCount() const;
    void clearLog();

    // Lets held replies go now.
    void releaseHeldReplies();

    // ---- State for routes (sign-ins, carts, orders...) ----
    // Handlers may use state() directly; other threads go through withState().
    Json& state();
    void withState(const std::function<void(Json&)>& fn);

    // ---- Crypto ----
    // The original text of a body of "|"-joined base64 pieces, each of
    // whole RSA blocks; none when any piece does not decrypt.
    std::optional<std::string> decryptBody(std::string_view body) const;
    // Encrypts as the client does (tests and tools): one piece.
    std::string encryptPiece(std::string_view text) const;

    // ---- Sample data ----
    // sandbox/data/<name>.json, read once.
    const Json& data(const std::string& name);
    const std::filesystem::path& dataDir() const;

    static std::filesystem::path defaultDataDir();

    struct Impl;

private:
    std::unique_ptr<Impl> impl_;
};

} // namespace sandbox
