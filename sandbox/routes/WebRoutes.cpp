// The service's web pages that shared links and the sign-up link open: one
// small page per goods item and topic, and the sign-up page, each naming what
// it shows; the delivery page of a shipped order; the cloud-buy rules and how
// an announced issue's lucky code was computed; the account site's and the
// forum's pages of the web-account panel. "web-test/" serves the same
// pages marked as the test site. The
// community service draws the invitation link's QR picture.

#include "sandbox/Routes.h"
#include "sandbox/Sandbox.h"
#include "sandbox/routes/AccountArea.h"
#include "sandbox/routes/CommunityRecords.h"
#include "sandbox/routes/ImageCodec.h"
#include "sandbox/routes/Params.h"
#include "sandbox/routes/StoreState.h"

#include <qrencode.h>

#include <algorithm>
#include <memory>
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

// How the flash sales work, for the flash-sale page's guide.
Reply flashSaleGuide(bool test)
{
    return Reply::html(page(test, "秒杀秘籍",
                            "<p>每天一场秒杀，开场前可在“下期预告”看到下一场的商品与开始时间。</p>"
                            "<p>开场后点“本期抢购”的活动图进入商品页，选好款式与数量即可下单，限时限量，售完即止。</p>"
                            "<p>下单后请在十五分钟内付款，超时未付的订单自动取消，名额让给其他会员。</p>"
                            "<p>“上期回顾”列出上一场抢到商品的会员、款式、数量与成交时间。</p>"));
}

// The order record with this tracking id, as the order area keeps it (the
// sample's before the area is made); none for an id the sandbox never issued.
const Json* shippedOrder(Sandbox& sb, const std::string& deliverId)
{
    const Json& orders = sb.state().contains("order_area") ? sb.state()["order_area"]["orders"]
                                                           : sb.data("orders")["orders"];
    if (deliverId.empty() || !orders.is_array())
        return nullptr;
    for (const Json& order : orders) {
        const auto it = order.is_object() ? order.find("deliver_id") : order.end();
        if (it != order.end() && it->is_string() && it->get<std::string>() == deliverId)
            return &order;
    }
    return nullptr;
}

// "物流信息": the carrier, the number and four to six timed lines of a parcel
// the sandbox sent, counted from the order's creation; "暂无物流信息" otherwise.
Reply deliveryPage(const RecordedRequest& req, Sandbox& sb, bool test)
{
    const std::string id = req.param("deliver_id").value_or("");
    const Json* order = shippedOrder(sb, id);
    if (!order)
        return Reply::html(page(test, "物流信息", "<p>暂无物流信息</p>"));
    static const char* const kSteps[] = {
        "【杭州市】快件已由竹溪会仓库揽收",
        "快件已到达【杭州转运中心】",
        "快件已从【杭州转运中心】发出，下一站【目的地转运中心】",
        "快件已到达【目的地转运中心】",
        "【派送中】快递员正在为您派件，请保持电话畅通",
        "快件已签收，签收人：本人",
    };
    const std::string carrier = id.rfind("SF", 0) == 0 ? "顺丰速运" : id.rfind("YT", 0) == 0 ? "圆通速递" : "竹溪物流";
    std::size_t hash = 0;
    for (unsigned char c : id)
        hash = hash * 31 + c;
    const std::size_t count = 4 + hash % 3;
    const auto created = store::timeMillis(order->value("create_time", std::string())).value_or(store::nowMillis());
    std::string body = "<p>承运公司：" + carrier + "</p><p>运单号码：" + escapeHTML(id) + "</p><ul>";
    for (std::size_t i = count; i-- > 0;) {
        const std::int64_t at = created + static_cast<std::int64_t>(i + 1) * 7 * 3600 * 1000;
        body += "<li>" + store::timeText(at).substr(0, 16) + " " + kSteps[i] + "</li>";
    }
    return Reply::html(page(test, "物流信息", body + "</ul>"));
}

// The titles of the cloud-buy pages name the test twin.
std::string cloudTitle(std::string_view title, bool test)
{
    return std::string(title) + (test ? "（测试环境）" : "");
}

// The rules of the one-yuan cloud-buy.
Reply cloudIntro(bool test)
{
    return Reply::html(page(
        test, cloudTitle("一元云购规则", test),
        "<img src=\"/community/static/store/earphone.png\" alt=\"一元云购\" style=\"width:100%\">"
        "<p>1. 每件云购商品分成若干等份，每份一元，一份对应一个云购码。</p>"
        "<p>2. 全部份数售完后进入揭晓倒计时，倒计时结束即揭晓本期的幸运云购码。</p>"
        "<p>3. 幸运云购码 = 本期全部购买时间（秒）之和 ÷ 总份数取余数 + 10000001。</p>"
        "<p>4. 持有幸运云购码的会员获得商品，并可在“我的云购”中领奖。</p>"
        "<p>5. 一期结束后自动开启下一期，每位会员每期的购买份数以商品页的限购为准。</p>"));
}

