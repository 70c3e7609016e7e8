// The own store's orders, the member's delivery addresses, cloud-buy purchases
// and payment charges, as the community service keeps them (the refund request
// arrives at the account service). Sample data: data/orders.json.
//
// Orders move through their statuses:
//   0 created -> 10 paid (pay/pingpp_notify) -> 30 shipped (admin "ship")
//   -> 40 received (mall/inner_order_finish) -> 50 completed (admin "complete");
//   0 -> 60 cancelled -> 80 closed (admin "close");
//   10 -> 20 refund asked (account mall/inner_order_ask_refund) -> 70 refunded (admin "refund");
//   40 -> 45 return asked (mall/inner_order_ask_reject_good) -> 70 refunded (admin "refund").
// A refused change answers a non-zero "code" and changes nothing.
//
// Every amount is worked out in whole fen; replies carry yuan, except the
// charge, whose "amount" is in fen as the payment service counts.
//
// State: state()["order_area"] with "orders", "addresses", "coupons",
// "cloud_purchases" and "charges".

#include "sandbox/Routes.h"
#include "sandbox/Sandbox.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <optional>
#include <string>
#include <vector>

namespace sandbox {

namespace {

using Fen = std::int64_t;

constexpr const char* kArea = "order_area";

// ---- Small helpers ----

Fen fenOf(const Json& value)
{
    if (value.is_number())
        return std::llround(value.get<double>() * 100.0);
    if (value.is_string()) {
        try {
            return std::llround(std::stod(value.get<std::string>()) * 100.0);
        } catch (...) {
            return 0;
        }
    }
    return 0;
}

double yuan(Fen fen) { return static_cast<double>(fen) / 100.0; }

std::string textOf(const Json& value)
{
    if (value.is_string())
        return value.get<std::string>();
    if (value.is_number_integer())
        return std::to_string(value.get<long long>());
    if (value.is_number())
        return value.dump();
    return {};
}

std::optional<long long> integerOf(const std::optional<std::string>& text)
{
    if (!text || text->empty())
        return std::nullopt;
    try {
        std::size_t used = 0;
        long long n = std::stoll(*text, &used);
        if (used != text->size())
            return std::nullopt;
        return n;
    } catch (...) {
        return std::nullopt;
    }
}

// Server time text, UTC: "yyyy-MM-dd HH:mm:ss.SSS".
std::string timeText(std::chrono::system_clock::time_point at)
{
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(at.time_since_epoch()).count();
    const std::time_t seconds = static_cast<std::time_t>(ms / 1000);
    std::tm tm{};
    gmtime_r(&seconds, &tm);
    char text[96];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d.%03d", tm.tm_year + 1900, tm.tm_mon + 1,
                  tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec, static_cast<int>(ms % 1000));
    return text;
}
std::string nowText() { return timeText(std::chrono::system_clock::now()); }

std::string dayText()
{
    const std::string now = nowText();
    return now.substr(0, 4) + now.substr(5, 2) + now.substr(8, 2);
}

std::vector<std::string> splitList(const std::string& text)
{
    std::vector<std::string> out;
    std::string item;
    for (char c : text) {
        if (c == ',') {
            if (!item.empty())
                out.push_back(item);
            item.clear();
        } else if (c != ' ') {
            item += c;
        }
    }
    if (!item.empty())
        out.push_back(item);
    return out;
}

struct Refusal {
    int code = 0;
    std::string message;
};

Reply accepted(Json payload = Json::object(), std::string_view message = "", long total = 0)
{
    return Reply::json(communityEnvelope(0, message, total, std::move(payload)));
}
Reply refused(const Refusal& r) { return Reply::json(communityEnvelope(r.code, r.message, 0)); }
Reply refused(int code, std::string_view message) { return refused(Refusal{code, std::string(message)}); }

const Refusal kNoOrder{4040, "订单不存在"};
const Refusal kNoAddress{4104, "收货地址不存在"};

// ---- State ----

const Json& sample(Sandbox& sb) { return sb.data("orders"); }

std::string statusMessage(Sandbox& sb, int status)
{
    const Json& messages = sample(sb).value("status_messages", Json::object());
    return messages.value(std::to_string(status), std::string());
}

Json& area(Sandbox& sb);

long long nextSeq(Sandbox& sb)
{
    Json& a = area(sb);
    long long seq = a.value("seq", 0LL) + 1;
    a["seq"] = seq;
    return seq;
}

Json* findIn(Json& list, std::string_view key, const std::string& value)
{
    for (Json& item : list)
        if (item.is_object() && textOf(item.value(std::string(key), Json())) == value)
            return &item;
    return nullptr;
}

const Json* goodsById(Sandbox& sb, const std::string& id)
{
    const Json& goods = sample(sb).value("goods", Json::array());
    for (const Json& g : goods)
        if (textOf(g.value("id", Json())) == id)
            return &g;
    return nullptr;
}

const Json* styleOf(const Json& goods, long long index)
{
    for (const Json& s : goods.value("styles", Json::array()))
        if (s.value("style_index", -1LL) == index)
            return &s;
    return nullptr;
}

Json member(Sandbox& sb) { return sample(sb).value("member", Json::object()); }
std::string memberId(Sandbox& sb) { return textOf(member(sb).value("id", Json())); }

// ---- Pricing ----

struct Pricing {
    Json cart = Json::array();    // the lines as priced (preview "shoppingcart")
    Json details = Json::array(); // the order's goods lines
    Fen goods = 0;
    Fen maxDiscount = 0;
};

// Lines: [{"good_id", "style_index", "num"}].
std::optional<Pricing> price(Sandbox& sb, const Json& lines, bool checkStock, Refusal& refusal)
{
    Pricing p;
    if (!lines.is_array() || lines.empty()) {
        refusal = {4000, "购物车为空"};
        return std::nullopt;
    }
    for (const Json& line : lines) {
        const std::string goodId = textOf(line.value("good_id", Json()));
        const long long styleIndex = line.value("style_index", 0LL);
        const long long num = line.value("num", 0LL);
        const Json* goods = goodsById(sb, goodId);
        const Json* style = goods ? styleOf(*goods, styleIndex) : nullptr;
        if (!style) {
            refusal = {4041, "商品不存在或已下架"};
            return std::nullopt;
        }
        if (num <= 0) {
            refusal = {4002, "购买数量有误"};
            return std::nullopt;
        }
        if (checkStock && num > style->value("num", 0LL)) {
            refusal = {4009, "「" + goods->value("name", std::string()) + "」库存不足"};
            return std::nullopt;
        }
        const Fen unit = fenOf(style->value("price", Json()));
        p.goods += unit * num;
        p.maxDiscount += fenOf(style->value("max_discount", Json())) * num;
        p.cart.push_back(Json{{"style_index", styleIndex}, {"num", num}, {"good_id", goodId}, {"good", *goods}});
        p.details.push_back(Json{{"extern_good_id", "ZTG" + goodId + "-" + std::to_string(styleIndex)},
                                 {"good_id", goodId},
                                 {"price", yuan(unit)},
                                 {"num", num},
                                 {"good", *goods},
                                 {"style_index", styleIndex}});
    }
    return p;
}

// Lines read from the "shoppingcart" JSON text.
std::optional<Json> cartLines(const std::optional<std::string>& text, Refusal& refusal)
{
    if (!text || text->empty()) {
        refusal = {4000, "购物车为空"};
        return std::nullopt;
    }
    Json parsed = Json::parse(*text, nullptr, false);
    if (!parsed.is_array()) {
        refusal = {4001, "购物车数据有误"};
        return std::nullopt;
    }
    Json lines = Json::array();
    for (const Json& item : parsed) {
        if (!item.is_object() || !item.contains("good_id")) {
            refusal = {4001, "购物车数据有误"};
            return std::nullopt;
        }
        auto number = [&](const char* key) -> long long {
            const Json& v = item.value(key, Json());
            if (v.is_number())
                return v.get<long long>();
            return integerOf(textOf(v)).value_or(0);
        };
        lines.push_back(Json{{"good_id", textOf(item["good_id"])},
                             {"style_index", number("style_index")},
                             {"num", number("num")}});
    }
    return lines;
}

const Json* deliverType(Sandbox& sb, long long type)
{
    for (const Json& d : sample(sb).value("deliver_types", Json::array()))
        if (d.value("type", -1LL) == type)
            return &d;
    return nullptr;
}

Json publicDeliverTypes(Sandbox& sb)
{
    Json out = Json::array();
    for (const Json& d : sample(sb).value("deliver_types", Json::array()))
        out.push_back(Json{{"price", d.value("price", 0.0)}, {"type", d.value("type", 0)}, {"name", d.value("name", "")}});
    return out;
}

bool couponUsable(const Json& coupon, const std::string& orderId, Fen goods)
{
    const std::string usedBy = coupon.value("used_by", std::string());
    return (usedBy.empty() || usedBy == orderId) && goods >= fenOf(coupon.value("min_total", Json()));
}

Json publicCoupon(const Json& coupon)
{
    Json c = coupon;
    c.erase("used_by");
    c.erase("min_total");
    return c;
}

struct Settlement {
    Json json;
    Fen pay = 0;
    Fen deliver = 0;
};

std::optional<Settlement> settle(Sandbox& sb, const Pricing& p, long long type, const std::vector<std::string>& couponIds,
                                 const std::string& orderId, Refusal& refusal)
{
    const Json* deliver = deliverType(sb, type);
    if (!deliver) {
        refusal = {4004, "配送方式不可用"};
        return std::nullopt;
    }
    Fen deliverFen = fenOf(deliver->value("price", Json()));
    if (deliver->contains("free_over") && p.goods >= fenOf((*deliver)["free_over"]))
        deliverFen = 0;

    Fen couponFen = 0;
    Json& coupons = area(sb)["coupons"];
    for (const std::string& id : couponIds) {
        const Json* coupon = findIn(coupons, "id", id);
        if (!coupon || !couponUsable(*coupon, orderId, p.goods)) {
            refusal = {4005, "优惠券不可用"};
            return std::nullopt;
        }
        couponFen += fenOf(coupon->value("data", Json::object()).value("value", Json()));
    }
    const Fen couponsDiscount = std::min(couponFen, p.maxDiscount);
    const Fen pay = std::max<Fen>(0, p.goods + deliverFen - couponsDiscount);
    Settlement s;
    s.pay = pay;
    s.deliver = deliverFen;
    s.json = Json{{"total_price", yuan(p.goods)},        {"discount", yuan(couponsDiscount)},
                  {"deliver_price", yuan(deliverFen)},   {"pay_amount", yuan(pay)},
                  {"max_discount", yuan(p.maxDiscount)}, {"coupons_discount", yuan(couponsDiscount)},
                  {"coupon_ids", couponIds}};
    return s;
}

std::vector<std::string> texts(const Json& list)
{
    std::vector<std::string> out;
    if (list.is_array())
        for (const Json& v : list)
            out.push_back(textOf(v));
    return out;
}

// ---- Orders ----

// The order as the member sees it, built from its kept record.
Json publicOrder(Sandbox& sb, const Json& rec)
{
    Refusal ignored;
    Json order = Json::object();
    order["id"] = rec["id"];
    order["create_time"] = rec["create_time"];
    order["extern_order_id"] = rec["extern_order_id"];
    order["user_id"] = memberId(sb);
    order["status_message"] = statusMessage(sb, rec.value("status", 0));
    order["platform"] = 2;
    order["status"] = rec.value("status", 0);
    auto pricing = price(sb, rec["lines"], false, ignored);
    order["details"] = pricing ? pricing->details : Json::array();
    order["deliver_type"] = rec.value("deliver_type", 1);
    if (rec.contains("address"))
        order["address"] = rec["address"];
    if (pricing) {
        auto s = settle(sb, *pricing, rec.value("deliver_type", 1LL), texts(rec.value("coupon_ids", Json::array())),
                        rec["id"].get<std::string>(), ignored);
        if (s)
            order["settlement_detail"] = s->json;
    }
    if (rec.contains("expire_time"))
        order["expire_time"] = rec["expire_time"];
    order["message"] = rec.value("message", std::string());
    order["is_deleted"] = rec.value("is_deleted", false);
    if (rec.contains("deliver_id"))
        order["deliver_id"] = rec["deliver_id"];
    return order;
}

std::optional<Settlement> settlementOf(Sandbox& sb, const Json& rec)
{
    Refusal ignored;
    auto pricing = price(sb, rec["lines"], false, ignored);
    if (!pricing)
        return std::nullopt;
    return settle(sb, *pricing, rec.value("deliver_type", 1LL), texts(rec.value("coupon_ids", Json::array())),
                  rec["id"].get<std::string>(), ignored);
}

Json publicAddress(const Json& address) { return address; }

void seed(Sandbox& sb, Json& a)
{
    const Json& data = sample(sb);
    a["seq"] = 0;
    a["addresses"] = data.value("addresses", Json::array());
    a["coupons"] = data.value("coupons", Json::array());
    a["cloud_purchases"] = Json::array();
    a["charges"] = Json::array();
    a["orders"] = Json::array();
    for (const Json& item : data.value("orders", Json::array())) {
        Json rec = item;
        const std::string addressId = item.value("address_id", std::string());
        if (const Json* address = findIn(a["addresses"], "id", addressId))
            rec["address"] = *address;
        for (const std::string& id : texts(item.value("coupon_ids", Json::array())))
            if (Json* coupon = findIn(a["coupons"], "id", id))
                (*coupon)["used_by"] = item["id"];
        rec["is_deleted"] = false;
        a["orders"].push_back(std::move(rec));
    }
}

Json& area(Sandbox& sb)
{
    Json& state = sb.state();
    if (!state.contains(kArea)) {
        state[kArea] = Json::object();
        seed(sb, state[kArea]);
    }
    return state[kArea];
}

// The order named by `idKey` and "extern_order_id" (each when sent; both
// must match). Deleted orders are gone.
Json* findOrder(Sandbox& sb, const RecordedRequest& req, const char* idKey = "id")
{
    const auto id = req.param(idKey);
    const auto ext = req.param("extern_order_id");
    if (!id && !ext)
        return nullptr;
    for (Json& rec : area(sb)["orders"]) {
        if (rec.value("is_deleted", false))
            continue;
        if (id && textOf(rec["id"]) != *id)
            continue;
        if (ext && textOf(rec["extern_order_id"]) != *ext)
            continue;
        return &rec;
    }
    return nullptr;
}

void releaseCoupons(Sandbox& sb, const std::string& orderId)
{
    for (Json& coupon : area(sb)["coupons"])
        if (coupon.value("used_by", std::string()) == orderId)
            coupon.erase("used_by");
}

void claimCoupons(Sandbox& sb, const std::vector<std::string>& ids, const std::string& orderId)
{
    for (const std::string& id : ids)
        if (Json* coupon = findIn(area(sb)["coupons"], "id", id))
            (*coupon)["used_by"] = orderId;
}

void setStatus(Json& rec, int status) { rec["status"] = status; }

Json* defaultAddress(Sandbox& sb)
{
    for (Json& address : area(sb)["addresses"])
        if (address.value("is_default", false))
            return &address;
    return nullptr;
}

// The chosen order lines of a return: "good_id,style_index" texts in a JSON
// array; all lines when none are named.
std::optional<Json> chosenLines(const Json& rec, const std::optional<std::string>& text, Refusal& refusal)
{
    if (!text || text->empty())
        return rec["lines"];
    Json parsed = Json::parse(*text, nullptr, false);
    if (!parsed.is_array() || parsed.empty()) {
        refusal = {4011, "退货商品有误"};
        return std::nullopt;
    }
    Json chosen = Json::array();
    for (const Json& item : parsed) {
        const std::string entry = textOf(item);
        const auto comma = entry.find(',');
        if (comma == std::string::npos) {
            refusal = {4011, "退货商品有误"};
            return std::nullopt;
        }
        const std::string goodId = entry.substr(0, comma);
        const auto index = integerOf(entry.substr(comma + 1));
        const Json* found = nullptr;
        for (const Json& line : rec["lines"])
            if (textOf(line["good_id"]) == goodId && index && line.value("style_index", -1LL) == *index)
                found = &line;
        if (!found) {
            refusal = {4011, "退货商品有误"};
            return std::nullopt;
        }
        chosen.push_back(*found);
    }
    return chosen;
}

// What returning `lines` gives back: their share of what was paid for goods.
std::optional<Fen> refundFor(Sandbox& sb, const Json& rec, const Json& lines, Refusal& refusal)
{
    auto all = price(sb, rec["lines"], false, refusal);
    auto some = price(sb, lines, false, refusal);
    auto s = settlementOf(sb, rec);
    if (!all || !some || !s || all->goods == 0)
        return std::nullopt;
    const Fen paidForGoods = std::max<Fen>(0, s->pay - s->deliver);
    return some->goods * paidForGoods / all->goods;
}

// ---- Charges ----

Json credentialFor(const std::string& channel, const std::string& orderNo, Fen amount, const std::string& subject)
{
    Json credential = Json{{"object", "credential"}};
    if (channel == "alipay") {
        char total[32];
        std::snprintf(total, sizeof total, "%.2f", yuan(amount));
        credential["alipay"] = Json{
            {"orderInfo", "_input_charset=\"utf-8\"&body=\"" + subject + "\"&it_b_pay=\"2015-03-15 12:00:00\"" +
                              "&notify_url=\"https%3A%2F%2Fnotify.pingxx.com%2Fnotify%2Fcharges%2Fch_sandbox\"" +
                              "&out_trade_no=\"" + orderNo + "\"&partner=\"2008010319263982\"&payment_type=\"1\"" +
                              "&seller_id=\"2008010319263982\"&service=\"mobile.securitypay.pay\"&subject=\"" +
                              subject + "\"&total_fee=\"" + total + "\"&sign=\"c2FuZGJveC1zaWduYXR1cmU%3D\"" +
                              "&sign_type=\"RSA\""}};
    } else {
        credential["upacp"] = Json{{"tn", "201603151234" + std::to_string(100000 + amount % 900000)}, {"mode", "01"}};
    }
    return credential;
}

// ---- Handlers: orders ----

Reply preview(const RecordedRequest& req, Sandbox& sb)
{
    Refusal refusal;
    auto lines = cartLines(req.param("shoppingcart"), refusal);
    if (!lines)
        return refused(refusal);
    std::string orderId;
    if (auto id = req.param("order_id")) {
        Json* rec = findIn(area(sb)["orders"], "id", *id);
        if (!rec || rec->value("is_deleted", false))
            return refused(kNoOrder);
        orderId = *id;
    }
    Json address;
    if (auto id = req.param("address_id")) {
        Json* found = findIn(area(sb)["addresses"], "id", *id);
        if (!found)
            return refused(kNoAddress);
        address = *found;
    } else if (Json* d = defaultAddress(sb)) {
        address = *d;
    }
    const long long type = integerOf(req.param("deliver_type")).value_or(1);
    const auto couponIds = splitList(req.param("coupon_ids").value_or(""));
    auto pricing = price(sb, *lines, true, refusal);
    if (!pricing)
        return refused(refusal);
    auto s = settle(sb, *pricing, type, couponIds, orderId, refusal);
    if (!s)
        return refused(refusal);

    Json payload = Json::object();
    if (Json* d = defaultAddress(sb))
        payload["default_address"] = *d;
    Json coupons = Json::array();
    for (const Json& coupon : area(sb)["coupons"])
        if (couponUsable(coupon, orderId, pricing->goods))
            coupons.push_back(publicCoupon(coupon));
    payload["coupons"] = coupons;
    payload["deliver_types"] = publicDeliverTypes(sb);
    payload["shoppingcart"] = pricing->cart;
    Json order = Json{{"details", pricing->details}, {"deliver_type", type}};
    if (!address.is_null())
        order["address"] = address;
    order["settlement_detail"] = s->json;
    order["message"] = req.param("message").value_or("");
    payload["order"] = order;
    payload["deliver_free_total_price"] = sample(sb).value("deliver_free_total_price", 0.0);
    return accepted(payload);
}

Reply createOrder(const RecordedRequest& req, Sandbox& sb)
{
    Refusal refusal;
    auto lines = cartLines(req.param("shoppingcart"), refusal);
    if (!lines)
        return refused(refusal);
    const auto addressId = req.param("address_id");
    if (!addressId)
        return refused(4101, "请选择收货地址");
    Json* address = findIn(area(sb)["addresses"], "id", *addressId);
    if (!address)
        return refused(kNoAddress);
    const long long type = integerOf(req.param("deliver_type")).value_or(1);
    const auto couponIds = splitList(req.param("coupon_ids").value_or(""));
    auto pricing = price(sb, *lines, true, refusal);
    if (!pricing)
        return refused(refusal);
    if (!settle(sb, *pricing, type, couponIds, "", refusal))
        return refused(refusal);

    const long long seq = nextSeq(sb);
    char ext[40];
    std::snprintf(ext, sizeof ext, "ZT%s%06lld", dayText().c_str(), 200 + seq);
    Json rec = Json::object();
    rec["id"] = "o" + std::to_string(7100 + seq);
    rec["extern_order_id"] = ext;
    rec["create_time"] = nowText();
    rec["expire_time"] = timeText(std::chrono::system_clock::now() + std::chrono::minutes(30));
    rec["status"] = 0;
    rec["lines"] = *lines;
    rec["deliver_type"] = type;
    rec["address_id"] = *addressId;
    rec["address"] = *address;
    rec["coupon_ids"] = couponIds;
    rec["message"] = req.param("message").value_or("");
    rec["from_shoppingcart"] = req.param("is_from_shoppingcart").value_or("0") == "1";
    rec["is_deleted"] = false;
    claimCoupons(sb, couponIds, rec["id"].get<std::string>());
    area(sb)["orders"].push_back(rec);
    return accepted(Json{{"order", publicOrder(sb, rec)}}, "下单成功");
}

Reply editOrder(const RecordedRequest& req, Sandbox& sb)
{
    Json* rec = findOrder(sb, req);
    if (!rec)
        return refused(kNoOrder);
    if (rec->value("status", 0) != 0)
        return refused(4006, "只有待付款的订单可以修改");
    Json changed = *rec;
    Refusal refusal;
    if (auto coupons = req.param("coupon_ids"))
        changed["coupon_ids"] = splitList(*coupons);
    if (auto type = integerOf(req.param("deliver_type")); type && *type != 0)
        changed["deliver_type"] = *type;
    if (auto id = req.param("address_id")) {
        Json* address = findIn(area(sb)["addresses"], "id", *id);
        if (!address)
            return refused(kNoAddress);
        changed["address_id"] = *id;
        changed["address"] = *address;
    }
    if (auto message = req.param("message"))
        changed["message"] = *message;
    const std::string orderId = changed["id"].get<std::string>();
    auto pricing = price(sb, changed["lines"], false, refusal);
    if (!pricing ||
        !settle(sb, *pricing, changed.value("deliver_type", 1LL), texts(changed["coupon_ids"]), orderId, refusal))
        return refused(refusal);
    releaseCoupons(sb, orderId);
    claimCoupons(sb, texts(changed["coupon_ids"]), orderId);
    *rec = std::move(changed);
    return accepted(publicOrder(sb, *rec), "修改成功");
}

Reply cancelOrder(const RecordedRequest& req, Sandbox& sb)
{
    Json* rec = findOrder(sb, req);
    if (!rec)
        return refused(kNoOrder);
    if (rec->value("status", 0) != 0)
        return refused(4007, "该订单不能取消");
    setStatus(*rec, 60);
    releaseCoupons(sb, (*rec)["id"].get<std::string>());
    return accepted(Json::object(), "订单已取消");
}

Reply finishOrder(const RecordedRequest& req, Sandbox& sb)
{
    Json* rec = findOrder(sb, req, "order_id");
    if (!rec)
        return refused(kNoOrder);
    if (rec->value("status", 0) != 30)
        return refused(4008, "订单尚未发货，不能确认收货");
    setStatus(*rec, 40);
    (*rec)["finish_time"] = nowText();
    return accepted(Json::object(), "已确认收货");
}

Reply deleteOrder(const RecordedRequest& req, Sandbox& sb)
{
    Json* rec = findOrder(sb, req);
    if (!rec)
        return refused(kNoOrder);
    const int status = rec->value("status", 0);
    if (status != 50 && status != 60 && status != 70 && status != 80)
        return refused(4010, "该订单不能删除");
    (*rec)["is_deleted"] = true;
    return accepted(Json::object(), "订单已删除");
}

// The account service answers in its own envelope.
Reply askRefund(const RecordedRequest& req, Sandbox& sb)
{
    Json* rec = findOrder(sb, req);
    if (!rec)
        return Reply::jsonAsHTML(accountEnvelope("404", "订单不存在"));
    if (rec->value("status", 0) != 10)
        return Reply::jsonAsHTML(accountEnvelope("403", "该订单不能申请退款"));
    setStatus(*rec, 20);
    (*rec)["reason"] = req.param("reason").value_or("");
    return Reply::jsonAsHTML(accountEnvelope("200", "退款申请已提交", Json{{"id", (*rec)["id"]}}));
}

Reply askReturn(const RecordedRequest& req, Sandbox& sb)
{
    Json* rec = findOrder(sb, req);
    if (!rec)
        return refused(kNoOrder);
    if (rec->value("status", 0) != 40)
        return refused(4012, "该订单不能申请退货");
    const auto reason = req.param("reason");
    if (!reason || reason->empty())
        return refused(4013, "请填写退货原因");
    Refusal refusal;
    auto lines = chosenLines(*rec, req.param("good_id_indexes"), refusal);
    if (!lines)
        return refused(refusal);
    auto refund = refundFor(sb, *rec, *lines, refusal);
    if (!refund)
        return refused(refusal);
    setStatus(*rec, 45);
    (*rec)["reason"] = *reason;
    (*rec)["return"] = Json{{"lines", *lines},
                            {"image_ids", splitList(req.param("image_ids").value_or(""))},
                            {"refund_amount_fen", *refund}};
    return accepted(Json::object(), "退货申请已提交");
}

Reply refundAmount(const RecordedRequest& req, Sandbox& sb)
{
    Json* rec = findOrder(sb, req);
    if (!rec)
        return refused(kNoOrder);
    Refusal refusal;
    auto lines = chosenLines(*rec, req.param("good_id_indexes"), refusal);
    if (!lines)
        return refused(refusal);
    auto refund = refundFor(sb, *rec, *lines, refusal);
    if (!refund)
        return refused(refusal);
    return accepted(Json{{"refund_amount", yuan(*refund)}});
}

Reply orderList(const RecordedRequest& req, Sandbox& sb)
{
    std::vector<const Json*> shown;
    for (const Json& rec : area(sb)["orders"])
        if (!rec.value("is_deleted", false))
            shown.push_back(&rec);
    const bool oldestFirst = req.param("sort").value_or("") == "create_time_asc";
    std::stable_sort(shown.begin(), shown.end(), [&](const Json* a, const Json* b) {
        const std::string ta = (*a)["create_time"].get<std::string>(), tb = (*b)["create_time"].get<std::string>();
        return oldestFirst ? ta < tb : ta > tb;
    });
    const long long skip = std::max(0LL, integerOf(req.param("skip")).value_or(0));
    const long long limit = std::max(1LL, integerOf(req.param("limit")).value_or(10));
    Json orders = Json::array();
    for (long long i = skip; i < static_cast<long long>(shown.size()) && i < skip + limit; ++i)
        orders.push_back(publicOrder(sb, *shown[static_cast<std::size_t>(i)]));
    return accepted(Json{{"orders", orders}}, "", static_cast<long>(shown.size()));
}

// The seller's back office: "ship", "refund", "complete", "close".
Reply orderEvent(const RecordedRequest& req, Sandbox& sb)
{
    Json* rec = findOrder(sb, req);
    if (!rec)
        return refused(kNoOrder);
    const std::string event = req.param("event").value_or("");
    const int status = rec->value("status", 0);
    if (event == "ship" && status == 10) {
        setStatus(*rec, 30);
        (*rec)["deliver_id"] = "SF10" + std::to_string(29400000 + nextSeq(sb));
    } else if (event == "refund" && (status == 20 || status == 45)) {
        setStatus(*rec, 70);
    } else if (event == "complete" && status == 40) {
        setStatus(*rec, 50);
    } else if (event == "close" && status == 60) {
        setStatus(*rec, 80);
    } else {
        return refused(4014, "该状态下不能执行此操作");
    }
    return accepted(publicOrder(sb, *rec));
}

// ---- Handlers: cloud-buy purchases ----

const Json* cloudGoods(Sandbox& sb, const std::string& id)
{
    for (const Json& g : sample(sb).value("cloud_goods", Json::array()))
        if (textOf(g.value("id", Json())) == id)
            return &g;
    return nullptr;
}

Json publicPurchase(const Json& rec)
{
    Json out = rec;
    out.erase("amount_fen");
    return out;
}

Reply createCloudPurchase(const RecordedRequest& req, Sandbox& sb)
{
    const auto goodId = req.param("good_id");
    const Json* goods = goodId ? cloudGoods(sb, *goodId) : nullptr;
    if (!goods)
        return refused(4201, "云购商品不存在");
    const auto copies = integerOf(req.param("buy_copies"));
    if (!copies || *copies <= 0)
        return refused(4202, "购买份数有误");
    if (*copies > goods->value("user_limit_copies", 0LL))
        return refused(4203, "超过每人限购份数");
    const long long seq = nextSeq(sb);
    char ext[40];
    std::snprintf(ext, sizeof ext, "YG%s%06lld", dayText().c_str(), 500 + seq);
    const std::string now = nowText();
    Json rec = Json{{"id", "uc" + std::to_string(9100 + seq)},
                    {"good_id", *goodId},
                    {"extern_order_id", ext},
                    {"buy_time", now},
                    {"user_id", memberId(sb)},
                    {"cloud_num", goods->value("cloud_num", 1)},
                    {"status", 0},
                    {"buy_copies", *copies},
                    {"codes", Json::array()},
                    {"create_time", now},
                    {"user", member(sb)},
                    {"amount_fen", fenOf(goods->value("share_price", Json(1.0))) * *copies}};
    area(sb)["cloud_purchases"].push_back(rec);
    return accepted(Json{{"user_cloud", publicPurchase(rec)}}, "云购订单已生成");
}

// ---- Handlers: charges ----

Reply charge(const RecordedRequest& req, Sandbox& sb)
{
    const auto orderNo = req.param("order_no");
    if (!orderNo || orderNo->empty())
        return refused(4301, "缺少订单号");
    const std::string channel = req.param("channel").value_or("");
    if (channel != "alipay" && channel != "upacp")
        return refused(4302, "不支持的支付渠道");
    Fen amount = 0;
    std::string subject;
    if (Json* rec = findIn(area(sb)["orders"], "extern_order_id", *orderNo)) {
        if (rec->value("status", 0) != 0 || rec->value("is_deleted", false))
            return refused(4303, "订单已支付或已失效");
        auto s = settlementOf(sb, *rec);
        if (!s)
            return refused(4303, "订单已支付或已失效");
        amount = s->pay;
        subject = "竹溪会商城订单";
    } else if (Json* purchase = findIn(area(sb)["cloud_purchases"], "extern_order_id", *orderNo)) {
        if (purchase->value("status", 0) != 0)
            return refused(4303, "订单已支付或已失效");
        amount = purchase->value("amount_fen", 0LL);
        subject = "一元云购";
    } else {
        return refused(kNoOrder);
    }
    const long long seq = nextSeq(sb);
    const auto created = std::chrono::duration_cast<std::chrono::seconds>(
                             std::chrono::system_clock::now().time_since_epoch())
                             .count();
    const std::string id = "ch_sandbox" + std::to_string(1000000 + seq);
    Json ch = Json{{"id", id},
                   {"object", "charge"},
                   {"created", created},
                   {"livemode", false},
                   {"paid", false},
                   {"refunded", false},
                   {"app", "app_plumgrove_sandbox"},
                   {"channel", channel},
                   {"order_no", *orderNo},
                   {"client_ip", "127.0.0.1"},
                   {"amount", amount},
                   {"amount_settle", amount},
                   {"currency", "cny"},
                   {"subject", subject},
                   {"body", subject + " " + *orderNo},
                   {"extra", Json::object()},
                   {"time_paid", nullptr},
                   {"time_expire", created + 1800},
                   {"time_settle", nullptr},
                   {"transaction_no", nullptr},
                   {"refunds", Json{{"object", "list"},
                                    {"url", "/v1/charges/" + id + "/refunds"},
                                    {"has_more", false},
                                    {"data", Json::array()}}},
                   {"amount_refunded", 0},
                   {"failure_code", nullptr},
                   {"failure_msg", nullptr},
                   {"metadata", Json::object()},
                   {"credential", credentialFor(channel, *orderNo, amount, subject)},
                   {"description", nullptr}};
    area(sb)["charges"].push_back(ch);
    return accepted(Json{{"charge", ch}});
}

// The payment service's notice that a charge was paid: the order, or the
// cloud-buy purchase with its lucky codes, is paid.
Reply chargePaid(const RecordedRequest& req, Sandbox& sb)
{
    const auto id = req.param("charge_id");
    Json* ch = id ? findIn(area(sb)["charges"], "id", *id) : nullptr;
    if (!ch)
        return refused(4304, "支付凭据不存在");
    if ((*ch)["paid"].get<bool>())
        return accepted();
    const std::string orderNo = (*ch)["order_no"].get<std::string>();
    if (Json* rec = findIn(area(sb)["orders"], "extern_order_id", orderNo)) {
        if (rec->value("status", 0) != 0)
            return refused(4303, "订单已支付或已失效");
        setStatus(*rec, 10);
        (*rec)["charge_id"] = *id;
    } else if (Json* purchase = findIn(area(sb)["cloud_purchases"], "extern_order_id", orderNo)) {
        Json codes = Json::array();
        const long long first = 10000001 + area(sb).value("codes_given", 0LL);
        for (long long i = 0; i < purchase->value("buy_copies", 0LL); ++i)
            codes.push_back(first + i);
        area(sb)["codes_given"] = area(sb).value("codes_given", 0LL) + purchase->value("buy_copies", 0LL);
        (*purchase)["codes"] = codes;
        (*purchase)["status"] = 1;
        (*purchase)["pingpp_charge_id"] = *id;
    }
    (*ch)["paid"] = true;
    (*ch)["time_paid"] = std::chrono::duration_cast<std::chrono::seconds>(
                             std::chrono::system_clock::now().time_since_epoch())
                             .count();
    (*ch)["transaction_no"] = "2016031521001004" + std::to_string(100000 + nextSeq(sb));
    return accepted();
}

// ---- Handlers: addresses ----

bool validMobile(const std::string& mobile)
{
    return mobile.size() == 11 && mobile[0] == '1' &&
           std::all_of(mobile.begin(), mobile.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// A region code and its parents: province "330000", city "330100", district "330106".
std::optional<Json> regionCodes(const std::string& code)
{
    if (code.size() != 6 || !std::all_of(code.begin(), code.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    const std::string province = code.substr(0, 2) + "0000";
    const std::string city = code.substr(0, 4) + "00";
    if (code == province)
        return Json::array({province});
    if (code == city)
        return Json::array({province, city});
    return Json::array({province, city, code});
}

Reply defaultAddressReply(const RecordedRequest&, Sandbox& sb)
{
    Json payload = Json::object();
    if (Json* d = defaultAddress(sb))
        payload["default_address"] = publicAddress(*d);
    return accepted(payload);
}

// Default first, then newest; "last_sort" is the id of the last address shown.
Reply addressList(const RecordedRequest& req, Sandbox& sb)
{
    std::vector<const Json*> all;
    for (const Json& a : area(sb)["addresses"])
        all.push_back(&a);
    std::stable_sort(all.begin(), all.end(), [](const Json* a, const Json* b) {
        const bool da = a->value("is_default", false), db = b->value("is_default", false);
        if (da != db)
            return da;
        return a->value("create_time", std::string()) > b->value("create_time", std::string());
    });
    std::size_t start = 0;
    if (auto last = req.param("last_sort"))
        for (std::size_t i = 0; i < all.size(); ++i)
            if (textOf((*all[i])["id"]) == *last)
                start = i + 1;
    const long long limit = std::max(1LL, integerOf(req.param("limit")).value_or(10));
    Json addresses = Json::array();
    for (std::size_t i = start; i < all.size() && static_cast<long long>(addresses.size()) < limit; ++i)
        addresses.push_back(publicAddress(*all[i]));
    return accepted(Json{{"addresses", addresses}}, "", static_cast<long>(all.size()));
}

std::optional<Refusal> checkAddressFields(const std::optional<std::string>& mobile, const std::optional<std::string>& city,
                                          Json& cityCodes)
{
    if (mobile && !validMobile(*mobile))
        return Refusal{4102, "手机号码格式不正确"};
    if (city) {
        auto codes = regionCodes(*city);
        if (!codes)
            return Refusal{4103, "所在地区有误"};
        cityCodes = *codes;
    }
    return std::nullopt;
}

Reply createAddress(const RecordedRequest& req, Sandbox& sb)
{
    const auto consignee = req.param("consignee"), mobile = req.param("mobile");
    const auto detailed = req.param("detailed_address"), city = req.param("city_code");
    auto blank = [](const std::optional<std::string>& t) { return !t || t->empty(); };
    if (blank(consignee) || blank(mobile) || blank(detailed) || blank(city))
        return refused(4101, "收货地址信息不完整");
    Json cityCodes;
    if (auto refusal = checkAddressFields(mobile, city, cityCodes))
        return refused(*refusal);
    Json& list = area(sb)["addresses"];
    Json address = Json{{"id", "a" + std::to_string(400 + nextSeq(sb))},
                        {"user_id", memberId(sb)},
                        {"consignee", *consignee},
                        {"mobile", *mobile},
                        {"city_codes", cityCodes},
                        {"detailed_address", *detailed},
                        {"is_default", list.empty()},
                        {"create_time", nowText()}};
    list.push_back(address);
    return accepted(Json{{"address", publicAddress(address)}}, "添加成功");
}

Reply editAddress(const RecordedRequest& req, Sandbox& sb)
{
    const auto id = req.param("id");
    Json& list = area(sb)["addresses"];
    Json* address = id ? findIn(list, "id", *id) : nullptr;
    if (!address)
        return refused(kNoAddress);
    Json cityCodes;
    if (auto refusal = checkAddressFields(req.param("mobile"), req.param("city_code"), cityCodes))
        return refused(*refusal);
    for (const char* key : {"consignee", "mobile", "detailed_address"})
        if (auto value = req.param(key); value && !value->empty())
            (*address)[key] = *value;
    if (!cityCodes.is_null())
        (*address)["city_codes"] = cityCodes;
    if (req.param("is_default").value_or("0") == "1") {
        for (Json& other : list)
            other["is_default"] = false;
        (*address)["is_default"] = true;
    }
    return accepted(publicAddress(*address), "修改成功");
}

Reply deleteAddress(const RecordedRequest& req, Sandbox& sb)
{
    const auto id = req.param("id");
    Json& list = area(sb)["addresses"];
    for (std::size_t i = 0; id && i < list.size(); ++i) {
        if (textOf(list[i]["id"]) != *id)
            continue;
        const bool wasDefault = list[i].value("is_default", false);
        list.erase(i);
        if (wasDefault && !list.empty())
            list[0]["is_default"] = true;
        return accepted(Json::object(), "删除成功");
    }
    return refused(kNoAddress);
}

} // namespace

void installOrderRoutes(Sandbox& sandbox)
{
    const auto c = Service::Community;
    sandbox.route(c, "GET", "mall/pre_innner_order", preview);
    sandbox.route(c, "POST", "mall/inner_order_create", createOrder);
    sandbox.route(c, "POST", "mall/inner_order_edit", editOrder);
    sandbox.route(c, "POST", "mall/inner_order_cancel", cancelOrder);
    sandbox.route(c, "POST", "mall/inner_order_finish", finishOrder);
    sandbox.route(c, "POST", "mall/inner_order_delete", deleteOrder);
    sandbox.route(Service::Account, "POST", "mall/inner_order_ask_refund", askRefund);
    sandbox.route(c, "POST", "mall/inner_order_ask_reject_good", askReturn);
    sandbox.route(c, "GET", "mall/order_refund_amount", refundAmount);
    sandbox.route(c, "GET", "mall/order_list", orderList);
    sandbox.route(c, "POST", "mall/user_cloud_create", createCloudPurchase);
    sandbox.route(c, "POST", "admin/order_event", orderEvent);

    sandbox.route(c, "GET", "mall/default_address", defaultAddressReply);
    sandbox.route(c, "GET", "mall/address_list", addressList);
    sandbox.route(c, "POST", "mall/address_create", createAddress);
    sandbox.route(c, "POST", "mall/address_edit", editAddress);
    sandbox.route(c, "POST", "mall/address_delete", deleteAddress);

    sandbox.route(c, "GET", "pay/pingpp_charge", charge);
    sandbox.route(c, "POST", "pay/pingpp_notify", chargePaid);
}

} // namespace sandbox
