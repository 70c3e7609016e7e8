// The store on the community service: store home, categories and goods
// lists, goods pages with comments and experience reports, favourites, flash
// sales, shake, the cart, coupons and cloud-buys, over the catalogue of
// data/store.json; the experience reports are the community's topics that
// name a goods. The cart, favourites, comments, coupons and cloud-buy claims
// live for the sandbox's life. Refused changes answer a non-zero
// "code" with a message and change nothing.

#include "sandbox/Routes.h"
#include "sandbox/Sandbox.h"
#include "sandbox/routes/CommunityRecords.h"
#include "sandbox/routes/Params.h"
#include "sandbox/routes/StoreState.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <set>
#include <utility>

namespace sandbox {
namespace store {

namespace {

constexpr int kDefaultLimit = 10;
// Spans in milliseconds, the unit nowMillis() counts in; a day is 86,400,000.
constexpr std::int64_t kHour = 3600 * 1000;
constexpr std::int64_t kDay = 24 * kHour;

// ---- Replies ----

Reply ok(Json payload = Json::object(), long total = 0, std::string_view message = "")
{
    // Success and refusal share one envelope, and code 0 marks success. For a paged list, total is
    // the size of the list the page was cut from, not of the page.
    return Reply::json(communityEnvelope(0, message, total, std::move(payload)));
}
Reply refused(int code, std::string_view message) { return Reply::json(communityEnvelope(code, message, 0)); }

// ---- Parameters ----

std::optional<std::int64_t> intParam(const RecordedRequest& req, std::string_view key)
{
    auto text = req.param(key);
    if (!text || text->empty())
        return std::nullopt;
    char* end = nullptr;
    // strtoll() leaves end at the first character it did not take: "12x" stops at the x and "abc"
    // at its start, and both count as not sent. Digits beyond the range give the nearest limit,
    // where integerOf() gives none.
    const long long value = std::strtoll(text->c_str(), &end, 10);
    if (*end != '\0')
        return std::nullopt;
    return value;
}
std::int64_t intParamOr(const RecordedRequest& req, std::string_view key, std::int64_t fallback)
{
    return intParam(req, key).value_or(fallback);
}
// "1" and "-1" count as set; "0", "true" and a missing parameter do not, since the text must be a
// number other than 0.
bool flagParam(const RecordedRequest& req, std::string_view key) { return intParamOr(req, key, 0) != 0; }
std::string textParam(const RecordedRequest& req, std::string_view key) { return req.param(key).value_or(""); }

std::string trimmed(std::string_view text)
{
    // Strips these four ASCII characters; the full-width space of Chinese input is several bytes
    // in UTF-8 and stays. Moving the view's ends copies nothing until the result is made.
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
    while (!text.empty() && blank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && blank(text.back()))
        text.remove_suffix(1);
    return std::string(text);
}

// One page of `items`: after `skip` of them, at most "limit" (10 when not sent).
Json page(const std::vector<Json>& items, std::int64_t skip, const RecordedRequest& req)
{
    // A limit of 0 or less counts as not sent. With 25 items, skip 20 and the default limit, the
    // page holds items 20 to 24; a skip past the end gives an empty array and a negative one
    // starts at 0.
    std::int64_t limit = intParamOr(req, "limit", kDefaultLimit);
    if (limit <= 0)
        limit = kDefaultLimit;
    Json out = Json::array();
    for (std::size_t i = static_cast<std::size_t>(std::max<std::int64_t>(0, skip));
         i < items.size() && out.size() < static_cast<std::size_t>(limit); ++i)
        out.push_back(items[i]);
    return out;
}
Json page(const std::vector<Json>& items, const RecordedRequest& req)
{
    return page(items, intParamOr(req, "skip", 0), req);
}

// The catalogue as loaded, which the handlers read and do not change; what changes during the run
// is kept in state().
const Json& data(Sandbox& sb) { return sb.data("store"); }

const Json& list(const Json& object, const char* key)
{
    // The result is a reference, so the empty list needs static storage to outlive the call.
    // Callers can loop over a missing or mistyped key without a check.
    static const Json empty = Json::array();
    auto it = object.find(key);
    return it != object.end() && it->is_array() ? *it : empty;
}

std::string textOf(const Json& object, const char* key)
{
    auto it = object.find(key);
    return it != object.end() && it->is_string() ? it->get<std::string>() : std::string();
}
// A fraction is cut to its whole part; a missing key, a text or a boolean reads as 0.
std::int64_t intOf(const Json& object, const char* key)
{
    auto it = object.find(key);
    return it != object.end() && it->is_number() ? it->get<std::int64_t>() : 0;
}
bool flagOf(const Json& object, const char* key)
{
    auto it = object.find(key);
    return it != object.end() && it->is_boolean() && it->get<bool>();
}

// Amounts stay whole fen while they are compared and stored, and become yuan on the way out: 1990
// fen are 19.9.
double yuan(std::int64_t fen) { return static_cast<double>(fen) / 100.0; }

// ---- Pictures ----

// Width and height from a PNG's header; 0 x 0 when it cannot be read.
std::array<int, 2> pngSize(const std::filesystem::path& file)
{
    // The cache is shared by the whole process, and the lock covers lookup, read and insert. A
    // failed read is kept as 0 x 0 too, so a file is opened once and later changes to it are not
    // noticed.
    static std::mutex mutex;
    static std::map<std::string, std::array<int, 2>> cache;
    std::lock_guard lock(mutex);
    auto it = cache.find(file.string());
    if (it != cache.end())
        return it->second;
    std::array<int, 2> size{0, 0};
    std::ifstream in(file, std::ios::binary);
    unsigned char header[24] = {};
    if (in.read(reinterpret_cast<char*>(header), sizeof header)) {
        // A PNG starts with 8 signature bytes, then the length and type of its first chunk, 4
        // bytes each, which puts the width at byte 16 and the height at byte 20, both big-endian.
        // Bytes 0, 0, 2, 128 make 640.
        auto be = [&](int at) { return (header[at] << 24) | (header[at + 1] << 16) | (header[at + 2] << 8) | header[at + 3]; };
        size = {be(16), be(20)};
    }
    cache[file.string()] = size;
    return size;
}

// pngSize() reads from here and installImages() registers its routes from the same directory, so a
// picture's record and its address agree.
std::filesystem::path imageDir(Sandbox& sb) { return sb.dataDir() / "images" / "store"; }

// A picture record (ZTImageEntity) for one of the store's sample images.
Json imageReply(Sandbox& sb, const std::string& file)
{
    // Callers tell "no picture" by this null, and several test is_null() before they use the
    // record.
    if (file.empty())
        return nullptr;
    const auto size = pngSize(imageDir(sb) / file);
    // The address must match the route installImages() registers for the file: "static/store/" and
    // the file name.
    const std::string url = sb.baseURL(Service::Community) + "static/store/" + file;
    const std::string stem = std::filesystem::path(file).stem().string();
    return Json{{"id", "img_store_" + stem},
                {"mime", "image/png"},
                {"create_time", "2026-03-01 08:00:00.000"},
                {"filename", file},
                {"status", 1},
                {"thumbs", Json::array({Json{{"pixel_size", std::to_string(size[0]) + "x" + std::to_string(size[1])},
                                             {"url", url}}})},
                {"url", url},
                {"pixel_size", Json::array({size[0], size[1]})}};
}

// Where the sandbox serves a goods' detail page.
std::string detailPageURL(Sandbox& sb, const std::string& goodsId)
{
    // detailPage() serves this address; goodsOfPage() takes the id back out of it by cutting off
    // ".html".
    return sb.baseURL(Service::Community) + "static/store/detail/" + goodsId + ".html";
}

// ---- Members ----

Json memberReply(Sandbox& sb, const std::string& id)
{
    // The sandbox's own member is shown without coins: that figure is the starting balance, while
    // the live one is in the state and changes with exchangeCoupon(). An id found nowhere still
    // gives a record, holding just the id.
    const Json& me = member(sb);
    if (textOf(me, "id") == id) {
        Json out = me;
        out.erase("coins");
        return out;
    }
    for (const auto& m : list(data(sb), "members"))
        if (textOf(m, "id") == id)
            return m;
    return Json{{"id", id}};
}

// ---- State ----

const Json* findIn(const Json& array, const char* key, std::string_view value)
{
    // Returns the first match as a pointer into the array, good until that array is changed, so
    // pass a list that outlives the result and not a temporary.
    for (const auto& item : array)
        if (textOf(item, key) == value)
            return &item;
    return nullptr;
}

// Runs when state() finds no store yet, and copies out of the catalogue what may change later:
// cart, favourites, comments, stock, coins, coupons and cloud-buys. Coupon and cloud-buy offsets
// in days, minutes or seconds become times here, so they count from the first use of the store.
Json& makeState(Sandbox& sb)
{
    // The community's world first: store replies read its reports, and a key
    // the state gained while a handler holds the store's would move it.
    community::world(sb);
    const Json& d = data(sb);
    const std::int64_t now = nowMillis();
    Json s = Json::object();
    // Flash sales are timed from this moment by activityReply(), so their start stays put from one
    // request to the next.
    s["epoch"] = now;
    s["next_id"] = 1;
    s["rock"] = 0;
    s["cart"] = list(d, "cart");
    s["favors"] = list(d, "favors");
    s["coins"] = intOf(d.value("member", Json::object()), "coins");
    s["comments"] = list(d, "comments");

    // Counts are stored by position in the styles list while stockOf() looks them up by
    // style_index, so the catalogue has to number a goods' styles 0, 1, 2 in list order.
    Json stock = Json::object();
    for (const auto& g : list(d, "goods")) {
        Json counts = Json::array();
        for (const auto& st : list(g, "styles"))
            counts.push_back(intOf(st, "num"));
        stock[textOf(g, "id")] = counts;
    }
    s["stock"] = stock;

    Json coupons = Json::array();
    for (const auto& c : list(d, "coupons")) {
        // The catalogue gives the value in whole yuan, so 5 becomes 500 fen. A negative
        // begins_in_days makes a coupon that has already begun, a negative ends_in_days one that
        // has expired.
        coupons.push_back(Json{{"id", textOf(c, "id")},
                               {"name", textOf(c, "name")},
                               {"type", intOf(c, "type")},
                               {"value_fen", intOf(c, "value") * 100},
                               {"begin", now + intOf(c, "begins_in_days") * kDay},
                               {"end", now + intOf(c, "ends_in_days") * kDay},
                               {"used", flagOf(c, "used")}});
    }
    s["coupons"] = coupons;

    // A copy, since announcement times, new issues and draws are written into it later.
    Json clouds = list(d, "clouds");
    for (auto& c : clouds)
        for (auto& issue : c["issues"]) {
            // This countdown runs from the moment the state is made; one given as
            // countdown_from_first_read is left for settle() to start.
            if (issue.contains("countdown_seconds"))
                issue["announce_at"] = now + intOf(issue, "countdown_seconds") * 1000;
            // Times relative to the sandbox's start (its minute) keep an
            // issue selling, not started or counting down whatever the date.
            const std::int64_t minute = now / 60000 * 60000;
            // The minute drops the seconds by integer division: 125,000 ms become 120,000. A
            // negative offset gives an issue that has already started.
            if (issue.contains("starts_in_minutes"))
                issue["start_time"] = timeText(minute + intOf(issue, "starts_in_minutes") * 60 * 1000);
            if (issue.contains("closes_in_days"))
                issue["closing_time"] = timeText(minute + intOf(issue, "closes_in_days") * kDay);
        }
    s["clouds"] = clouds;

    // s is moved from, so the result has to be looked up again in the sandbox's state; it is the
    // reference handlers write through.
    sb.state()["store"] = std::move(s);
    return sb.state()["store"];
}

// One counter serves the different prefixes, so "cm_new_1" may be followed by "fav2"; a number is
// not given out twice, whatever the kind of record.
std::string nextId(Json& s, std::string_view prefix)
{
    const std::int64_t n = s["next_id"].get<std::int64_t>();
    s["next_id"] = n + 1;
    return std::string(prefix) + std::to_string(n);
}

// ---- Goods ----

std::optional<std::string> navigationOf(Sandbox& sb, const Json& g)
{
    // Goods name their category, not their navigation, so the way leads through the category list;
    // an unknown category gives none.
    if (const Json* c = findIn(list(data(sb), "categories"), "id", textOf(g, "category_id")))
        return textOf(*c, "navigation_id");
    return std::nullopt;
}

// Pointers into the state's comments: a comment added later can move them, so callers finish with
// them before they add one.
std::vector<const Json*> commentsOf(Sandbox& sb, std::string_view goodsId)
{
    std::vector<const Json*> out;
    for (const auto& c : state(sb)["comments"])
        if (textOf(c, "good_id") == goodsId)
            out.push_back(&c);
    return out;
}

bool isFavored(Sandbox& sb, std::string_view goodsId)
{
    return findIn(state(sb)["favors"], "good_id", goodsId) != nullptr;
}

std::int64_t stockOf(Sandbox& sb, std::string_view goodsId, std::int64_t styleIndex)
{
    const Json& all = state(sb)["stock"];
    auto counts = all.find(std::string(goodsId));
    // Unknown goods and an index outside the list count as no stock, which refusedQuantity()
    // reports as sold out.
    if (counts == all.end() || styleIndex < 0 || static_cast<std::size_t>(styleIndex) >= counts->size())
        return 0;
    return (*counts)[static_cast<std::size_t>(styleIndex)].get<std::int64_t>();
}

Json categoryReply(Sandbox& sb, const Json& c)
{
    Json image = imageReply(sb, textOf(c, "image"));
    return Json{{"id", textOf(c, "id")},
                {"name", textOf(c, "name")},
                {"navigation_id", textOf(c, "navigation_id")},
                {"image_id", image["id"]},
                {"poster_id", image["id"]},
                {"image", image},
                {"poster", image},
                {"is_recommend", flagOf(c, "is_recommend")},
                {"position", intOf(c, "position")},
                {"status", 1}};
}

Json navigationReply(Sandbox& sb, const Json& n)
{
    // The key "postion" is spelled the same in the catalogue, in this reply and in the sort of
    // storeHome(); changing it in one place alone would lose the order.
    Json out{{"postion", intOf(n, "postion")},
             {"status", 1},
             {"id", textOf(n, "id")},
             {"name", textOf(n, "name")},
             {"create_time", textOf(n, "create_time")},
             {"update_time", textOf(n, "create_time")}};
    // A navigation without a banner goods, or naming an unknown one, is answered without the
    // banner_good key.
    if (const Json* g = goods(sb, textOf(n, "banner_good_id"))) {
        out["banner_good"] = goodsReply(sb, *g);
        // The banner shows the category's own wide poster of its goods.
        if (Json poster = imageReply(sb, textOf(n, "banner_poster")); !poster.is_null())
            out["banner_good"]["small_poster"] = std::move(poster);
    }
    return out;
}

std::vector<const Json*> goodsOfNavigation(Sandbox& sb, std::string_view navigationId)
{
    std::vector<const Json*> out;
    // An empty optional equals no text, so goods of an unknown category belong to no navigation,
    // not even to one asked for as "".
    for (const auto& g : list(data(sb), "goods"))
        if (navigationOf(sb, g) == navigationId)
            out.push_back(&g);
    return out;
}

// ---- Comments and favourites ----

Json commentReply(Sandbox& sb, const Json& c)
{
    Json out{{"id", textOf(c, "id")},
             {"good_id", textOf(c, "good_id")},
             {"publisher_id", textOf(c, "publisher_id")},
             {"content", textOf(c, "content")},
             {"create_time", textOf(c, "create_time")},
             {"update_time", textOf(c, "create_time")}};
    if (intOf(c, "score") > 0)
        out["score"] = intOf(c, "score");
    out["publisher"] = memberReply(sb, textOf(c, "publisher_id"));
    return out;
}

Json favorReply(Sandbox& sb, const Json& f)
{
    Json out = Json::object();
    if (const Json* g = goods(sb, textOf(f, "good_id")))
        out["good"] = goodsReply(sb, *g);
    out["create_time"] = textOf(f, "create_time");
    out["good_id"] = textOf(f, "good_id");
    out["id"] = textOf(f, "id");
    out["user_id"] = textOf(f, "user_id");
    return out;
}

// ---- Flash sales ----

Json activityReply(Sandbox& sb, const Json& a)
{
    // Times follow from the epoch kept in the state: starts_in_hours -1 and lasts_hours 3 give a
    // sale that began an hour before the store's first use and ends two hours after it.
    const std::int64_t epoch = state(sb)["epoch"].get<std::int64_t>();
    const std::int64_t start = epoch + intOf(a, "starts_in_hours") * kHour;
    const std::int64_t end = start + intOf(a, "lasts_hours") * kHour;
    const std::int64_t now = nowMillis();
    Json banner = imageReply(sb, textOf(a, "banner"));
    Json goodsList = Json::array();
    // Unknown ids are skipped in "goods" while good_ids repeats the catalogue's list, so the two
    // may differ in length.
    for (const auto& id : list(a, "good_ids"))
        if (const Json* g = goods(sb, id.get<std::string>()))
            goodsList.push_back(goodsReply(sb, *g));
    Json buyers = Json::array();
    for (const auto& b : list(a, "buyers")) {
        const Json* g = goods(sb, textOf(b, "good_id"));
        Json buyer{{"style_name", textOf(b, "style_name")},
                   {"nick", textOf(b, "nick")},
                   {"good_name", g ? textOf(*g, "name") : std::string()},
                   {"num", intOf(b, "num")}};
        // A buyer line may come without its time.
        if (!flagOf(b, "no_time"))
            buyer["create_time"] = timeText(start + intOf(b, "minutes_after_start") * 60 * 1000);
        buyers.push_back(std::move(buyer));
    }
    // 0 before the sale, 1 during it, 2 after it.
    const int status = now < start ? 0 : now < end ? 1 : 2;
    return Json{{"id", textOf(a, "id")},
                {"status", status},
                {"banner_id", banner["id"]},
                {"banner", banner},
                {"good_ids", list(a, "good_ids")},
                {"goods", goodsList},
                {"start_time", timeText(start)},
                {"end_time", timeText(end)},
                {"create_time", timeText(start - 3 * kDay)},
                {"user_secbuy_infos", buyers}};
}

// A missing "activities" object and a missing or mistyped entry in it both give null, which
// callers turn into a left-out key.
const Json* activityData(Sandbox& sb, const char* which)
{
    const Json& d = data(sb);
    auto all = d.find("activities");
    if (all == d.end() || !all->is_object())
        return nullptr;
    auto it = all->find(which);
    return it != all->end() && it->is_object() ? &*it : nullptr;
}

// ---- Coupons ----

Json couponReply(Sandbox& sb, const Json& c)
{
    // Takes a coupon from the state, where begin and end are milliseconds, not the catalogue's
    // offsets in days.
    return Json{{"id", textOf(c, "id")},
                {"user_id", textOf(member(sb), "id")},
                {"name", textOf(c, "name")},
                {"valid_begin_time", timeText(intOf(c, "begin"))},
                {"valid_end_time", timeText(intOf(c, "end"))},
                {"type", intOf(c, "type")},
                {"data", Json{{"value", yuan(intOf(c, "value_fen"))}}}};
}

// ---- Cloud-buy ----

Json* cloudGoods(Sandbox& sb, std::string_view id)
{
    for (auto& c : state(sb)["clouds"])
        if (textOf(c, "id") == id)
            return &c;
    return nullptr;
}

// A counting-down issue whose clock starts at its first read gets its
// announcement then; an issue whose countdown has run out is announced, and
// when it was the goods' current issue the next one starts selling.
void settle(Json& cloud)
{
    // One reading of the clock serves the whole goods, so its issues are judged by the same
    // moment. No timer moves an issue on here: it changes when a handler next reads it.
    const std::int64_t now = nowMillis();
    std::optional<std::int64_t> announcedCurrent;
    std::int64_t announcedAt = now;
    std::int64_t highest = 0;
    // The highest number is needed before the second loop, as a new issue opens only when the
    // highest one is announced.
    for (auto& issue : cloud["issues"])
        highest = std::max(highest, intOf(issue, "cloud_num"));
    for (auto& issue : cloud["issues"]) {
        if (intOf(issue, "status") != 2)
            continue;
        // The key is set once: at the next read announce_at exists, and the countdown goes on
        // instead of starting over.
        if (!issue.contains("announce_at") && issue.contains("countdown_from_first_read"))
            issue["announce_at"] = now + intOf(issue, "countdown_from_first_read") * 1000;
        if (issue.contains("announce_at") && now >= intOf(issue, "announce_at")) {
            issue["status"] = 3;
            Json& reward = issue["reward"];
            // The announcement carries the moment the countdown ran out, even when the first read
            // comes much later.
            reward["announce_time"] = timeText(intOf(issue, "announce_at"));
            reward["show_time"] = reward["announce_time"];
            if (intOf(issue, "cloud_num") == highest) {
                announcedCurrent = highest;
                announcedAt = intOf(issue, "announce_at");
            }
        }
    }
    // Appended after the loop because push_back() can move the array the loop runs over. It also
    // invalidates pointers to issues, so settle before taking them. Announcing issue 5, the
    // highest, adds issue 6, selling from that moment with a closing time 7 days on.
    if (announcedCurrent)
        cloud["issues"].push_back(Json{{"cloud_num", *announcedCurrent + 1},
                                       {"status", 1},
                                       {"start_time", timeText(announcedAt)},
                                       {"closing_time", timeText(announcedAt + 7 * kDay)},
                                       {"records", Json::array()}});
}

// The handlers settle the goods first.
Json* issueOf(Json& cloud, std::int64_t cloudNum)
{
    // An unknown number gives null. 0 means the current issue, so no real issue may carry the
    // number 0.
    Json* found = nullptr;
    for (auto& issue : cloud["issues"]) {
        // Without a number: the current (highest) issue.
        if (cloudNum == 0 ? (!found || intOf(issue, "cloud_num") > intOf(*found, "cloud_num"))
                          : intOf(issue, "cloud_num") == cloudNum)
            found = &issue;
    }
    return found;
}

std::int64_t bookedCopies(const Json& issue)
{
    // Counts paid and unpaid shares alike, since a booked share is no longer free to others.
    std::int64_t n = 0;
    for (const auto& r : list(issue, "records"))
        n += intOf(r, "buy_copies");
    return n;
}

// Shares booked and not paid yet (a sample record without "paid" is paid).
std::int64_t unpaidCopies(const Json& issue)
{
    std::int64_t n = 0;
    for (const auto& r : list(issue, "records"))
        if (!r.value("paid", true))
            n += intOf(r, "buy_copies");
    return n;
}

std::vector<const Json*> paidRecords(const Json& issue)
{
    std::vector<const Json*> paid;
    for (const auto& r : list(issue, "records"))
        if (r.value("paid", true))
            paid.push_back(&r);
    return paid;
}

Json recordReply(Sandbox& sb, const Json& cloud, const Json& issue, const Json& r)
{
    Json codes = Json::array();
    // Codes are not stored one by one; a purchase holds its first code and a count. first_code
    // 10000001 with 3 copies gives 10000001, 10000002 and 10000003.
    const std::int64_t first = intOf(r, "first_code");
    for (std::int64_t k = 0; k < intOf(r, "buy_copies"); ++k)
        codes.push_back(first + k);
    return Json{{"id", textOf(r, "id")},
                {"good_id", textOf(cloud, "id")},
                {"extern_order_id", textOf(r, "extern_order_id")},
                {"pingpp_charge_id", "ch_" + textOf(r, "id")},
                {"buy_time", textOf(r, "buy_time")},
                {"user_id", textOf(r, "user_id")},
                {"cloud_num", intOf(issue, "cloud_num")},
                {"status", 1},
                {"buy_copies", intOf(r, "buy_copies")},
                {"codes", codes},
                {"create_time", textOf(r, "buy_time")},
                {"user", memberReply(sb, textOf(r, "user_id"))}};
}

// The draw: a countdown shows its seconds only; the winner shows once announced.
Json rewardReply(Sandbox& sb, const Json& cloud, const Json& issue)
{
    // The issue must have a "reward": reading a missing key of a const object is not allowed, so
    // issueReply() checks first.
    const Json& w = issue["reward"];
    Json out{{"id", textOf(w, "id")}, {"good_id", textOf(cloud, "id")}, {"cloud_num", intOf(issue, "cloud_num")},
             {"create_time", textOf(issue, "closing_time")}};
    if (intOf(issue, "status") == 2) {
        // Rounded up to whole seconds below: 1500 ms left show as 2 and 1 ms as 1, so 0 appears
        // only when the time has come. A winner drawn already is not sent in this state.
        const std::int64_t left = std::max<std::int64_t>(0, intOf(issue, "announce_at") - nowMillis());
        out["status"] = 0;
        out["remain_seconds"] = (left + 999) / 1000;
        out["total_copies"] = intOf(cloud, "max_copies");
        return out;
    }
    // The winner may have bought several times in the issue, so the shares of those purchases are
    // added up.
    std::int64_t winnerCopies = 0;
    for (const auto& r : list(issue, "records"))
        if (textOf(r, "user_id") == textOf(w, "user_id"))
            winnerCopies += intOf(r, "buy_copies");
    out["show_time"] = textOf(w, "show_time");
    out["status"] = intOf(w, "status");
    out["announce_time"] = textOf(w, "announce_time");
    out["buy_time"] = textOf(w, "buy_time");
    out["user_id"] = textOf(w, "user_id");
    out["user"] = memberReply(sb, textOf(w, "user_id"));
    out["code"] = intOf(w, "code");
    out["user_total_copies"] = winnerCopies;
    out["total_copies"] = intOf(cloud, "max_copies");
    out["buy_time_int_sum"] = intOf(w, "buy_time_int_sum");
    out["buy_time_num"] = intOf(w, "buy_time_num");
    out["remain_seconds"] = 0;
    // cloudAward() sets the order id when the prize is claimed; until then the key is left out.
    if (w.contains("order_id"))
        out["order_id"] = textOf(w, "order_id");
    return out;
}

// An issue (ZTCloudbuyEntity); with `holder`, that member's purchases in it
// as "user_clouds" and their shares as "copies_total" (else the issue's
// booked shares).
Json issueReply(Sandbox& sb, const Json& cloud, const Json& issue, const std::optional<std::string>& holder)
{
    Json image = imageReply(sb, textOf(cloud, "image"));
    const std::int64_t max = intOf(cloud, "max_copies");
    const std::int64_t booked = bookedCopies(issue);
    // With 100 copies, 60 booked and 10 of those unpaid, remain_copies is 10, book_remain_copies
    // 40 and copies_total 60. max_cloud_num is the count of issues, which is the highest number as
    // long as they are numbered from 1 without gaps.
    Json out{{"id", textOf(cloud, "id")},
             {"cloud_num", intOf(issue, "cloud_num")},
             {"max_cloud_num", static_cast<std::int64_t>(list(cloud, "issues").size())},
             {"name", textOf(cloud, "name")},
             {"image_id", image["id"]},
             {"image", image},
             {"status", intOf(issue, "status")},
             {"create_time", textOf(issue, "start_time")},
             {"update_time", textOf(issue, "start_time")},
             {"start_time", textOf(issue, "start_time")},
             {"closing_days", 7},
             {"closing_time", textOf(issue, "closing_time")},
             {"intro", textOf(cloud, "intro")},
             {"is_auto_cloud", true},
             {"max_copies", max},
             {"remain_copies", unpaidCopies(issue)},
             {"book_remain_copies", std::max<std::int64_t>(0, max - booked)},
             {"copies_total", booked},
             {"user_limit_copies", intOf(cloud, "user_limit_copies")}};
    if (issue.contains("reward") && intOf(issue, "status") >= 2)
        out["cloud_reward"] = rewardReply(sb, cloud, issue);
    // For a holder without purchases user_clouds is an empty array and copies_total 0; without a
    // holder user_clouds is left out.
    if (holder) {
        Json records = Json::array();
        std::int64_t copies = 0;
        for (const auto& r : list(issue, "records"))
            if (textOf(r, "user_id") == *holder) {
                records.push_back(recordReply(sb, cloud, issue, r));
                copies += intOf(r, "buy_copies");
            }
        out["user_clouds"] = records;
        out["copies_total"] = copies;
    }
    return out;
}

// ---- Sell-out ----

// The draw among the issue's codes: the sum of the purchase times' seconds
// picks one, and its purchase's member wins.
Json drawnReward(const Json& cloud, const Json& issue)
{
    // At least 1, as the remainder below needs a divisor other than 0.
    const std::int64_t max = std::max<std::int64_t>(1, intOf(cloud, "max_copies"));
    std::int64_t sum = 0;
    // A time that cannot be read adds 0 to the sum, but its purchase still takes part in the draw.
    for (const auto& r : list(issue, "records"))
        sum += timeMillis(textOf(r, "buy_time")).value_or(0) / 1000;
    // Codes run from 10000001 to 10000000 + max. A sum of 250 with 100 copies leaves 50 and draws
    // 10000051.
    const std::int64_t code = 10000001 + sum % max;
    Json reward{{"id", "w" + textOf(cloud, "id") + "_" + std::to_string(intOf(issue, "cloud_num"))},
                {"status", 1},
                {"code", code},
                {"buy_time_int_sum", sum},
                {"buy_time_num", static_cast<std::int64_t>(list(issue, "records").size())}};
    // The range is half open: first_code 10000041 with 20 copies holds codes up to 10000060, so
    // 10000051 is in it and the next purchase starts at 10000061.
    for (const auto& r : list(issue, "records"))
        if (code >= intOf(r, "first_code") && code < intOf(r, "first_code") + intOf(r, "buy_copies")) {
            reward["user_id"] = textOf(r, "user_id");
            reward["buy_time"] = textOf(r, "buy_time");
        }
    return reward;
}

// ---- Handlers: store home and goods lists ----

// The goods a navigation recommends on the store home, each with its caption.
Json recommendsOf(Sandbox& sb, const Json& navigation)
{
    Json out = Json::array();
    // Unknown goods are skipped before the position is counted up, so positions run 1, 2, 3
    // without gaps.
    int position = 0;
    for (const auto& r : list(navigation, "recommends"))
        if (const Json* g = goods(sb, textOf(r, "good_id")))
            out.push_back(Json{{"id", "gr_" + textOf(*g, "id")},
                               {"type", "good_recommend"},
                               {"object_type", "good"},
                               {"object_id", textOf(*g, "id")},
                               {"position", ++position},
                               {"create_time", "2026-12-01 09:00:00.000"},
                               {"show_words", textOf(r, "show_words")},
                               {"object", goodsReply(sb, *g)}});
    return out;
}

Reply storeHome(const RecordedRequest&, Sandbox& sb)
{
    const Json& d = data(sb);
    Json banners = Json::array();
    for (const auto& b : list(d, "banners")) {
        Json object = Json::object();
        if (const Json* g = goods(sb, textOf(b, "object_id"))) {
            object = goodsReply(sb, *g);
            // The banner's own wide picture, else the goods' picture.
            const std::string poster = textOf(b, "poster");
            object["poster"] = imageReply(sb, poster.empty() ? textOf(*g, "image") : poster);
        }
        banners.push_back(Json{{"id", textOf(b, "id")},
                               {"type", "mall_banner"},
                               {"object_type", textOf(b, "object_type")},
                               {"object_id", textOf(b, "object_id")},
                               {"position", intOf(b, "position")},
                               {"create_time", "2026-12-01 09:00:00.000"},
                               {"show_words", textOf(b, "show_words")},
                               {"object", object}});
    }
    Json reports = Json::array();
    int position = 0;
    // The recommended reports are community topics, as their detail reads them.
    for (const auto& id : list(d, "topic_recommends"))
        if (const Json* t = id.is_string() ? community::findTopic(sb, id.get<std::string>()) : nullptr)
            reports.push_back(Json{{"id", "rt_" + t->value("id", "")},
                                   {"type", "good_topic"},
                                   {"object_type", "topic"},
                                   {"object_id", t->value("id", "")},
                                   {"position", ++position},
                                   {"show_words", t->value("title", "")},
                                   {"object", community::topicRecord(sb, *t)}});
    // Pointers are sorted so that the catalogue itself keeps its order; navigations with equal
    // "postion" stay as listed.
    std::vector<const Json*> navigations;
    for (const auto& n : list(d, "navigations"))
        navigations.push_back(&n);
    std::stable_sort(navigations.begin(), navigations.end(),
                     [](const Json* a, const Json* b) { return intOf(*a, "postion") < intOf(*b, "postion"); });
    Json sections = Json::array();
    for (const Json* n : navigations) {
        const auto all = goodsOfNavigation(sb, textOf(*n, "id"));
        Json shown = Json::array();
        // The section shows at most 4 goods while its total counts the whole navigation.
        for (std::size_t i = 0; i < all.size() && i < 4; ++i)
            shown.push_back(goodsReply(sb, *all[i]));
        sections.push_back(Json{{"total", static_cast<std::int64_t>(all.size())},
                                {"navigation", navigationReply(sb, *n)},
                                {"goods", shown},
                                {"navigation_id", textOf(*n, "id")},
                                {"good_recommends", recommendsOf(sb, *n)}});
    }
    Json payload{{"ad_recommends", banners}, {"good_topic_recommends", reports}, {"navigation_details", sections}};
    if (const Json* a = activityData(sb, "current"))
        payload["activity"] = activityReply(sb, *a);
    return ok(payload);
}

Reply goodsList(const RecordedRequest& req, Sandbox& sb)
{
    const std::string navigationId = textParam(req, "navigation_id");
    const Json* navigation = findIn(list(data(sb), "navigations"), "id", navigationId);
    if (!navigation)
        return refused(404, "商品分类不存在");
    const auto categoryId = req.param("category_id");
    std::vector<const Json*> found;
    for (const Json* g : goodsOfNavigation(sb, navigationId))
        if (!categoryId || textOf(*g, "category_id") == *categoryId)
            found.push_back(g);
    const std::string sort = textParam(req, "sort");
    // Sorts the pointers in place and is called at most once; without a known "sort" the goods
    // stay in catalogue order.
    auto by = [&](const char* key, bool descending) {
        std::stable_sort(found.begin(), found.end(), [&](const Json* a, const Json* b) {
            return descending ? intOf(*a, key) > intOf(*b, key) : intOf(*a, key) < intOf(*b, key);
        });
    };
    if (sort == "month_sales_desc")
        by("month_sales", true);
    else if (sort == "month_sales_asc")
        by("month_sales", false);
    else if (sort == "price_desc")
        by("price_fen", true);
    else if (sort == "price_asc")
        by("price_fen", false);
    std::vector<Json> items;
    for (const Json* g : found)
        items.push_back(goodsReply(sb, *g));
    Json payload{{"goods", page(items, req)}, {"navigation", navigationReply(sb, *navigation)}};
    if (flagParam(req, "contain_categories")) {
        Json categories = Json::array();
        for (const auto& c : list(data(sb), "categories"))
            if (textOf(c, "navigation_id") == navigationId)
                categories.push_back(categoryReply(sb, c));
        payload["category_total"] = categories.size();
        payload["categories"] = categories;
    }
    return ok(payload, static_cast<long>(items.size()));
}

// A page of `items` as `render` shows them, counting all of them.
template <class Render>
Reply pagedReply(const RecordedRequest& req, const std::vector<const Json*>& items, const char* payloadKey,
                 Render render)
{
    // Renders the full list before page() cuts it, so render runs for items outside the page too
    // and must not change the list the pointers lead into.
    std::vector<Json> out;
    for (const Json* item : items)
        out.push_back(render(*item));
    return ok(Json{{payloadKey, page(out, req)}}, static_cast<long>(out.size()));
}

Reply guessLike(const RecordedRequest& req, Sandbox& sb)
{
    std::vector<const Json*> all;
    for (const auto& g : list(data(sb), "goods"))
        all.push_back(&g);
    std::stable_sort(all.begin(), all.end(),
                     [](const Json* a, const Json* b) { return intOf(*a, "month_sales") > intOf(*b, "month_sales"); });
    return pagedReply(req, all, "goods", [&](const Json& g) { return goodsReply(sb, g); });
}

// ---- Handlers: goods pages ----

Reply goodsInfo(const RecordedRequest& req, Sandbox& sb)
{
    const Json* g = goods(sb, textParam(req, "id"));
    if (!g)
        return refused(404, "商品不存在或已下架");
    return ok(Json{{"good", goodsReply(sb, *g)}});
}

// Newest first; after `last_sort` (a create_time) when sent, else after "skip".
template <class Render>
Reply listByTime(const RecordedRequest& req, std::vector<const Json*> items, const char* payloadKey, Render render)
{
    // Times are compared as text. That works because timeText() writes the year first and pads its
    // fields, so "2026-03-09" sorts before "2026-03-10".
    std::stable_sort(items.begin(), items.end(), [](const Json* a, const Json* b) {
        return textOf(*a, "create_time") > textOf(*b, "create_time");
    });
    // Taken before last_sort cuts the list, so the total stays the same from page to page.
    const long total = static_cast<long>(items.size());
    std::int64_t skip = intParamOr(req, "skip", 0);
    if (auto lastSort = req.param("last_sort")) {
        // Equal times go as well, so the last item already shown is not sent again. "skip" is then
        // ignored, because the cut has moved past the shown items.
        std::erase_if(items, [&](const Json* j) { return textOf(*j, "create_time") >= *lastSort; });
        skip = 0;
    }
    std::vector<Json> out;
    for (const Json* j : items)
        out.push_back(render(*j));
    return ok(Json{{payloadKey, page(out, skip, req)}}, total);
}

Reply goodsComments(const RecordedRequest& req, Sandbox& sb)
{
    const std::string goodsId = textParam(req, "good_id");
    if (goodsId.empty())
        return refused(400, "参数错误");
    auto comments = commentsOf(sb, goodsId);
    if (flagParam(req, "is_scored"))
        std::erase_if(comments, [](const Json* c) { return intOf(*c, "score") <= 0; });
    return listByTime(req, comments, "comments", [&](const Json& c) { return commentReply(sb, c); });
}

Reply commentGoods(const RecordedRequest& req, Sandbox& sb)
{
    const std::string goodsId = textParam(req, "good_id");
    const Json* g = goods(sb, goodsId);
    if (!g)
        return refused(404, "商品不存在或已下架");
    const std::string content = trimmed(textParam(req, "content"));
    if (content.empty())
        return refused(400, "评论内容不能为空");
    // Three cases are told apart: no score sent makes a plain comment, a number from 1 to 5 a
    // rating, and a sent text that is no number is refused.
    const auto score = intParam(req, "score");
    if (req.param("score") && (!score || *score < 1 || *score > 5))
        return refused(400, "评分须为1到5星");
    const std::string me = textOf(member(sb), "id");
    // A member rates a goods once but may comment on it without a score as often as wanted.
    if (score)
        for (const Json* c : commentsOf(sb, goodsId))
            if (textOf(*c, "publisher_id") == me && intOf(*c, "score") > 0)
                return refused(1, "您已经给这件商品打过分了");
    // Past the last refusal: from here the state changes, so a refused comment uses up no id.
    Json& s = state(sb);
    Json comment{{"id", nextId(s, "cm_new_")},
                 {"good_id", goodsId},
                 {"publisher_id", me},
                 {"content", content},
                 {"create_time", timeText(nowMillis())}};
    if (score)
        comment["score"] = *score;
    // Appended at the end without regard to order, as listByTime() sorts on reading.
    s["comments"].push_back(comment);
    return ok(Json{{"comment", commentReply(sb, comment)}}, 0, "评论成功");
}

Reply goodsTopics(const RecordedRequest& req, Sandbox& sb)
{
    const std::string goodsId = textParam(req, "good_id");
    if (goodsId.empty())
        return refused(400, "参数错误");
    // The reports are the community's topics about the goods, those members write included.
    return listByTime(req, community::reportsAbout(sb, goodsId, flagParam(req, "is_cloud")), "topics",
                      [&](const Json& t) { return community::topicRecord(sb, t); });
}

// ---- Handlers: favourites ----

Reply favorGoods(const RecordedRequest& req, Sandbox& sb)
{
    const std::string goodsId = textParam(req, "good_id");
    if (!goods(sb, goodsId))
        return refused(404, "商品不存在或已下架");
    // A goods already in the favourites is not added twice, in line with goodsReply(), which adds
    // the member once to favor_count.
    if (isFavored(sb, goodsId))
        return refused(1, "您已收藏过该商品");
    Json& s = state(sb);
    Json favor{{"id", nextId(s, "fav")},
               {"good_id", goodsId},
               {"user_id", textOf(member(sb), "id")},
               {"create_time", timeText(nowMillis())}};
    // Put in front because favoredGoods() shows the list as it stands and does not sort.
    s["favors"].insert(s["favors"].begin(), favor);
    return ok(Json{{"favor", favorReply(sb, favor)}}, 0, "收藏成功");
}

Reply unfavorGoods(const RecordedRequest& req, Sandbox& sb)
{
    std::set<std::string> ids;
    const std::string joined = textParam(req, "good_ids");
    std::size_t start = 0;
    // start may equal the size: after the last comma in "g1,g2," one empty piece is left, which is
    // skipped like the one in "g1,,g2".
    while (start <= joined.size()) {
        const auto comma = joined.find(',', start);
        const std::string id = trimmed(joined.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
        if (!id.empty())
            ids.insert(id);
        if (comma == std::string::npos)
            break;
        start = comma + 1;
    }
    if (ids.empty())
        return refused(400, "请选择要取消收藏的商品");
    Json& favors = state(sb)["favors"];
    Json removed = nullptr;
    Json kept = Json::array();
    // The list is rebuilt without the named goods, and the first one removed stands for them in
    // the answer. Ids that are not favourites are ignored as long as one matches.
    for (const auto& f : favors) {
        if (ids.count(textOf(f, "good_id"))) {
            if (removed.is_null())
                removed = f;
        } else {
            kept.push_back(f);
        }
    }
    if (removed.is_null())
        return refused(404, "这些商品不在您的收藏中");
    Json reply{{"favor", favorReply(sb, removed)}};
    favors = kept;
    return ok(reply, 0, "已取消收藏");
}

Reply favoredGoods(const RecordedRequest& req, Sandbox& sb)
{
    std::vector<Json> items;
    for (const auto& f : state(sb)["favors"])
        items.push_back(favorReply(sb, f));
    return ok(Json{{"favors", page(items, req)}}, static_cast<long>(items.size()));
}

// ---- Handlers: flash sales and shake ----

Reply recentActivities(const RecordedRequest&, Sandbox& sb)
{
    Json payload = Json::object();
    for (auto [which, key] : {std::pair{"current", "current_activity"}, std::pair{"next", "next_activity"},
                              std::pair{"last", "last_activity"}})
        if (const Json* a = activityData(sb, which))
            payload[key] = activityReply(sb, *a);
    return ok(payload);
}

Reply rockGoods(const RecordedRequest&, Sandbox& sb)
{
    const Json& all = list(data(sb), "goods");
    if (all.empty())
        return refused(404, "暂时没有可摇的商品");
    Json& s = state(sb);
    const std::int64_t turn = s["rock"].get<std::int64_t>();
    s["rock"] = turn + 1;
    // Steps through the whole catalogue in a scattered order.
    const std::size_t n = all.size();
    std::size_t step = 7;
    // With 7 goods a step of 7 would land on index 3 at every turn, so the step becomes 8. The
    // loop needs the non-empty catalogue checked above: 0 leaves no remainder for any step.
    while (n % step == 0)
        ++step;
    // With 10 goods the step is 7, and the first turns give the indexes 3, 0 and 7.
    const Json& g = all[(static_cast<std::size_t>(turn) * step + 3) % n];
    return ok(Json{{"good", goodsReply(sb, g)}});
}

// ---- Handlers: cart ----

Json cartReply(Sandbox& sb)
{
    Json lines = Json::array();
    for (const auto& line : state(sb)["cart"]) {
        Json out = Json::object();
        if (const Json* g = goods(sb, textOf(line, "good_id")))
            out["good"] = goodsReply(sb, *g);
        out["style_index"] = intOf(line, "style_index");
        out["num"] = intOf(line, "num");
        out["good_id"] = textOf(line, "good_id");
        lines.push_back(out);
    }
    return lines;
}

// Goods and style together name a line, so two styles of one goods are two lines. The pointer is
// lost when a line is inserted or the cart replaced.
Json* cartLine(Sandbox& sb, std::string_view goodsId, std::int64_t styleIndex)
{
    for (auto& line : state(sb)["cart"])
        if (textOf(line, "good_id") == goodsId && intOf(line, "style_index") == styleIndex)
            return &line;
    return nullptr;
}

// The cart as it stands, as every cart handler answers.
Reply cartAnswer(Sandbox& sb, std::string_view message = "")
{
    Json lines = cartReply(sb);
    const long total = static_cast<long>(lines.size());
    return ok(Json{{"shoppingcart", lines}}, total, message);
}

Reply cartInfo(const RecordedRequest&, Sandbox& sb) { return cartAnswer(sb); }

// The goods, style and quantity a cart change names; none when any is missing.
struct CartChoice {
    std::string goodsId;
    // As sent, with no check of its range: the amount to add in cartAdd(), the new amount in
    // cartEdit().
    std::int64_t num = 0;
    std::int64_t styleIndex = 0;
};

std::optional<CartChoice> cartChoice(const RecordedRequest& req)
{
    const std::string goodsId = textParam(req, "good_id");
    const auto num = intParam(req, "num");
    const auto styleIndex = intParam(req, "style_index");
    // Tests presence, not value, because 0 is a valid style_index.
    if (goodsId.empty() || !num || !styleIndex)
        return std::nullopt;
    return CartChoice{goodsId, *num, *styleIndex};
}

// Why `num` of a style cannot be in the cart, or nothing when it can.
std::optional<Reply> refusedQuantity(Sandbox& sb, const std::string& goodsId, std::int64_t styleIndex,
                                     std::int64_t num)
{
    // num is what the line would hold after the change, so an addition has to pass the sum and not
    // its own amount.
    if (num < 1)
        return refused(400, "购买数量至少为1件");
    const std::int64_t stock = stockOf(sb, goodsId, styleIndex);
    if (stock <= 0)
        return refused(3, "该款式已售罄");
    if (num > stock) {
        char text[64];
        std::snprintf(text, sizeof text, "库存不足，仅剩%lld件", static_cast<long long>(stock));
        return refused(3, text);
    }
    return std::nullopt;
}

Reply cartAdd(const RecordedRequest& req, Sandbox& sb)
{
    const auto c = cartChoice(req);
    if (!c)
        return refused(400, "参数错误");
    const Json* g = goods(sb, c->goodsId);
    if (!g)
        return refused(404, "商品不存在或已下架");
    if (intOf(*g, "platform") != 2)
        return refused(400, "该商品请到外部店铺购买");
    if (!style(*g, c->styleIndex))
        return refused(400, "请选择商品款式");
    Json* line = cartLine(sb, c->goodsId, c->styleIndex);
    const std::int64_t inCart = line ? intOf(*line, "num") : 0;
    // Checked apart from the sum: with 3 in the cart, adding -1 would make 2 and pass
    // refusedQuantity().
    if (c->num < 1)
        return refused(400, "购买数量至少为1件");
    // With 3 in the cart and a stock of 5, adding 3 asks for 6 and is refused.
    if (auto refusal = refusedQuantity(sb, c->goodsId, c->styleIndex, inCart + c->num))
        return *refusal;
    if (line) {
        (*line)["num"] = inCart + c->num;
    } else {
        // The insert can move the cart's lines, but line is null in this branch, so no pointer is
        // left behind. New lines go first.
        Json& cart = state(sb)["cart"];
        cart.insert(cart.begin(), Json{{"good_id", c->goodsId}, {"style_index", c->styleIndex}, {"num", c->num}});
    }
    return cartAnswer(sb, "已加入购物车");
}

Reply cartEdit(const RecordedRequest& req, Sandbox& sb)
{
    const auto c = cartChoice(req);
    if (!c)
        return refused(400, "参数错误");
    // An edit needs an existing line and sets its quantity outright. 0 is refused here; removing
    // is left to cartDelete().
    Json* line = cartLine(sb, c->goodsId, c->styleIndex);
    if (!line)
        return refused(404, "购物车中没有这件商品");
    if (auto refusal = refusedQuantity(sb, c->goodsId, c->styleIndex, c->num))
        return *refusal;
    (*line)["num"] = c->num;
    return cartAnswer(sb);
}

Reply cartDelete(const RecordedRequest& req, Sandbox& sb)
{
    const auto text = req.param("good_id_indexes");
    if (!text)
        return refused(400, "请选择要删除的商品");
    // The parameter is a JSON array of texts, each a goods id and a style index joined by a comma,
    // such as ["g1001,0"].
    Json keys;
    try {
        keys = Json::parse(*text);
    } catch (const Json::exception&) {
        return refused(400, "参数错误");
    }
    if (!keys.is_array())
        return refused(400, "参数错误");
    // The full array is read before the cart is touched, so one bad entry refuses the request with
    // nothing deleted; the set folds duplicates into one.
    std::set<std::pair<std::string, std::int64_t>> chosen;
    for (const auto& key : keys) {
        if (!key.is_string())
            return refused(400, "参数错误");
        const std::string k = key.get<std::string>();
        // Searched from the end, so a comma inside the goods id stays part of the id.
        const auto comma = k.rfind(',');
        if (comma == std::string::npos)
            return refused(400, "参数错误");
        chosen.insert({k.substr(0, comma), std::atoll(k.c_str() + comma + 1)});
    }
    Json& cart = state(sb)["cart"];
    Json kept = Json::array();
    for (const auto& line : cart)
        if (!chosen.count({textOf(line, "good_id"), intOf(line, "style_index")}))
            kept.push_back(line);
    // Equal sizes mean no line matched. Entries naming no line are passed over when others do
    // match.
    if (kept.size() == cart.size())
        return refused(404, "购物车中没有这些商品");
    cart = kept;
    return ok(Json::object(), static_cast<long>(kept.size()), "删除成功");
}

// ---- Handlers: coupons ----

Reply couponList(const RecordedRequest& req, Sandbox& sb)
{
    const std::int64_t now = nowMillis();
    // A condition that is sent narrows the list and one not sent leaves it alone. They combine, so
    // is_used=0 with is_expired=0 gives unused coupons still in date.
    auto filter = [&](const Json& c) {
        const bool used = flagOf(c, "used");
        // Both ends belong to the validity: a coupon is usable at exactly begin and still at
        // exactly end.
        const bool expired = intOf(c, "end") < now;
        const bool started = intOf(c, "begin") <= now;
        // intParam() is needed to tell is_used=0, which asks for unused coupons, from a missing
        // one. flagParam() serves for is_usable, where 0 asks for nothing.
        if (auto v = intParam(req, "is_used"); v && (*v != 0) != used)
            return false;
        if (auto v = intParam(req, "is_expired"); v && (*v != 0) != expired)
            return false;
        if (flagParam(req, "is_usable") && (used || expired || !started))
            return false;
        return true;
    };
    // Newest first: the member's coupons are kept in the order received.
    std::vector<const Json*> found;
    const Json& all = state(sb)["coupons"];
    for (auto it = all.rbegin(); it != all.rend(); ++it)
        if (filter(*it))
            found.push_back(&*it);
    return pagedReply(req, found, "coupons", [&](const Json& c) { return couponReply(sb, c); });
}

Reply exchangeCoupon(const RecordedRequest& req, Sandbox& sb)
{
    const auto value = intParam(req, "value");
    const auto number = intParam(req, "number");
    if (!value || !number || *number < 1)
        return refused(400, "参数错误");
    if (*value != 1 && *value != 5 && *value != 10)
        return refused(400, "暂不支持该面值的优惠券");
    if (*number > 10)
        return refused(400, "每次最多兑换10张");
    Json& s = state(sb);
    // Two coupons of 5 yuan at a rate of 10 cost 100. A missing rate reads as 0 and is raised to
    // 1, so coupons never come free.
    const std::int64_t cost = *value * *number * std::max<std::int64_t>(1, intOf(data(sb), "coin_per_yuan"));
    const std::int64_t coins = s["coins"].get<std::int64_t>();
    if (coins < cost) {
        char text[96];
        std::snprintf(text, sizeof text, "橡果不足，兑换需要%lld橡果", static_cast<long long>(cost));
        return refused(2, text);
    }
    // Paid once the checks have passed; the loop below has no refusal in it, so coins and coupons
    // change together.
    s["coins"] = coins - cost;
    const std::int64_t now = nowMillis();
    for (std::int64_t i = 0; i < *number; ++i)
        s["coupons"].push_back(Json{{"id", nextId(s, "cpx")},
                                   {"name", std::to_string(*value) + "元通用券"},
                                   {"type", 2},
                                   {"value_fen", *value * 100},
                                   {"begin", now},
                                   {"end", now + 30 * kDay},
                                   {"used", false}});
    return ok(Json{{"coins", s["coins"]}}, 0, "兑换成功");
}

// ---- Handlers: cloud-buy ----

// The goods "good_id", settled, and its issue "cloud_num" (without one, the
// current issue); no issue when either is unknown.
std::pair<Json*, Json*> requestedIssue(const RecordedRequest& req, Sandbox& sb)
{
    Json* cloud = cloudGoods(sb, textParam(req, "good_id"));
    if (!cloud)
        return {nullptr, nullptr};
    // Settling comes first because it may append an issue, which would invalidate a pointer from
    // issueOf() and change which issue is current. A cloud_num that is missing, malformed or 0
    // then selects the current one.
    settle(*cloud);
    return {cloud, issueOf(*cloud, intParamOr(req, "cloud_num", 0))};
}

Reply chooseClouds(const RecordedRequest& req, Sandbox& sb)
{
    Json* cloud = cloudGoods(sb, textParam(req, "good_id"));
    if (!cloud)
        return refused(404, "云购商品不存在");
    settle(*cloud);
    std::vector<Json> issues;
    for (auto& issue : (*cloud)["issues"]) {
        issues.push_back(Json{{"status", intOf(issue, "status")}, {"id", textOf(*cloud, "id")},
                              {"cloud_num", intOf(issue, "cloud_num")}});
    }
    std::stable_sort(issues.begin(), issues.end(),
                     [](const Json& a, const Json& b) { return intOf(a, "cloud_num") > intOf(b, "cloud_num"); });
    // Counted before the cut by last_sort, so it stays the number of issues on later pages.
    const long total = static_cast<long>(issues.size());
    // "last_sort" is the number of the last issue shown.
    if (auto lastSort = intParam(req, "last_sort"))
        std::erase_if(issues, [&](const Json& j) { return intOf(j, "cloud_num") >= *lastSort; });
    return ok(Json{{"clouds", page(issues, req)}}, total);
}

Reply cloudInfo(const RecordedRequest& req, Sandbox& sb)
{
    auto [cloud, issue] = requestedIssue(req, sb);
    // A null issue covers unknown goods too, as both pointers are null then; past this point cloud
    // can be used without a check.
    if (!issue)
        return refused(404, "该期云购不存在");
    // An announced issue shows its winner's purchases, any other the member's.
    const bool announced = intOf(*issue, "status") == 3 && issue->contains("reward");
    const std::string holder = announced ? textOf((*issue)["reward"], "user_id") : textOf(member(sb), "id");
    Json payload{{"cloud", issueReply(sb, *cloud, *issue, holder)}};
    // Issue 1 has no predecessor, and the test is needed because issueOf() would take 0 for the
    // current issue.
    if (const std::int64_t previous = intOf(*issue, "cloud_num") - 1; previous > 0)
        if (Json* last = issueOf(*cloud, previous))
            payload["last_cloud"] = issueReply(sb, *cloud, *last, std::nullopt);
    payload["cloud_topic_count"] =
        static_cast<std::int64_t>(community::reportsAbout(sb, textOf(*cloud, "id"), true).size());
    // Counts the paid purchases of the issue, neither shares nor buyers, so it equals the total of
    // cloudRecords().
    payload["user_cloud_count"] = static_cast<std::int64_t>(paidRecords(*issue).size());
    return ok(payload);
}

// An issue's paid purchases, newest first, each with its buyer and no codes.
Reply cloudRecords(const RecordedRequest& req, Sandbox& sb)
{
    auto [cloud, issue] = requestedIssue(req, sb);
    if (!issue)
        return refused(404, "该期云购不存在");
    std::vector<Json> rows;
    // Purchases booked and not paid are left out here, though their shares count as booked in
    // issueReply().
    for (const Json* r : paidRecords(*issue)) {
        Json row = recordReply(sb, *cloud, *issue, *r);
        row.erase("codes");
        rows.push_back(std::move(row));
    }
    std::stable_sort(rows.begin(), rows.end(),
                     [](const Json& a, const Json& b) { return textOf(a, "buy_time") > textOf(b, "buy_time"); });
    return ok(Json{{"user_clouds", page(rows, req)}}, static_cast<long>(rows.size()));
}

// Every issue of every goods, settled, with its goods.
std::vector<std::pair<const Json*, const Json*>> settledIssues(Sandbox& sb)
{
    std::vector<std::pair<const Json*, const Json*>> out;
    for (auto& cloud : state(sb)["clouds"]) {
        // Settling a goods may append to its issues, so pointers are taken after it. Settling a
        // later goods touches another array and leaves them good.
        settle(cloud);
        for (const auto& issue : cloud["issues"])
            out.emplace_back(&cloud, &issue);
    }
    return out;
}

// Every issue of every goods, newest start first.
Reply clouds(const RecordedRequest& req, Sandbox& sb)
{
    auto issues = settledIssues(sb);
    std::stable_sort(issues.begin(), issues.end(), [](const auto& a, const auto& b) {
        return textOf(*a.second, "start_time") > textOf(*b.second, "start_time");
    });
    std::vector<Json> rows;
    for (const auto& [cloud, issue] : issues)
        rows.push_back(issueReply(sb, *cloud, *issue, std::nullopt));
    return ok(Json{{"clouds", page(rows, req)}}, static_cast<long>(rows.size()));
}

// The announced issues, newest show time first; with "last_sort" (a show
// time) only those shown before it.
Reply announcedClouds(const RecordedRequest& req, Sandbox& sb)
{
    const auto lastSort = req.param("last_sort");
    // at() throws when the reward is missing, so this may run only on issues that have one; the
    // test below checks that before calling it.
    const auto shown = [](const std::pair<const Json*, const Json*>& entry) {
        return textOf(entry.second->at("reward"), "show_time");
    };
    auto issues = settledIssues(sb);
    // An empty last_sort counts as not sent. Equal show times go too, so the last issue shown does
    // not come again.
    std::erase_if(issues, [&](const auto& entry) {
        return intOf(*entry.second, "status") != 3 || !entry.second->contains("reward") ||
               (lastSort && !lastSort->empty() && shown(entry) >= *lastSort);
    });
    std::stable_sort(issues.begin(), issues.end(),
                     [&](const auto& a, const auto& b) { return shown(a) > shown(b); });
    std::vector<Json> rows;
    for (const auto& [cloud, issue] : issues)
        rows.push_back(issueReply(sb, *cloud, *issue, std::nullopt));
    return ok(Json{{"clouds", page(rows, req)}}, static_cast<long>(rows.size()));
}

Reply myClouds(const RecordedRequest& req, Sandbox& sb)
{
    // 2 keeps the issues not announced yet and 5 the announced ones; other values, and none, keep
    // both.
    const std::int64_t status = intParamOr(req, "status", 0);
    const std::string me = textOf(member(sb), "id");
    std::vector<Json> rows;
    for (auto& cloud : state(sb)["clouds"]) {
        settle(cloud);
        for (auto& issue : cloud["issues"]) {
            // Sums the member's purchases in the issue, paid or not, into one row; latest starts
            // as "", which is less than a time text.
            std::int64_t copies = 0;
            std::string latest;
            for (const auto& r : list(issue, "records"))
                if (textOf(r, "user_id") == me) {
                    copies += intOf(r, "buy_copies");
                    latest = std::max(latest, textOf(r, "buy_time"));
                }
            if (copies == 0)
                continue;
            const bool announced = intOf(issue, "status") == 3;
            if ((status == 2 && announced) || (status == 5 && !announced))
                continue;
            rows.push_back(Json{{"id", Json{{"cloud_num", intOf(issue, "cloud_num")}, {"good_id", textOf(cloud, "id")}}},
                                {"buy_time", latest},
                                {"cloud", issueReply(sb, cloud, issue, std::nullopt)},
                                {"cloud_num", intOf(issue, "cloud_num")},
                                {"good_id", textOf(cloud, "id")},
                                {"total_copies", copies}});
        }
    }
    std::stable_sort(rows.begin(), rows.end(),
                     [](const Json& a, const Json& b) { return textOf(a, "buy_time") > textOf(b, "buy_time"); });
    return ok(Json{{"user_clouds", page(rows, req)}}, static_cast<long>(rows.size()));
}

Reply myCloudInfo(const RecordedRequest& req, Sandbox& sb)
{
    auto [cloud, issue] = requestedIssue(req, sb);
    if (!issue)
        return refused(404, "该期云购不存在");
    return ok(Json{{"cloud", issueReply(sb, *cloud, *issue, textOf(member(sb), "id"))}});
}

Reply cloudAward(const RecordedRequest& req, Sandbox& sb)
{
    // Here the number must be sent, unlike in requestedIssue(), and the goods comes as "goods_id",
    // not "good_id".
    const auto cloudNum = intParam(req, "cloud_num");
    Json* cloud = cloudGoods(sb, textParam(req, "goods_id"));
    if (cloud)
        settle(*cloud);
    Json* issue = cloud && cloudNum ? issueOf(*cloud, *cloudNum) : nullptr;
    if (!issue)
        return refused(404, "该期云购不存在");
    // The checks go from announced, to won by this member, to not yet claimed, to address given;
    // the reward is not read before the issue is known to be announced.
    if (intOf(*issue, "status") != 3)
        return refused(1, "本期尚未揭晓");
    Json& reward = (*issue)["reward"];
    if (textOf(reward, "user_id") != textOf(member(sb), "id"))
        return refused(403, "您不是本期的获奖者");
    // Status 1 is a prize not yet claimed, as drawnReward() sets it, and 2 a claimed one, so a
    // second claim ends here and no second order id is given out.
    if (intOf(reward, "status") != 1)
        return refused(2, "奖品已领取，请勿重复提交");
    const std::string addressId = trimmed(textParam(req, "address_id"));
    if (addressId.empty())
        return refused(400, "请选择收货地址");
    reward["status"] = 2;
    reward["address_id"] = addressId;
    reward["message"] = textParam(req, "message");
    // nextId() rewrites an existing key and adds none to the store's state, so the reference to
    // the reward stays good.
    reward["order_id"] = nextId(state(sb), "oa");
    return ok(Json::object(), 0, "领取成功");
}

// The goods of a page address's file name ("g1001.html").
const Json* goodsOfPage(Sandbox& sb, const RecordedRequest& req)
{
    const std::string file = std::filesystem::path(req.path).filename().string();
    const std::string suffix = ".html";
    // The length test refuses a bare ".html", which has no id in it. "g1001.html" has 10
    // characters and leaves the first 5.
    if (file.size() <= suffix.size() || !file.ends_with(suffix))
        return nullptr;
    return goods(sb, file.substr(0, file.size() - suffix.size()));
}

// Opens html and body without closing them, so detailPage() and shopPage() append the closing
// tags.
const char* const kPageHead = "<!DOCTYPE html><html><head><meta charset=\"utf-8\"><style>"
                              "body { margin: 0; padding: 12px; color: #333333; font-size: 14px; }"
                              "h3 { margin: 0 0 8px 0; font-size: 17px; }"
                              "img { width: 100%; }"
                              ".price { color: #ff5800; font-size: 18px; }"
                              "</style></head><body>";

// The catalogue's detail text with the goods' picture under it.
Reply detailPage(const RecordedRequest& req, Sandbox& sb)
{
    const Json* g = goodsOfPage(sb, req);
    const std::string html = g ? textOf(*g, "details_html") : std::string();
    // Covers unknown goods as well as goods without a text, so g is not null from here on.
    if (html.empty())
        return Reply::html("<!DOCTYPE html><html><body><p>页面不存在</p></body></html>", 404);
    std::string body = html;
    // A full document in the catalogue is cut down to its body, as kPageHead opens a document of
    // its own; 6 is the length of the opening body tag. Text without a plain body tag is used
    // whole. Being HTML already, it is not escaped.
    const auto open = body.find("<body>");
    const auto close = body.rfind("</body>");
    if (open != std::string::npos && close != std::string::npos && close > open)
        body = body.substr(open + 6, close - open - 6);
    std::string page = kPageHead + body;
    // From static/store/detail/ the "../" leads to static/store/, where installImages() serves the
    // file.
    if (const std::string image = textOf(*g, "image"); !image.empty())
        page += "<img src=\"../" + escapeHTML(image) + "\" alt=\"实拍\">";
    return Reply::html(page + "</body></html>");
}

// The stand-in shop's page of an outside-shop goods.
Reply shopPage(const RecordedRequest& req, Sandbox& sb)
{
    const Json* g = goodsOfPage(sb, req);
    if (!g || !g->contains("details_url"))
        return Reply::html("<!DOCTYPE html><html><body><p>商品不存在</p></body></html>", 404);
    char price[32];
    std::snprintf(price, sizeof price, "￥%.2f", yuan(intOf(*g, "price_fen")));
    std::string page = kPageHead + std::string("<p>合作店铺 · ") + escapeHTML(textOf(*g, "merchant")) + "</p><h3>" +
                       escapeHTML(textOf(*g, "name")) + "</h3><p class=\"price\">" + price + "</p>";
    // "../../" leads from static/shop/item/ up to static/, and from there to the store's pictures.
    if (const std::string image = textOf(*g, "image"); !image.empty())
        page += "<img src=\"../../store/" + escapeHTML(image) + "\" alt=\"商品图\">";
    page += "<p>" + escapeHTML(textOf(*g, "intro")) + "</p><p>本页由合作店铺提供，下单请在店铺内完成。</p>";
    return Reply::html(page + "</body></html>");
}

void installImages(Sandbox& sb)
{
    // With an error code a missing directory gives an empty range instead of an exception, so the
    // store then runs without picture routes.
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(imageDir(sb), ec)) {
        if (!entry.is_regular_file() || entry.path().extension() != ".png")
            continue;
        const auto file = entry.path();
        // One route per file found now; a picture added later has an address but no route. The
        // path is captured by value, as entry is gone when the handler runs.
        sb.route(Service::Community, "GET", "static/store/" + file.filename().string(),
                 [file](const RecordedRequest&, Sandbox&) {
                     // Read at each request, so no picture is kept in memory; a file that is empty
                     // or deleted meanwhile gives the 404.
                     std::ifstream in(file, std::ios::binary);
                     std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
                     if (bytes.empty())
                         return Reply::text("not found", "text/plain; charset=utf-8", 404);
                     return Reply::text(std::move(bytes), "image/png");
                 });
    }
}

} // namespace

// ---- StoreState.h ----

void settleCloud(Sandbox& sb, std::string_view goodsId)
{
    if (Json* cloud = cloudGoods(sb, goodsId))
        settle(*cloud);
}

void cloudSharesPaid(Sandbox& sb, std::string_view goodsId)
{
    Json* cloud = cloudGoods(sb, goodsId);
    if (!cloud)
        return;
    // An issue whose countdown has run out is announced first, so that issueOf() with 0 finds the
    // issue now selling.
    settle(*cloud);
    Json* issue = issueOf(*cloud, 0);
    // Nothing happens unless the current issue is selling, fully booked and fully paid: 100 of 100
    // booked with 5 unpaid must wait. Since the status then becomes 2, a repeated call does not
    // draw again.
    if (!issue || intOf(*issue, "status") != 1 || bookedCopies(*issue) < intOf(*cloud, "max_copies") ||
        unpaidCopies(*issue) > 0)
        return;
    // The last free share is paid: the draw counts down.
    (*issue)["status"] = 2;
    (*issue)["announce_at"] = nowMillis() + intOf(*cloud, "sellout_countdown_seconds") * 1000;
    (*issue)["reward"] = drawnReward(*cloud, *issue);
}

std::int64_t nowMillis()
{
    using namespace std::chrono;
    // Milliseconds since 1970 by the wall clock, the count that timeText() prints and timeMillis()
    // gives back.
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

std::string timeText(std::int64_t unixMillis)
{
    // Written in UTC: 1500 gives "1970-01-01 00:00:01.500". Padded fields, largest first, are what
    // lets the lists compare times as text, so a change of format has to keep both.
    const std::time_t seconds = static_cast<std::time_t>(unixMillis / 1000);
    std::tm utc{};
    // gmtime_r() fills the caller's own struct, where gmtime() would share one between threads.
    gmtime_r(&seconds, &utc);
    char text[96];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d.%03d", utc.tm_year + 1900, utc.tm_mon + 1,
                  utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec, static_cast<int>(unixMillis % 1000));
    return text;
}

std::optional<std::int64_t> timeMillis(std::string_view text)
{
    std::tm utc{};
    int millis = 0;
    const std::string copy(text);
    // The seven fields must all be read, so a time without its milliseconds gives none.
    if (std::sscanf(copy.c_str(), "%4d-%2d-%2d %2d:%2d:%2d.%3d", &utc.tm_year, &utc.tm_mon, &utc.tm_mday, &utc.tm_hour,
                    &utc.tm_min, &utc.tm_sec, &millis) != 7)
        return std::nullopt;
    // A tm counts years from 1900 and months from 0. timegm() reads it as UTC, so the result
    // reverses timeText(), where mktime() would apply the local zone.
    utc.tm_year -= 1900;
    utc.tm_mon -= 1;
    return static_cast<std::int64_t>(timegm(&utc)) * 1000 + millis;
}

// Made at first use. The reference leads into the sandbox's state, so what handlers write through
// it lasts.
Json& state(Sandbox& sb)
{
    Json& all = sb.state();
    auto it = all.find("store");
    if (it != all.end())
        return *it;
    return makeState(sb);
}

void dropFromCart(Sandbox& sb, const Json& lines)
{
    Json& cart = state(sb)["cart"];
    Json kept = Json::array();
    for (const auto& line : cart) {
        // A line is matched by goods and style. The quantity is not looked at: a match drops the
        // whole line.
        const bool ordered = std::any_of(lines.begin(), lines.end(), [&](const Json& o) {
            return textOf(o, "good_id") == textOf(line, "good_id") &&
                   intOf(o, "style_index") == intOf(line, "style_index");
        });
        if (!ordered)
            kept.push_back(line);
    }
    cart = std::move(kept);
}

const Json& member(Sandbox& sb)
{
    static const Json none = Json::object();
    const Json& d = data(sb);
    auto it = d.find("member");
    return it != d.end() && it->is_object() ? *it : none;
}

const Json* goods(Sandbox& sb, std::string_view goodsId)
{
    return findIn(list(data(sb), "goods"), "id", goodsId);
}

Json goodsBrief(Sandbox& sb, const Json& g)
{
    Json image = imageReply(sb, textOf(g, "image"));
    return Json{{"id", textOf(g, "id")},
                {"name", textOf(g, "name")},
                {"price", yuan(intOf(g, "price_fen"))},
                {"platform", intOf(g, "platform")},
                {"small_poster", image},
                {"images", image.is_null() ? Json::array() : Json::array({image})}};
}

// Matches the style_index field, where stockOf() takes the index as a position in the list.
const Json* style(const Json& g, std::int64_t styleIndex)
{
    for (const auto& st : list(g, "styles"))
        if (intOf(st, "style_index") == styleIndex)
            return &st;
    return nullptr;
}

// None for an unknown style, which differs from 0, the price of a style that names none.
std::optional<std::int64_t> priceFen(const Json& g, std::int64_t styleIndex)
{
    if (const Json* st = style(g, styleIndex))
        return intOf(*st, "price_fen");
    return std::nullopt;
}

// Joins the catalogue's record with what the state adds: comments and their scores, the favourite
// mark and the stock of styles. It is built anew at each call, so it shows changes made earlier in
// the same request.
Json goodsReply(Sandbox& sb, const Json& g)
{
    const std::string id = textOf(g, "id");
    Json image = imageReply(sb, textOf(g, "image"));
    const std::string me = textOf(member(sb), "id");
    const auto comments = commentsOf(sb, id);
    // Comments without a score count in comment_count but not in the average.
    std::int64_t scores = 0, scoreSum = 0;
    bool scoredByMe = false;
    for (const Json* c : comments)
        if (intOf(*c, "score") > 0) {
            ++scores;
            scoreSum += intOf(*c, "score");
            scoredByMe = scoredByMe || textOf(*c, "publisher_id") == me;
        }
    const auto topics = static_cast<std::int64_t>(community::reportsAbout(sb, id, false).size());
    const bool favored = isFavored(sb, id);

    Json out{{"id", id},
             {"hscode", textOf(g, "hscode")},
             {"name", textOf(g, "name")},
             {"category_id", textOf(g, "category_id")}};
    // An outside shop's page on the stand-in shop the sandbox serves.
    if (g.contains("details_url"))
        out["details_url"] = sb.baseURL(Service::Community) + textOf(g, "details_url");
    // The goods' pictures when it lists them, else its one picture.
    Json images = Json::array();
    Json imageIds = Json::array();
    for (const auto& file : list(g, "images")) {
        Json picture = imageReply(sb, file.is_string() ? file.get<std::string>() : std::string());
        // An entry that is empty or not a text has no picture and is dropped, so that image_ids
        // and images stay in step.
        if (picture.is_null())
            continue;
        imageIds.push_back(picture["id"]);
        images.push_back(std::move(picture));
    }
    if (images.empty() && !image.is_null()) {
        imageIds.push_back(image["id"]);
        images.push_back(image);
    }
    out["image_ids"] = imageIds;
    out["images"] = images;
    out["price"] = yuan(intOf(g, "price_fen"));
    out["position"] = intOf(g, "position");
    out["status"] = intOf(g, "status");
    out["merchant"] = textOf(g, "merchant");
    out["month_sales"] = intOf(g, "month_sales");
    out["market_price"] = yuan(intOf(g, "market_price_fen"));
    if (g.contains("taoke_url"))
        out["taoke_url"] = textOf(g, "taoke_url");
    out["is_favored"] = favored;
    out["is_bought"] = false;
    out["is_score"] = scoredByMe;
    // The member's own favourite is added to the catalogue's figure. The average is rounded to one
    // decimal: scores 5, 4 and 4 sum to 13, 130 / 3 is 43.3 and rounds to 43, so 4.3. Without
    // scores it is 0, which avoids dividing by 0.
    out["stat"] = Json{{"favor_count", intOf(g, "favor_count") + (favored ? 1 : 0)},
                       {"comment_count", static_cast<std::int64_t>(comments.size())},
                       {"topic_count", topics},
                       {"avg_score", scores ? std::round(10.0 * scoreSum / scores) / 10.0 : 0.0},
                       {"score_count", scores}};
    out["intro"] = textOf(g, "intro");
    out["small_poster"] = image;
    Json styles = Json::array();
    for (const auto& st : list(g, "styles")) {
        const std::int64_t index = intOf(st, "style_index");
        // A style's own picture when it names one, none when it names "",
        // else the goods' picture.
        const Json styleImage = st.contains("image") ? imageReply(sb, textOf(st, "image")) : image;
        // Without the test a style with no picture would get a list holding null, and reading its
        // id below would fail.
        const Json styleImages = styleImage.is_null() ? Json::array() : Json::array({styleImage});
        Json styleImageIds = Json::array();
        for (const auto& i : styleImages)
            styleImageIds.push_back(i["id"]);
        // "num" is the stock kept in the state, not the catalogue's own "num".
        styles.push_back(Json{{"image_ids", styleImageIds},
                              {"images", styleImages},
                              {"price", yuan(intOf(st, "price_fen"))},
                              {"num", stockOf(sb, id, index)},
                              {"name", textOf(st, "name")},
                              {"style_index", index},
                              {"is_secbuy", flagOf(st, "is_secbuy")},
                              {"max_discount", yuan(intOf(st, "max_discount_fen"))},
                              {"status", intOf(st, "status")}});
    }
    if (!styles.empty())
        out["styles"] = styles;
    out["deliver_price"] = intOf(g, "deliver_price");
    out["secbuy_num"] = intOf(g, "secbuy_num");
    out["is_secbuy"] = flagOf(g, "is_secbuy");
    out["platform"] = intOf(g, "platform");
    // The address of the detail page made from the catalogue's HTML; an
    // empty one stays empty.
    if (g.contains("details_html"))
        out["details_html"] = textOf(g, "details_html").empty() ? std::string() : detailPageURL(sb, id);
    if (g.contains("audio"))
        out["audio"] = g["audio"];
    return out;
}

} // namespace store

// Reads are registered as GET and changes as POST, though some reads touch the state too:
// rockGoods() counts its turn, and the cloud-buy pages settle their issues.
void installStoreRoutes(Sandbox& sandbox)
{
    using namespace store;
    auto get = [&](const char* path, Handler h) { sandbox.route(Service::Community, "GET", path, std::move(h)); };
    auto post = [&](const char* path, Handler h) { sandbox.route(Service::Community, "POST", path, std::move(h)); };

    get("apppage/mall", storeHome);
    get("mall/goods", goodsList);
    get("mall/guess_like_goods", guessLike);

    get("mall/good_info", goodsInfo);
    get("mall/good_comments", goodsComments);
    post("mall/comment_good", commentGoods);
    get("mall/good_topics", goodsTopics);
    post("mall/favor_good", favorGoods);
    post("mall/unfavor_goods", unfavorGoods);
    get("mall/favored_goods", favoredGoods);
    get("mall/recent_activities", recentActivities);
    get("mall/rock_good", rockGoods);
    get("mall/shoppingcart_info", cartInfo);
    post("mall/shoppingcart_add_good", cartAdd);
    post("mall/shoppingcart_edit", cartEdit);
    post("mall/shoppingcart_delete", cartDelete);
    get("mall/coupon_list", couponList);
    post("coin/exchange_coupon", exchangeCoupon);

    get("mall/clouds", clouds);
    get("mall/announced_clouds", announcedClouds);
    get("mall/choose_clouds", chooseClouds);
    get("mall/cloud_info", cloudInfo);
    get("mall/cloud_records", cloudRecords);
    get("mall/my_clouds", myClouds);
    get("mall/my_cloud_info", myCloudInfo);
    post("mall/cloud_award", cloudAward);

    installImages(sandbox);
    get("static/store/detail/*", detailPage);
    get("static/shop/item/*", shopPage);
}

} // namespace sandbox