// How an announced issue's lucky code came out of its purchase times.
Reply computeDetails(const RecordedRequest& req, Sandbox& sb, bool test)
{
    const std::string goodsId = req.param("good_id").value_or("");
    const std::string cloudNum = req.param("cloud_num").value_or("");
    const std::string title = cloudTitle("计算详情", test);
    store::settleCloud(sb, goodsId);
    const Json* cloud = nullptr;
    for (const auto& c : store::state(sb)["clouds"])
        if (c.value("id", "") == goodsId)
            cloud = &c;
    const Json* issue = nullptr;
    if (cloud && cloud->contains("issues"))
        for (const auto& i : (*cloud)["issues"])
            if (std::to_string(i.value("cloud_num", 0LL)) == cloudNum)
                issue = &i;
    if (!issue || issue->value("status", 0LL) != 3 || !issue->contains("reward"))
        return Reply::html(page(test, title, "<p>该期尚未揭晓</p>"));
    const Json& reward = (*issue)["reward"];
    const long long sum = reward.value("buy_time_int_sum", 0LL);
    const long long shares = std::max(1LL, cloud->value("max_copies", 1LL));
    const long long code = sum % shares + 10000001;
    return Reply::html(page(
        test, title,
        "<p>" + escapeHTML(cloud->value("name", "")) + " 第" + cloudNum + "云</p>"
        "<p>本期全部购买时间之和：" + std::to_string(sum) + "</p>"
        "<p>参与计算的购买记录：" + std::to_string(reward.value("buy_time_num", 0LL)) + " 条</p>"
        "<p>总份数：" + std::to_string(shares) + "</p>"
        "<p>计算公式：时间之和 % 总份数 + 10000001</p>"
        "<p>" + std::to_string(sum) + " % " + std::to_string(shares) + " + 10000001 = " + std::to_string(code) + "</p>"
        "<p>幸运云购码：" + std::to_string(code) + "</p>"));
}

} // namespace

// The invitation's QR picture of "text": 6 pixels a module, a quiet zone of
// 4 modules; 400 for an empty text or one longer than a QR code holds here.
Reply qrCode(const RecordedRequest& req, Sandbox&)
{
    constexpr std::size_t kMaxText = 1024;
    constexpr int kModule = 6;
    constexpr int kQuiet = 4;
    const std::string text = req.param("text").value_or("");
    if (text.empty() || text.size() > kMaxText)
        return Reply::text("bad text", "text/plain", 400);
    std::unique_ptr<QRcode, void (*)(QRcode*)> code(
        QRcode_encodeData(static_cast<int>(text.size()), reinterpret_cast<const unsigned char*>(text.data()), 0,
                          QR_ECLEVEL_M),
        QRcode_free);
    if (!code)
        return Reply::text("bad text", "text/plain", 400);
    const int modules = code->width + 2 * kQuiet;
    const int side = modules * kModule;
    std::string rgba(static_cast<std::size_t>(side) * side * 4, '\xff');
    for (int y = 0; y < code->width; ++y)
        for (int x = 0; x < code->width; ++x) {
            if (!(code->data[y * code->width + x] & 1))
                continue;
            for (int dy = 0; dy < kModule; ++dy)
                for (int dx = 0; dx < kModule; ++dx) {
                    const std::size_t at = (static_cast<std::size_t>((y + kQuiet) * kModule + dy) * side +
                                            static_cast<std::size_t>((x + kQuiet) * kModule + dx)) * 4;
                    rgba[at] = rgba[at + 1] = rgba[at + 2] = '\0';
                }
        }
    return Reply::text(image::pngFromRGBA(side, side, rgba), "image/png");
}

// A page of the account site or the forum. It knows the member only by the
// bearer token of its request's header; a token in the address is refused, so
// a client that puts it there shows.
Reply accountSitePage(const RecordedRequest& req, Sandbox& sb, std::string_view title)
{
    if (req.queryValue("access_token"))
        return Reply::html(page(false, "令牌不能放在地址里", ""), 400);
    const Json* member = nullptr;
    if (auto authorization = req.header("Authorization"); authorization && authorization->starts_with("Bearer "))
        member = accounts::memberForToken(sb, authorization->substr(7));
    const std::string who =
        member ? "已登录：" + escapeHTML(accounts::text(*member, "nickname")) : std::string("未登录");
    return Reply::html(page(false, title, "<p>" + who + "</p>"));
}

void installWebRoutes(Sandbox& sandbox)
{
    static constexpr std::pair<const char*, const char*> kAccountPages[] = {
        {"account/app/user", "用户中心"},      {"account/app/gifts", "礼包"}, {"account/app/faq", "帮助"},
        {"account/App/news/active", "活动"}, {"account/App/news/index", "签到"}, {"forum/", "论坛"},
    };
    for (const auto& [path, title] : kAccountPages)
        sandbox.route(Service::Web, "GET", path, [title](const RecordedRequest& req, Sandbox& sb) {
            return accountSitePage(req, sb, title);
        });

    // Served under "community/" and "community-test/" alike.
    sandbox.route(Service::Community, "GET", "util/qrcode", qrCode);
    for (auto service : {Service::Web, Service::WebTest}) {
        const bool test = service == Service::WebTest;
        sandbox.route(service, "GET", "good/*",
                      [test](const RecordedRequest& req, Sandbox& sb) { return goodsPage(req, sb, test); });
        sandbox.route(service, "GET", "topic/*",
                      [test](const RecordedRequest& req, Sandbox& sb) { return topicPage(req, sb, test); });
        sandbox.route(service, "GET", "register",
                      [test](const RecordedRequest& req, Sandbox&) { return registerPage(req, test); });
        sandbox.route(service, "GET", "mall/secbuy_book.html",
                      [test](const RecordedRequest&, Sandbox&) { return flashSaleGuide(test); });
        sandbox.route(service, "GET", "deliver_info",
                      [test](const RecordedRequest& req, Sandbox& sb) { return deliveryPage(req, sb, test); });
        sandbox.route(service, "GET", "webapp/mall/cloud_intro.html",
                      [test](const RecordedRequest&, Sandbox&) { return cloudIntro(test); });
        sandbox.route(service, "GET", "compute_details",
                      [test](const RecordedRequest& req, Sandbox& sb) { return computeDetails(req, sb, test); });
    }
}

} // namespace sandbox
