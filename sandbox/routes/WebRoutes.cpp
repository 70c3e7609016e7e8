// The service's web pages that shared links and the sign-up link open: one
// small page per goods item and topic, and the sign-up page, each naming what
// it shows. "web-test/" serves the same pages marked as the test site.

#include "sandbox/Routes.h"
#include "sandbox/Sandbox.h"
#include "sandbox/routes/CommunityRecords.h"
#include "sandbox/routes/Params.h"
#include "sandbox/routes/StoreState.h"

#include <string>
#include <string_view>

namespace sandbox {

namespace {

std::string page(bool test, std::string_view title, std::string_view body)
{
    const std::string site = test ? "竹溪会（测试站）" : "竹溪会";
    return "<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>" + escapeHTML(title) + " - " + site +
           "</title></head><body><p>" + site + "</p><h1>" + escapeHTML(title) + "</h1>" + std::string(body) +
           "</body></html>";
}

// The last segment of "good/g1001".
std::string lastSegment(const std::string& path) { return path.substr(path.rfind('/') + 1); }

Reply goodsPage(const RecordedRequest& req, Sandbox& sb, bool test)
{
    const std::string id = lastSegment(req.path);
    const Json* goods = store::goods(sb, id);
    if (!goods)
        return Reply::html(page(test, "商品不存在", "<p>商品编号 " + escapeHTML(id) + "</p>"), 404);
    return Reply::html(page(test, goods->value("name", ""), "<p>商品编号 " + escapeHTML(id) + "</p>"));
}

Reply topicPage(const RecordedRequest& req, Sandbox& sb, bool test)
{
    const std::string id = lastSegment(req.path);
    const Json* topic = community::findTopic(sb, id);
    if (!topic)
        return Reply::html(page(test, "话题不存在", "<p>话题编号 " + escapeHTML(id) + "</p>"), 404);
    return Reply::html(page(test, topic->value("title", ""),
                            "<p>话题编号 " + escapeHTML(id) + "</p><p>" + escapeHTML(topic->value("content", "")) + "</p>"));
}

Reply registerPage(const RecordedRequest& req, bool test)
{
    std::string body = "<p>注册竹溪会账号</p>";
    for (const auto& [key, value] : req.queryItems)
        body += "<p>" + escapeHTML(key) + "：" + escapeHTML(value) + "</p>";
    return Reply::html(page(test, "注册", body));
}

} // namespace

void installWebRoutes(Sandbox& sandbox)
{
    for (auto service : {Service::Web, Service::WebTest}) {
        const bool test = service == Service::WebTest;
        sandbox.route(service, "GET", "good/*",
                      [test](const RecordedRequest& req, Sandbox& sb) { return goodsPage(req, sb, test); });
        sandbox.route(service, "GET", "topic/*",
                      [test](const RecordedRequest& req, Sandbox& sb) { return topicPage(req, sb, test); });
        sandbox.route(service, "GET", "register",
                      [test](const RecordedRequest& req, Sandbox&) { return registerPage(req, test); });
    }
}

} // namespace sandbox
