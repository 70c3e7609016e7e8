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
// Goods, stock, coupons, cloud-buy issues and the member are the store's
// (StoreState.h): an order takes its goods' stock and its coupons until it is
// cancelled; a cloud-buy purchase books shares in the current issue, with its
// lucky codes, and is marked paid by its charge.
//
// State: state()["order_area"] with "orders", "addresses", "cloud_purchases"
// and "charges".

#include "sandbox/Routes.h"
#include "sandbox/Sandbox.h"
#include "sandbox/routes/Params.h"
#include "sandbox/routes/StoreState.h"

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

// Keeps orders, addresses, purchases and charges as JSON records in one state area and serves the
// requests that read or change them. A typical order handler finds its record, checks the status,
// does the remaining checks, and then changes the record together with the store's coupons and
// stock. Orders keep goods lines and coupon ids but no prices: price() and settle() work the money
// out from the store's goods whenever it is needed. Handlers hold pointers into the state while
// they run, so both states must exist beforehand, which the route wrapper sees to.
constexpr const char* kArea = "order_area";

// ---- Small helpers ----

Fen fenOf(const Json& value)
{
    // Rounding matters because many decimal amounts have no exact double: 0.29 * 100 comes to
    // slightly less than 29 and would be cut to 28.
    if (value.is_number())
        return std::llround(value.get<double>() * 100.0);
    if (value.is_string()) {
        try {
            // stod reads a leading number and throws when there is none or it is out of range;
            // such a text counts as 0 fen.
            return std::llround(std::stod(value.get<std::string>()) * 100.0);
        } catch (...) {
            return 0;
        }
    }
    return 0;
}

double yuan(Fen fen) { return static_cast<double>(fen) / 100.0; }

// Brings ids to one form, so that an id stored as a number equals the same id sent as text: 12 and
// "12" both give "12". Null, booleans, arrays and objects give an empty text.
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

std::string nowText() { return store::timeText(store::nowMillis()); }
std::string laterText(std::int64_t minutes) { return store::timeText(store::nowMillis() + minutes * 60 * 1000); }

std::string dayText()
{
    // Relies on a date laid out like "2016-03-15" at the start of the time text: the pieces at 0,
    // 5 and 8 join to "20160315".
    const std::string now = nowText();
    return now.substr(0, 4) + now.substr(5, 2) + now.substr(8, 2);
}

// Splits at commas, leaving out spaces and empty entries: "c1, c2,," gives "c1" and "c2", and an
// empty text gives an empty list.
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

// Why a request is turned down. The checking functions fill one in and return an empty optional,
// and the handler passes it to refused(); a code of 0 would read as success in the reply.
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
const Refusal kNotPayable{4303, "订单已支付或已失效"};

// ---- State ----

const Json& sample(Sandbox& sb) { return sb.data("orders"); }

// A member of an object in place (null when missing), so that pointers into
// it stay valid.
const Json& at(const Json& object, const char* key)
{
    // A static, because the function returns a reference that must stay valid when the key is
    // missing. Looping over this null runs zero times, so callers need no test of their own.
    static const Json none;
    if (!object.is_object())
        return none;
    auto it = object.find(key);
    return it == object.end() ? none : *it;
}

std::string statusMessage(Sandbox& sb, int status)
{
    const Json& messages = sample(sb).value("status_messages", Json::object());
    return messages.value(std::to_string(status), std::string());
}

Json& orderArea(Sandbox& sb);

// One counter serves orders, purchases, charges, addresses, shipping and payment numbers, so the
// numbers of one kind can have gaps. seed() creates "seq", so this overwrites an existing key and
// leaves pointers into the area's lists valid.
long long nextSeq(Sandbox& sb)
{
    Json& a = orderArea(sb);
    long long seq = a.value("seq", 0LL) + 1;
    a["seq"] = seq;
    return seq;
}

// Returns the first match as a pointer into the list, for changing it in place. The pointer lasts
// until the list gains or loses an element.
Json* findIn(Json& list, std::string_view key, const std::string& value)
{
    for (Json& item : list)
        if (item.is_object() && textOf(item.value(std::string(key), Json())) == value)
            return &item;
    return nullptr;
}

Json member(Sandbox& sb) { return store::member(sb); }
std::string memberId(Sandbox& sb) { return textOf(member(sb).value("id", Json())); }

// The store's stock of a style, changed in place.
Json* stockOf(Sandbox& sb, const std::string& goodId, long long styleIndex)
{
    Json& stock = store::state(sb)["stock"];
    // Looks the goods up with find() so that an unknown id does not create an entry, and checks
    // the index against the array, since it may come straight from the request. Null stands for
    // "no such stock".
    auto it = stock.find(goodId);
    if (it == stock.end() || !it->is_array() || styleIndex < 0 || styleIndex >= static_cast<long long>(it->size()))
        return nullptr;
    return &(*it)[static_cast<std::size_t>(styleIndex)];
}

// Takes (sign -1) or gives back (sign 1) the stock of an order's lines.
void moveStock(Sandbox& sb, const Json& lines, int sign)
{
    // Lines whose stock is not found are passed over. With 10 in stock and a line of 3, a sign of
    // -1 leaves 7 and a later sign of 1 brings back 10. Nothing here stops the count from going
    // below zero; that is for the caller to check before.
    for (const Json& line : lines)
        if (Json* n = stockOf(sb, textOf(line["good_id"]), line.value("style_index", 0LL)))
            *n = n->get<long long>() + sign * line.value("num", 0LL);
}

// ---- Pricing ----

