// The content service's about page of the product (category 18, article 1):
// what the product is and whom to contact, from the services' descriptions.

#include "sandbox/Routes.h"
#include "sandbox/Sandbox.h"
#include "sandbox/routes/Params.h"

#include <string>

namespace sandbox {

namespace {

Reply aboutPage(const RecordedRequest& req, Sandbox& sb)
{
    // Both values are compared as text, so "018" or a missing parameter gets the 404 page.
    if (req.queryValue("catid").value_or("") != "18" || req.queryValue("id").value_or("") != "1")
        return Reply::html("<!DOCTYPE html><html><body><p>文章不存在</p></body></html>", 404);
    const Json& services = sb.data("services");
    // One list item per service. A service without an entry still gives an item, with empty texts;
    // the conditional yields a temporary, which the const reference keeps alive until the lambda
    // returns.
    auto line = [&](const char* key, const char* contact) {
        const Json& s = services.contains(key) ? services[key] : Json::object();
        return "<li>" + escapeHTML(s.value("name", "")) + "：" + escapeHTML(s.value("description", "")) + "（" +
               escapeHTML(s.value(contact, "")) + "）</li>";
    };
    return Reply::html("<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>关于墨维港湾</title></head><body>"
                       "<h1>关于墨维港湾</h1>"
                       "<p>墨维港湾是竹溪会社区与商城的手机客户端：话题与圈子、商城与订单、一元云购，"
                       "还有岱澜资讯的新闻与游戏资料。</p><ul>" +
                       line("community", "moderator") + line("account", "hotline") + line("content", "editor") +
                       "</ul></body></html>");
}

} // namespace

// The route's address fixes m, c and a; catid and id are not part of it, which is why aboutPage()
// checks them itself.
void installSettingsRoutes(Sandbox& sandbox)
{
    sandbox.route(Service::Content, "GET", "index.php?m=content&c=index&a=show", aboutPage);
}

} // namespace sandbox
