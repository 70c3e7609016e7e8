// Routes for exercising the transport itself: a trivial answer, an echo of
// what arrived, a reply that is held back, broken or oversized replies,
// chosen statuses (as a web page with "page"), a redirect, and the request
// log with what went of each answer.

#include "sandbox/ContentCoded.h"
#include "sandbox/Routes.h"
#include "sandbox/Sandbox.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>

namespace sandbox {

namespace {

// The service's own success envelope around `data`, as that service sends it.
Reply envelope(Service service, Json data, int status = 200)
{
    switch (service) {
    case Service::Account:
        return Reply::jsonAsHTML(accountEnvelope(status == 200 ? "200" : std::to_string(status),
                                                 status == 200 ? "成功" : "服务器内部错误", std::move(data)),
                                 status);
    case Service::Content:
        return Reply::jsonAsHTML(contentEnvelope(std::move(data), status), status);
    case Service::Community:
        return Reply::json(communityEnvelope(status == 200 ? 0 : status, status == 200 ? "" : "服务器内部错误", 0,
                                             Json{{"data", std::move(data)}}),
                           status);
    case Service::Web:
    case Service::WebTest:
        return Reply::json(std::move(data), status);
    }
    return Reply{};
}

Json echo(const RecordedRequest& req)
{
    Json headers = Json::object();
    for (const auto& [k, v] : req.headers)
        headers[k] = v;
    Json parts = Json::array();
    for (const auto& p : req.parts)
        parts.push_back({{"name", p.name}, {"fileName", p.fileName}, {"contentType", p.contentType},
                         {"size", p.content.size()}});
    return Json{{"method", req.method}, {"path", req.path},     {"query", req.query}, {"headers", headers},
                {"params", req.params}, {"parts", parts},       {"decrypted", req.decrypted.has_value()}};
}

// {"pad":"aaa..."}, exactly `size` bytes long (at least 10).
std::string paddedJson(std::size_t size)
{
    const std::string head = R"({"pad":")", tail = R"("})";
    size = std::max(size, head.size() + tail.size());
    return head + std::string(size - head.size() - tail.size(), 'a') + tail;
}

Reply malformed(Service service, const RecordedRequest& req)
{
    const std::string kind = req.param("kind").value_or("truncated");
    // Oversized JSON of `bytes` bytes: as it is ("huge"), or gzipped so that
    // a few kilobytes inflate to it ("bomb"). The content type's parameter
    // keeps the server library from compressing it again.
    const auto bytes = static_cast<std::size_t>(
        std::clamp(std::atoll(req.param("bytes").value_or("0").c_str()), 0LL, 64LL << 20));
    if (kind == "huge")
        return Reply::text(paddedJson(bytes), "application/json; charset=utf-8");
    if (kind == "bomb") {
        Reply r = Reply::text(codedAs(paddedJson(bytes), "gzip").value_or(""), "application/json; charset=utf-8");
        r.headers.emplace_back("Content-Encoding", "gzip");
        return r;
    }
    if (kind == "html")
        return Reply::html("<html><head><title>502 Bad Gateway</title></head><body>服务暂时不可用</body></html>");
    if (kind == "plain") {
        Reply r = envelope(service, Json{{"note", "正文是 JSON，类型却是纯文本"}});
        r.contentType = "text/plain; charset=utf-8";
        return r;
    }
    if (kind == "empty")
        return Reply::html("");
    if (kind == "space")
        return Reply::html(" ");
    if (kind == "scalar")
        return Reply::text("200", "application/json");
    // Nesting far deeper than any reader keeps: left open, and closed.
    constexpr std::size_t kDeep = 100000;
    if (kind == "deep")
        return Reply::html(R"({"zz":)" + std::string(kDeep, '['));
    if (kind == "nested")
        return Reply::html(R"({"zz":)" + std::string(kDeep, '[') + std::string(kDeep, ']') + "}");
    // A reply cut off in the middle of its data.
    return Reply::html(R"({"errno":"200","errinfo":"成功","data":{"id":"1024","title":"春季新品)");
}

void installFor(Sandbox& sandbox, Service service)
{
    auto add = [&](const std::string& name, Handler handler) {
        std::string path = service == Service::Content ? "index.php?m=test&c=index&a=" + name : "test/" + name;
        for (const char* method : {"GET", "POST"})
            sandbox.route(service, method, path, handler);
    };
    add("ping", [service](const RecordedRequest&, Sandbox& sb) {
        const Json& info = sb.data("services");
        Json about = info.is_object() ? info.value(std::string(serviceName(service)), Json::object()) : Json::object();
        return envelope(service, Json{{"service", serviceName(service)}, {"about", about}});
    });
    add("echo", [service](const RecordedRequest& req, Sandbox&) { return envelope(service, echo(req)); });
    add("slow", [service](const RecordedRequest&, Sandbox&) {
        Reply r = envelope(service, Json{{"late", true}});
        r.hold = true;
        return r;
    });
    add("malformed", [service](const RecordedRequest& req, Sandbox&) { return malformed(service, req); });
    add("status", [service](const RecordedRequest& req, Sandbox&) {
        int status = 500;
        if (auto code = req.param("code"))
            status = std::atoi(code->c_str());
        if (status < 100 || status > 599)
            status = 500;
        if (req.param("page"))
            return Reply::html("<html><head><title>" + std::to_string(status) + "</title></head><body><p>页面不存在</p>"
                               "</body></html>",
                               status);
        return envelope(service, nullptr, status);
    });
    // A redirect to the address given in "to" (tests of who follows it where).
    add("redirect", [](const RecordedRequest& req, Sandbox&) {
        Reply r = Reply::html("", 302);
        r.headers.emplace_back("Location", req.param("to").value_or("/"));
        return r;
    });
    // The request log as it stands, without the bodies: what came, when,
    // and what went of each answer so far (a benchmark in another process
    // reads what went over its links).
    add("log", [service](const RecordedRequest&, Sandbox& sb) {
        Json entries = Json::array();
        for (const auto& rec : sb.requests()) {
            const double received = std::chrono::duration<double>(rec.received.time_since_epoch()).count();
            entries.push_back(Json{{"service", serviceName(rec.service)},
                                   {"method", rec.method},
                                   {"path", rec.path},
                                   {"target", rec.target},
                                   {"range", rec.header("Range").value_or("")},
                                   {"if_range", rec.header("If-Range").value_or("")},
                                   {"received", received},
                                   {"sent_from", rec.sentFrom},
                                   {"sent_bytes", rec.sentBytes}});
        }
        return envelope(service, std::move(entries));
    });
    add("cookie", [service](const RecordedRequest& req, Sandbox&) {
        Reply r = envelope(service, Json{{"cookie", req.header("Cookie").value_or("")}});
        if (auto set = req.param("set"))
            r.headers.emplace_back("Set-Cookie", *set + "; Path=/" + std::string(serviceName(service)) + "/");
        return r;
    });
}

} // namespace

void installTestRoutes(Sandbox& sandbox)
{
    for (auto service : {Service::Account, Service::Content, Service::Community})
        installFor(sandbox, service);
}

} // namespace sandbox