struct Pricing {
    Json cart = Json::array();    // the lines as priced (preview "shoppingcart")
    Json details = Json::array(); // the order's goods lines
    Fen goods = 0;
    // The most that coupons may take off these lines, summed from the styles' own limits.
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
        const Json* goods = store::goods(sb, goodId);
        // A missing goods entry and a missing style end in the same refusal, and the test of
        // `style` also proves that `goods` is not null for the lines below.
        const Json* style = goods ? store::style(*goods, styleIndex) : nullptr;
        if (!style) {
            refusal = {4041, "商品不存在或已下架"};
            return std::nullopt;
        }
        // Without this a negative number would lower the sums here and add stock when the order is
        // made.
        if (num <= 0) {
            refusal = {4002, "购买数量有误"};
            return std::nullopt;
        }
        const Json* stock = stockOf(sb, goodId, styleIndex);
        if (checkStock && (!stock || num > stock->get<long long>())) {
            refusal = {13203, "「" + goods->value("name", std::string()) + "」库存不足"};
            return std::nullopt;
        }
        const Fen unit = store::priceFen(*goods, styleIndex).value_or(0);
        // Two pieces at 1500 fen add 3000 to the goods sum; if the style allows 200 fen off, they
        // add 400 to the discount limit.
        p.goods += unit * num;
        p.maxDiscount += style->value("max_discount_fen", 0LL) * num;
        const Json good = store::goodsReply(sb, *goods);
        p.cart.push_back(Json{{"style_index", styleIndex}, {"num", num}, {"good_id", goodId}, {"good", good}});
        p.details.push_back(Json{{"extern_good_id", "ZTG" + goodId + "-" + std::to_string(styleIndex)},
                                 {"good_id", goodId},
                                 {"price", yuan(unit)},
                                 {"num", num},
                                 {"good", good},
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
    // Parsing with exceptions off turns malformed text into a value that is not an array, so the
    // next test catches both broken JSON and JSON of the wrong kind.
    Json parsed = Json::parse(*text, nullptr, false);
    if (!parsed.is_array()) {
        refusal = {4001, "购物车数据有误"};
        return std::nullopt;
    }
    // Builds fresh lines with three known keys, so whatever else the client sent does not reach
    // the kept order.
    Json lines = Json::array();
    for (const Json& item : parsed) {
        if (!item.is_object() || !item.contains("good_id")) {
            refusal = {4001, "购物车数据有误"};
            return std::nullopt;
        }
        // Accepts a number or its text form. A missing or unreadable value becomes 0, which means
        // the first style for "style_index" but is refused by price() for "num".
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
    // Goes through at() and not value(), which would return a copy: the pointer handed back has to
    // point into the sample data itself. The default of -1 keeps an entry without a type from
    // matching 0.
    for (const Json& d : at(sample(sb), "deliver_types"))
        if (d.value("type", -1LL) == type)
            return &d;
    return nullptr;
}

Json publicDeliverTypes(Sandbox& sb)
{
    Json out = Json::array();
    // Passes on three chosen fields, so other keys in the sample data do not reach the reply.
    for (const Json& d : at(sample(sb), "deliver_types"))
        out.push_back(
            Json{{"price", d.value("price", 0.0)}, {"type", d.value("type", 0)}, {"name", d.value("name", "")}});
    return out;
}

// The store's coupons: usable while unused and valid, or when they are
// already this order's.
Json& coupons(Sandbox& sb) { return store::state(sb)["coupons"]; }

bool couponUsable(const Json& coupon, const std::string& orderId)
{
    // The order's own coupon passes whatever its dates say, so that an edit can keep it after it
    // has expired. The test for an empty id matters: a free coupon has no "used_by", which reads
    // as empty too and would match a new order.
    if (!orderId.empty() && coupon.value("used_by", std::string()) == orderId)
        return true;
    const std::int64_t now = store::nowMillis();
    // Both ends of the period count as valid. A coupon without an "end" reads as ending at 0 and
    // is therefore out of date.
    return !coupon.value("used", false) && coupon.value("begin", 0LL) <= now && now <= coupon.value("end", 0LL);
}

// Converts the kept form to the reply's: milliseconds to time text and fen to yuan. "used" and
// "used_by" stay inside.
Json publicCoupon(Sandbox& sb, const Json& coupon)
{
    return Json{{"id", coupon.value("id", "")},
                {"user_id", memberId(sb)},
                {"name", coupon.value("name", "")},
                {"valid_begin_time", store::timeText(coupon.value("begin", 0LL))},
                {"valid_end_time", store::timeText(coupon.value("end", 0LL))},
                {"type", coupon.value("type", 0)},
                {"data", Json{{"value", yuan(coupon.value("value_fen", 0LL))}}}};
}

// What an order costs: `json` is the breakdown in yuan for replies, while `pay` and `deliver` keep
// whole fen for charges and refunds.
struct Settlement {
    Json json;
    Fen pay = 0;
    Fen deliver = 0;
};

// With `checkCoupons` false the coupons are counted as they stand (an order
// already made keeps what it was given).
std::optional<Settlement> settle(Sandbox& sb, const Pricing& p, long long type,
                                 const std::vector<std::string>& couponIds, const std::string& orderId,
                                 Refusal& refusal, bool checkCoupons = true)
{
    // The delivery type is checked even for a kept order, so one whose type is gone from the
    // sample data has no settlement.
    const Json* deliver = deliverType(sb, type);
    if (!deliver) {
        refusal = {4004, "配送方式不可用"};
        return std::nullopt;
    }
    const Fen deliverFen = fenOf(deliver->value("price", Json()));

    Fen couponFen = 0;
    for (const std::string& id : couponIds) {
        const Json* coupon = findIn(coupons(sb), "id", id);
        if (checkCoupons && (!coupon || !couponUsable(*coupon, orderId))) {
            refusal = {4005, "优惠券不可用"};
            return std::nullopt;
        }
        // Reached with a null coupon only when checking is off; a kept coupon id that the store no
        // longer has then counts as nothing.
        if (coupon)
            couponFen += coupon->value("value_fen", 0LL);
    }
    // Goods of 10000 fen, delivery of 1000, coupons of 1500 and a limit of 1200 give a discount of
    // 1200 and 9800 to pay. The limit comes from the goods' styles, and the amount to pay does not
    // go below 0.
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

// A kept order's settlement: its coupons count as it was given them.
std::optional<Settlement> settleKept(Sandbox& sb, const Json& rec, const Pricing& p)
{
    // The reason for a failure is dropped: callers treat an order without a settlement as a case
    // of its own and give their own answer.
    Refusal ignored;
    return settle(sb, p, rec.value("deliver_type", 1LL), texts(rec.value("coupon_ids", Json::array())),
                  rec["id"].get<std::string>(), ignored, false);
}

// ---- Orders ----

constexpr int kOwnStorePlatform = 2;

// The goods lines of an outside shop's order, at the goods' own prices.
Json outsideDetails(Sandbox& sb, const Json& lines)
{
    // Unlike price(), this skips goods the store does not know instead of failing, so the list can
    // be shorter than the order's lines. It uses the goods' base price, whatever the style.
    Json details = Json::array();
    if (!lines.is_array())
        return details;
    for (const Json& line : lines) {
        const std::string goodId = textOf(line.value("good_id", Json()));
        const Json* goods = store::goods(sb, goodId);
        if (!goods)
            continue;
        const long long styleIndex = line.value("style_index", 0LL);
        details.push_back(Json{{"extern_good_id", "TB" + goodId + "-" + std::to_string(styleIndex)},
                               {"good_id", goodId},
                               {"price", yuan(goods->value("price_fen", 0LL))},
                               {"num", line.value("num", 0LL)},
                               {"good", store::goodsReply(sb, *goods)},
                               {"style_index", styleIndex}});
    }
    return details;
}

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
    const int platform = rec.value("platform", kOwnStorePlatform);
    order["platform"] = platform;
    order["status"] = rec.value("status", 0);
    // An outside shop's order has no settlement here: the member's client sums its lines.
    auto pricing = platform == kOwnStorePlatform ? price(sb, rec["lines"], false, ignored) : std::nullopt;
    // An own-store order that can no longer be priced, say because a goods entry is gone, falls
    // back to the lenient listing and then has no "settlement_detail".
    order["details"] = pricing ? pricing->details : outsideDetails(sb, rec["lines"]);
    order["deliver_type"] = rec.value("deliver_type", 1);
    if (rec.contains("address"))
        order["address"] = rec["address"];
    if (pricing) {
        if (auto s = settleKept(sb, rec, *pricing))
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

// Prices and settles an order as it stands now, for charge() and refundFor(). It is empty when the
// goods or the delivery type can no longer be found.
std::optional<Settlement> settlementOf(Sandbox& sb, const Json& rec)
{
    Refusal ignored;
    auto pricing = price(sb, rec["lines"], false, ignored);
    if (!pricing)
        return std::nullopt;
    return settleKept(sb, rec, *pricing);
}

Json publicAddress(const Json& address) { return address; }

// Fills a new area from the sample data. It works on `a` alone, because the area is not in the
// state yet: calling orderArea() or nextSeq() from here would start the seeding again without end.
void seed(Sandbox& sb, Json& a)
{
    const Json& data = sample(sb);
    a["seq"] = 0;
    a["addresses"] = data.value("addresses", Json::array());
    a["cloud_purchases"] = Json::array();
    a["charges"] = Json::array();
    a["orders"] = Json::array();
    for (const Json& item : data.value("orders", Json::array())) {
        Json rec = item;
        const std::string addressId = item.value("address_id", std::string());
        // The order gets its own copy of the address, so later edits or removal of the address
        // leave the order as it was.
        if (const Json* address = findIn(a["addresses"], "id", addressId))
            rec["address"] = *address;
        // Marks the coupons of sample orders as taken by them, as claimCoupons() does for new
        // orders. The store's stock is not touched here.
        for (const std::string& id : texts(item.value("coupon_ids", Json::array())))
            if (Json* coupon = findIn(coupons(sb), "id", id)) {
                (*coupon)["used"] = true;
                (*coupon)["used_by"] = item["id"];
            }
        rec["is_deleted"] = false;
        a["orders"].push_back(std::move(rec));
    }
}

// Made on first use, together with the store's state that it draws on.
Json& orderArea(Sandbox& sb)
{
    if (!sb.state().contains(kArea)) {
        // Built aside and stored when finished, as seeding also reaches into the store's state; no
        // half-filled area is ever visible under the key.
        Json fresh = Json::object();
        seed(sb, fresh);
        sb.state()[kArea] = std::move(fresh);
    }
    return sb.state()[kArea];
}

// The order named by `idKey` and "extern_order_id" (each when sent; both
// must match). Deleted orders are gone.
Json* findOrder(Sandbox& sb, const RecordedRequest& req, const char* idKey = "id")
{
    // With neither parameter sent there is no order, instead of the first one in the list. The ids
    // are compared as text, since parameters arrive that way.
    const auto id = req.param(idKey);
    const auto ext = req.param("extern_order_id");
    if (!id && !ext)
        return nullptr;
    for (Json& rec : orderArea(sb)["orders"]) {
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

// Why a step that needs the order at `status` cannot be taken: the order is
// missing, or stands at another status.
std::optional<Refusal> refusalAt(const Json* rec, int status, const Refusal& elsewhere)
{
    // The null test has to come first. An empty result therefore tells the caller two things: the
    // order exists and may be dereferenced, and it stands at the wanted status.
    if (!rec)
        return kNoOrder;
    if (rec->value("status", 0) != status)
        return elsewhere;
    return std::nullopt;
}

void releaseCoupons(Sandbox& sb, const std::string& orderId)
{
    // Finds the coupons by their owner and not by the order's list, so it frees whatever the order
    // holds. "used_by" has to go as well, or couponUsable() would still count the coupon as this
    // order's.
    for (Json& coupon : coupons(sb))
        if (coupon.value("used_by", std::string()) == orderId) {
            coupon["used"] = false;
            coupon.erase("used_by");
        }
}

void claimCoupons(Sandbox& sb, const std::vector<std::string>& ids, const std::string& orderId)
{
    // Checks nothing itself: settle() must have accepted the ids before, because a coupon held by
    // another order would simply change hands. Unknown ids are passed over.
    for (const std::string& id : ids)
        if (Json* coupon = findIn(coupons(sb), "id", id)) {
            (*coupon)["used"] = true;
            (*coupon)["used_by"] = orderId;
        }
}

void setStatus(Json& rec, int status) { rec["status"] = status; }

Json* defaultAddress(Sandbox& sb)
{
    // The first flagged address wins. The handlers keep at most one flag set when they change it,
    // by clearing the others first or passing it on at deletion.
    for (Json& address : orderArea(sb)["addresses"])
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
    // An empty array is an error here, while a missing or empty text means the whole order.
    // refundAmount() answers the empty array itself before it gets this far.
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
        // An index that is not a number leaves `index` empty and so matches no line.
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
    // Delivery is not given back, so it is taken out of the amount paid first; the result stays at
    // 0 or more when coupons ate into the delivery price.
    const Fen paidForGoods = std::max<Fen>(0, s->pay - s->deliver);
    // Multiplies before dividing, as whole fen would otherwise lose the fraction; the result is
    // rounded down. With goods of 10000 fen, 9000 paid for them and returned lines worth 3000, the
    // refund is 3000 * 9000 / 10000 = 2700.
    return some->goods * paidForGoods / all->goods;
}

// A checked return, shared by the preview of the amount and the real request, so both come to the
// same figure.
struct Return {
    Json lines;
    Fen refund = 0;
};

// The lines the request would return ("good_id_indexes") and what they give back.
std::optional<Return> returnOf(Sandbox& sb, const Json& rec, const RecordedRequest& req, Refusal& refusal)
{
    auto lines = chosenLines(rec, req.param("good_id_indexes"), refusal);
    if (!lines)
        return std::nullopt;
    auto refund = refundFor(sb, rec, *lines, refusal);
    if (!refund)
        return std::nullopt;
    return Return{std::move(*lines), *refund};
}

// ---- Charges ----

Json credentialFor(const std::string& channel, const std::string& orderNo, Fen amount, const std::string& subject)
{
    Json credential = Json{{"object", "credential"}};
    if (channel == "alipay") {
        // This channel's text carries yuan with two decimals, so 1250 fen is written as "12.50",
        // although the charge around it counts in fen.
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
        // The remainder keeps the added number at six digits, from 100000 to 999999: an amount of
        // 12345 fen gives 112345.
        credential["upacp"] = Json{{"tn", "201603151234" + std::to_string(100000 + amount % 900000)}, {"mode", "01"}};
    }
    return credential;
}

// ---- Handlers: orders ----

struct Quote {
    long long deliverType = 1;
    std::vector<std::string> couponIds;
    Pricing pricing;
    Settlement settlement;
};

// The cart's lines priced with the request's delivery and coupons, for the
// order `orderId` (none for a new one); stock is checked.
std::optional<Quote> quote(Sandbox& sb, const RecordedRequest& req, const Json& lines, const std::string& orderId,
                           Refusal& refusal)
{
    Quote q;
    // Delivery type 1 is taken when none is sent or it is not a number; a number that names no
    // delivery type is refused by settle().
    q.deliverType = integerOf(req.param("deliver_type")).value_or(1);
    q.couponIds = splitList(req.param("coupon_ids").value_or(""));
    auto pricing = price(sb, lines, true, refusal);
    if (!pricing)
        return std::nullopt;
    auto s = settle(sb, *pricing, q.deliverType, q.couponIds, orderId, refusal);
    if (!s)
        return std::nullopt;
    // Moved only after settle() has read the pricing.
    q.pricing = std::move(*pricing);
    q.settlement = std::move(*s);
    return q;
}

// Shows what an order would cost without making it: no coupon, stock or record is changed.
Reply preview(const RecordedRequest& req, Sandbox& sb)
{
    Refusal refusal;
    auto lines = cartLines(req.param("shoppingcart"), refusal);
    if (!lines)
        return refused(refusal);
    // With an existing order's id, the coupons that order already holds count as usable; an empty
    // id means a new order, to which no coupon belongs yet.
    std::string orderId;
    if (auto id = req.param("order_id")) {
        Json* rec = findIn(orderArea(sb)["orders"], "id", *id);
        if (!rec || rec->value("is_deleted", false))
            return refused(kNoOrder);
        orderId = *id;
    }
    // An address that was asked for must exist, but with none asked for the default is used.
    // Without a default it stays null and is left out of the reply, so a member without addresses
    // still gets a price.
    Json address;
    if (auto id = req.param("address_id")) {
        Json* found = findIn(orderArea(sb)["addresses"], "id", *id);
        if (!found)
            return refused(kNoAddress);
        address = *found;
    } else if (Json* d = defaultAddress(sb)) {
        address = *d;
    }
    auto q = quote(sb, req, *lines, orderId, refusal);
    if (!q)
        return refused(refusal);

    Json payload = Json::object();
    if (Json* d = defaultAddress(sb))
        payload["default_address"] = *d;
    Json usable = Json::array();
    for (const Json& coupon : coupons(sb))
        if (couponUsable(coupon, orderId))
            usable.push_back(publicCoupon(sb, coupon));
    payload["coupons"] = usable;
    payload["deliver_types"] = publicDeliverTypes(sb);
    payload["shoppingcart"] = q->pricing.cart;
    Json order = Json{{"details", q->pricing.details}, {"deliver_type", q->deliverType}};
    if (!address.is_null())
        order["address"] = address;
    order["settlement_detail"] = q->settlement.json;
    order["message"] = req.param("message").value_or("");
    payload["order"] = order;
    payload["deliver_free_total_price"] = sample(sb).value("deliver_free_total_price", 0.0);
    return accepted(payload);
}

// Makes an order in two parts. Everything that can be refused comes first; from nextSeq() on, the
// coupons, the stock, the cart and the order list change together, so a refusal leaves nothing
// half done.
Reply createOrder(const RecordedRequest& req, Sandbox& sb)
{
    Refusal refusal;
    auto lines = cartLines(req.param("shoppingcart"), refusal);
    if (!lines)
        return refused(refusal);
    const auto addressId = req.param("address_id");
    if (!addressId)
        return refused(4101, "请选择收货地址");
    Json* address = findIn(orderArea(sb)["addresses"], "id", *addressId);
    if (!address)
        return refused(kNoAddress);
    auto q = quote(sb, req, *lines, "", refusal);
    if (!q)
        return refused(refusal);

    const long long seq = nextSeq(sb);
    char ext[40];
    // The first number drawn is 1, which gives "ZT", the day and "000201"; the id below is then
    // "o7101".
    std::snprintf(ext, sizeof ext, "ZT%s%06lld", dayText().c_str(), 200 + seq);
    Json rec = Json::object();
    rec["id"] = "o" + std::to_string(7100 + seq);
    rec["extern_order_id"] = ext;
    rec["create_time"] = nowText();
    rec["expire_time"] = laterText(30);
    rec["status"] = 0;
    // The lines are kept without prices, so the amount follows the store's goods until the order
    // is charged.
    rec["lines"] = *lines;
    rec["deliver_type"] = q->deliverType;
    rec["address_id"] = *addressId;
    rec["address"] = *address;
    rec["coupon_ids"] = q->couponIds;
    rec["message"] = req.param("message").value_or("");
    rec["from_shoppingcart"] = req.param("is_from_shoppingcart").value_or("0") == "1";
    rec["is_deleted"] = false;
    // Has to come after quote(), which refuses coupons in use; the order's id is recorded as owner
    // so that a cancellation can find them again.
    claimCoupons(sb, q->couponIds, rec["id"].get<std::string>());
    // quote() has compared these numbers with the stock; cancelOrder() is the counterpart that
    // gives them back.
    moveStock(sb, rec["lines"], -1);
    // Goods bought directly leave the cart alone, even if the same goods lie in it.
    if (rec["from_shoppingcart"].get<bool>())
        store::dropFromCart(sb, rec["lines"]);
    orderArea(sb)["orders"].push_back(rec);
    return accepted(Json{{"order", publicOrder(sb, rec)}}, "下单成功");
}

Reply editOrder(const RecordedRequest& req, Sandbox& sb)
{
    Json* rec = findOrder(sb, req);
    if (auto refusal = refusalAt(rec, 0, {4006, "只有待付款的订单可以修改"}))
        return refused(*refusal);
    // Edits a copy, so that a refusal further down leaves the kept order as it was.
    Json changed = *rec;
    Refusal refusal;
    if (auto coupons = req.param("coupon_ids"))
        changed["coupon_ids"] = splitList(*coupons);
    // A type of 0, like a missing or unreadable one, leaves the delivery as it is.
    if (auto type = integerOf(req.param("deliver_type")); type && *type != 0)
        changed["deliver_type"] = *type;
    if (auto id = req.param("address_id")) {
        Json* address = findIn(orderArea(sb)["addresses"], "id", *id);
        if (!address)
            return refused(kNoAddress);
        changed["address_id"] = *id;
        changed["address"] = *address;
    }
    if (auto message = req.param("message"))
        changed["message"] = *message;
    const std::string orderId = changed["id"].get<std::string>();
    // Priced without the stock check: the order has taken its goods already, and the count left
    // over says nothing about them.
    auto pricing = price(sb, changed["lines"], false, refusal);
    if (!pricing ||
        !settle(sb, *pricing, changed.value("deliver_type", 1LL), texts(changed["coupon_ids"]), orderId, refusal))
        return refused(refusal);
    // The order of the two calls matters. Releasing first frees the coupons that were dropped, and
    // claiming then takes back those that were kept; the other way round, all of them would end up
    // free.
    releaseCoupons(sb, orderId);
    claimCoupons(sb, texts(changed["coupon_ids"]), orderId);
    *rec = std::move(changed);
    return accepted(publicOrder(sb, *rec), "修改成功");
}

Reply cancelOrder(const RecordedRequest& req, Sandbox& sb)
{
    Json* rec = findOrder(sb, req);
    if (auto refusal = refusalAt(rec, 0, {4007, "该订单不能取消"}))
        return refused(*refusal);
    setStatus(*rec, 60);
    releaseCoupons(sb, (*rec)["id"].get<std::string>());
    // Runs once per order, since the status has just left 0 and a second cancellation is refused.
    moveStock(sb, (*rec)["lines"], 1);
    return accepted(Json::object(), "订单已取消");
}

Reply finishOrder(const RecordedRequest& req, Sandbox& sb)
{
    // This request names the order in "order_id" where the others send "id".
    Json* rec = findOrder(sb, req, "order_id");
    if (auto refusal = refusalAt(rec, 30, {4008, "订单尚未发货，不能确认收货"}))
        return refused(*refusal);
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
    // Orders still under way cannot be deleted; these four are completed, cancelled, refunded and
    // closed. The record stays in the list with a flag that findOrder() and orderList() skip.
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
    // The order must be paid and not yet shipped; a shipped one goes through askReturn() after it
    // was received.
    if (rec->value("status", 0) != 10)
        return Reply::jsonAsHTML(accountEnvelope("403", "该订单不能申请退款"));
    setStatus(*rec, 20);
    (*rec)["reason"] = req.param("reason").value_or("");
    return Reply::jsonAsHTML(accountEnvelope("200", "退款申请已提交", Json{{"id", (*rec)["id"]}}));
}

Reply askReturn(const RecordedRequest& req, Sandbox& sb)
{
    Json* rec = findOrder(sb, req);
    if (auto refusal = refusalAt(rec, 40, {4012, "该订单不能申请退货"}))
        return refused(*refusal);
    const auto reason = req.param("reason");
    if (!reason || reason->empty())
        return refused(4013, "请填写退货原因");
    Refusal refusal;
    // Works the refund out before the status changes, so goods that cannot be returned leave the
    // order at 40.
    auto ret = returnOf(sb, *rec, req, refusal);
    if (!ret)
        return refused(refusal);
    setStatus(*rec, 45);
    (*rec)["reason"] = *reason;
    (*rec)["return"] = Json{{"lines", ret->lines},
                            {"image_ids", splitList(req.param("image_ids").value_or(""))},
                            {"refund_amount_fen", ret->refund}};
    return accepted(Json::object(), "退货申请已提交");
}

Reply refundAmount(const RecordedRequest& req, Sandbox& sb)
{
    Json* rec = findOrder(sb, req);
    if (!rec)
        return refused(kNoOrder);
    // Nothing ticked gives nothing back (a return of nothing stays refused).
    const Json chosen = Json::parse(req.param("good_id_indexes").value_or(""), nullptr, false);
    if (chosen.is_array() && chosen.empty())
        return accepted(Json{{"refund_amount", 0}});
    Refusal refusal;
    auto ret = returnOf(sb, *rec, req, refusal);
    if (!ret)
        return refused(refusal);
    // A query that changes nothing and asks for no particular status, so the amount can be shown
    // before a return is sent.
    return accepted(Json{{"refund_amount", yuan(ret->refund)}});
}

Reply orderList(const RecordedRequest& req, Sandbox& sb)
{
    std::vector<const Json*> shown;
    for (const Json& rec : orderArea(sb)["orders"])
        if (!rec.value("is_deleted", false))
            shown.push_back(&rec);
    const bool oldestFirst = req.param("sort").value_or("") == "create_time_asc";
    std::stable_sort(shown.begin(), shown.end(), [&](const Json* a, const Json* b) {
        // Compared as text, which works because the times share one form. The sort is stable, so
        // orders made in the same moment keep the order of the list in both directions.
        const std::string ta = (*a)["create_time"].get<std::string>(), tb = (*b)["create_time"].get<std::string>();
        return oldestFirst ? ta < tb : ta > tb;
    });
    // Negative or unreadable values are brought into range: skip is at least 0 and limit at least
    // 1, with 10 as the default. skip 10 and limit 10 show the entries 10 to 19; the total counts
    // the orders that are not deleted.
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
    // Every event is tied to the status it may start from; an unknown event and a known one at the
    // wrong time both fall through to the same refusal.
    if (event == "ship" && status == 10) {
        setStatus(*rec, 30);
        (*rec)["deliver_id"] = "SF10" + std::to_string(29400000 + nextSeq(sb));
    } else if (event == "refund" && (status == 20 || status == 45)) {
        // The same event ends both ways back: a refund before shipping (20) and a return after
        // receipt (45).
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

Json* cloudGoods(Sandbox& sb, const std::string& id)
{
    for (Json& g : store::state(sb)["clouds"])
        if (textOf(g.value("id", Json())) == id)
            return &g;
    return nullptr;
}

// The issue on sale: the highest-numbered one.
Json* currentIssue(Json& cloud)
{
    Json* found = nullptr;
    // The strict comparison keeps the first of two issues with the same number. Without issues the
    // result is null, which the caller answers like unknown goods.
    for (Json& issue : cloud["issues"])
        if (!found || issue.value("cloud_num", 0LL) > found->value("cloud_num", 0LL))
            found = &issue;
    return found;
}

Json publicPurchase(const Json& rec)
{
    // The two keys removed serve charge() and issueRecord() and are kept from the member.
    Json out = rec;
    out.erase("amount_fen");
    out.erase("record_id");
    return out;
}

// Books the shares in the current issue; the lucky codes follow the shares
// already booked and are the member's once the purchase is paid.
Reply createCloudPurchase(const RecordedRequest& req, Sandbox& sb)
{
    const auto goodId = req.param("good_id");
    // Runs before the issue is looked up, so the checks below see the issues as that call leaves
    // them, and the pointers are taken after it.
    if (goodId)
        store::settleCloud(sb, *goodId);
    Json* cloud = goodId ? cloudGoods(sb, *goodId) : nullptr;
    Json* issue = cloud ? currentIssue(*cloud) : nullptr;
    if (!issue)
        return refused(4201, "云购商品不存在");
    if (issue->value("status", 0) != 1)
        return refused(4205, "本期云购已结束");
    const auto copies = integerOf(req.param("buy_copies"));
    if (!copies || *copies <= 0)
        return refused(4202, "购买份数有误");
    const std::string me = memberId(sb);
    // Counts booked shares whether paid or not, so unpaid purchases hold their places too. The
    // member's own are summed apart for the personal limit.
    long long booked = 0, mine = 0;
    for (const Json& r : (*issue)["records"]) {
        booked += r.value("buy_copies", 0LL);
        if (textOf(r.value("user_id", Json())) == me)
            mine += r.value("buy_copies", 0LL);
    }
    // A limit of 0: none.
    if (const long long limit = cloud->value("user_limit_copies", 0LL); limit > 0 && mine + *copies > limit)
        return refused(4203, "超过每人限购份数");
    if (booked + *copies > cloud->value("max_copies", 0LL))
        return refused(4204, "剩余份数不足");
    const long long seq = nextSeq(sb);
    char ext[40];
    std::snprintf(ext, sizeof ext, "YG%s%06lld", dayText().c_str(), 500 + seq);
    const std::string now = nowText();
    const std::string recordId = "ru" + std::to_string(9100 + seq);
    (*issue)["records"].push_back(Json{{"id", recordId},
                                       {"user_id", me},
                                       {"buy_copies", *copies},
                                       {"first_code", 10000001 + booked},
                                       {"buy_time", now},
                                       {"extern_order_id", ext},
                                       {"paid", false}});
    // The purchase is kept apart from the issue's record and tied to it by "record_id". "codes"
    // stays empty until chargePaid() fills it; a share costs 100 fen.
    Json rec = Json{{"id", "uc" + std::to_string(9100 + seq)},
                    {"good_id", *goodId},
                    {"extern_order_id", ext},
                    {"buy_time", now},
                    {"user_id", me},
                    {"cloud_num", issue->value("cloud_num", 1)},
                    {"status", 0},
                    {"buy_copies", *copies},
                    {"codes", Json::array()},
                    {"create_time", now},
                    {"user", member(sb)},
                    {"amount_fen", 100 * *copies},
                    {"record_id", recordId}};
    orderArea(sb)["cloud_purchases"].push_back(rec);
    return accepted(Json{{"user_cloud", publicPurchase(rec)}}, "云购订单已生成");
}

// The issue's record of a purchase.
Json* issueRecord(Sandbox& sb, const Json& purchase)
{
    Json* cloud = cloudGoods(sb, textOf(purchase["good_id"]));
    if (!cloud)
        return nullptr;
    // Searches all issues, not just the current one, because a newer issue may have been added
    // between booking and payment.
    for (Json& issue : (*cloud)["issues"])
        for (Json& r : issue["records"])
            if (textOf(r.value("id", Json())) == textOf(purchase["record_id"]))
                return &r;
    return nullptr;
}

// ---- Handlers: charges ----

// The payment service counts its times in wall-clock seconds.
long long unixSeconds()
{
    return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// Makes an unpaid charge for an order or a purchase that still waits for payment; the order's own
// status does not change until chargePaid(). Asking again makes a further charge with a new id.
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
    // The number is looked up among orders first and then among purchases. The prefixes "ZT" and
    // "YG" keep newly made numbers of the two kinds apart.
    if (Json* rec = findIn(orderArea(sb)["orders"], "extern_order_id", *orderNo)) {
        if (rec->value("status", 0) != 0 || rec->value("is_deleted", false))
            return refused(kNotPayable);
        auto s = settlementOf(sb, *rec);
        if (!s)
            return refused(kNotPayable);
        // Taken from the settlement as it is now and fixed in the charge, in fen with no change to
        // yuan.
        amount = s->pay;
        subject = "竹溪会商城订单";
    } else if (Json* purchase = findIn(orderArea(sb)["cloud_purchases"], "extern_order_id", *orderNo)) {
        if (purchase->value("status", 0) != 0)
            return refused(kNotPayable);
        amount = purchase->value("amount_fen", 0LL);
        subject = "一元云购";
    } else {
        return refused(kNoOrder);
    }
    const long long seq = nextSeq(sb);
    const auto created = unixSeconds();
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
    orderArea(sb)["charges"].push_back(ch);
    return accepted(Json{{"charge", ch}});
}

// The payment service's notice that a charge was paid: the order, or the
// cloud-buy purchase with its lucky codes, is paid.
Reply chargePaid(const RecordedRequest& req, Sandbox& sb)
{
    const auto id = req.param("charge_id");
    Json* ch = id ? findIn(orderArea(sb)["charges"], "id", *id) : nullptr;
    if (!ch)
        return refused(4304, "支付凭据不存在");
    // A notice for a charge already paid is accepted without doing anything, so sending it twice
    // neither moves the order nor draws a new transaction number.
    if ((*ch)["paid"].get<bool>())
        return accepted();
    const std::string orderNo = (*ch)["order_no"].get<std::string>();
    if (Json* rec = findIn(orderArea(sb)["orders"], "extern_order_id", orderNo)) {
        // Refuses an order that was cancelled, or paid through another charge, in the meantime;
        // the charge then stays unpaid.
        if (rec->value("status", 0) != 0)
            return refused(kNotPayable);
        setStatus(*rec, 10);
        (*rec)["charge_id"] = *id;
    } else if (Json* purchase = findIn(orderArea(sb)["cloud_purchases"], "extern_order_id", orderNo)) {
        Json codes = Json::array();
        Json* record = issueRecord(sb, *purchase);
        const long long first = record ? record->value("first_code", 0LL) : 0;
        // Without a record the loop does not run and the purchase gets no codes. With a first code
        // of 10000004 and 2 shares, it adds 10000004 and 10000005.
        for (long long i = 0; record && i < purchase->value("buy_copies", 0LL); ++i)
            codes.push_back(first + i);
        if (record)
            (*record)["paid"] = true;
        (*purchase)["codes"] = codes;
        (*purchase)["status"] = 1;
        (*purchase)["pingpp_charge_id"] = *id;
        // Called after the record and the purchase are marked paid, so it finds the state already
        // up to date.
        store::cloudSharesPaid(sb, textOf((*purchase)["good_id"]));
    }
    (*ch)["paid"] = true;
    (*ch)["time_paid"] = unixSeconds();
    (*ch)["transaction_no"] = "2016031521001004" + std::to_string(100000 + nextSeq(sb));
    return accepted();
}

// ---- Handlers: addresses ----

bool validMobile(const std::string& mobile)
{
    // The length is tested first, which makes reading the first character valid for an empty text
    // as well.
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
    // The province is tested before the city, because "330000" also equals its own city form and
    // would otherwise be listed twice. The codes are checked by shape, not against a list of
    // regions: "330106" gives "330000", "330100" and "330106".
    if (code == province)
        return Json::array({province});
    if (code == city)
        return Json::array({province, city});
    return Json::array({province, city, code});
}

Reply defaultAddressReply(const RecordedRequest&, Sandbox& sb)
{
    // Without a default address the payload is an empty object, and the reply is still a success.
    Json payload = Json::object();
    if (Json* d = defaultAddress(sb))
        payload["default_address"] = publicAddress(*d);
    return accepted(payload);
}

// Default first, then newest; "last_sort" is the id of the last address shown.
Reply addressList(const RecordedRequest& req, Sandbox& sb)
{
    std::vector<const Json*> all;
    for (const Json& a : orderArea(sb)["addresses"])
        all.push_back(&a);
    std::stable_sort(all.begin(), all.end(), [](const Json* a, const Json* b) {
        const bool da = a->value("is_default", false), db = b->value("is_default", false);
        if (da != db)
            return da;
        return a->value("create_time", std::string()) > b->value("create_time", std::string());
    });
    // Continues behind the named address. An id that is not in the list, for instance one deleted
    // since, leaves the start at 0 and so shows the first page again.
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

// Shared by creating and editing: a field that was not sent passes, so createAddress() has to test
// for missing ones itself. `cityCodes` is written only for a valid region, and editAddress() reads
// null as "leave the region as it is".
std::optional<Refusal> checkAddressFields(const std::optional<std::string>& mobile,
                                          const std::optional<std::string>& city, Json& cityCodes)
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
    Json& list = orderArea(sb)["addresses"];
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
    Json& list = orderArea(sb)["addresses"];
    Json* address = id ? findIn(list, "id", *id) : nullptr;
    if (!address)
        return refused(kNoAddress);
    Json cityCodes;
    // Checked before the first field is written, so a refusal changes nothing. A mobile or region
    // sent as an empty text is refused here, while an empty name or street is skipped below.
    if (auto refusal = checkAddressFields(req.param("mobile"), req.param("city_code"), cityCodes))
        return refused(*refusal);
    for (const char* key : {"consignee", "mobile", "detailed_address"})
        if (auto value = req.param(key); value && !value->empty())
            (*address)[key] = *value;
    if (!cityCodes.is_null())
        (*address)["city_codes"] = cityCodes;
    // Clears the flag everywhere before setting it, which keeps a single default. Sending 0 does
    // not take the flag away; another address has to be chosen.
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
    Json& list = orderArea(sb)["addresses"];
    for (std::size_t i = 0; id && i < list.size(); ++i) {
        if (textOf(list[i]["id"]) != *id)
            continue;
        // Read before the element is erased, since afterwards the index stands for the next
        // address or for none. The function returns right after the removal, so the loop does not
        // go on over a changed list.
        const bool wasDefault = list[i].value("is_default", false);
        list.erase(i);
        // The default goes to the address listed next: the newest one left.
        if (wasDefault && !list.empty()) {
            auto newest = std::max_element(list.begin(), list.end(), [](const Json& a, const Json& b) {
                return a.value("create_time", std::string()) < b.value("create_time", std::string());
            });
            (*newest)["is_default"] = true;
        }
        return accepted(Json::object(), "删除成功");
    }
    return refused(kNoAddress);
}

} // namespace

void installOrderRoutes(Sandbox& sandbox)
{
    // Every handler starts with both states made, so that references into
    // them stay valid while it runs.
    using Plain = Reply (*)(const RecordedRequest&, Sandbox&);
    // Stands between the router and the plain handler functions; a handler registered without it
    // could make the state halfway through and lose the pointers it holds.
    auto route = [&sandbox](Service service, const char* method, const char* path, Plain handler) {
        sandbox.route(service, method, path, [handler](const RecordedRequest& req, Sandbox& sb) {
            orderArea(sb);
            return handler(req, sb);
        });
    };
    const auto c = Service::Community;
    route(c, "GET", "mall/pre_innner_order", preview);
    route(c, "POST", "mall/inner_order_create", createOrder);
    route(c, "POST", "mall/inner_order_edit", editOrder);
    route(c, "POST", "mall/inner_order_cancel", cancelOrder);
    route(c, "POST", "mall/inner_order_finish", finishOrder);
    route(c, "POST", "mall/inner_order_delete", deleteOrder);
    // The one route here that belongs to the account service, which is why askRefund() builds a
    // different envelope from the rest.
    route(Service::Account, "POST", "mall/inner_order_ask_refund", askRefund);
    route(c, "POST", "mall/inner_order_ask_reject_good", askReturn);
    route(c, "GET", "mall/order_refund_amount", refundAmount);
    route(c, "GET", "mall/order_list", orderList);
    route(c, "POST", "mall/user_cloud_create", createCloudPurchase);
    route(c, "POST", "admin/order_event", orderEvent);

    route(c, "GET", "mall/default_address", defaultAddressReply);
    route(c, "GET", "mall/address_list", addressList);
    route(c, "POST", "mall/address_create", createAddress);
    route(c, "POST", "mall/address_edit", editAddress);
    route(c, "POST", "mall/address_delete", deleteAddress);

    route(c, "GET", "pay/pingpp_charge", charge);
    route(c, "POST", "pay/pingpp_notify", chargePaid);
}

} // namespace sandbox
