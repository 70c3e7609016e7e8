#pragma once

// The store's state in the sandbox, for routes of other areas (orders price
// the cart's goods, cloud-buy purchases book shares). Handlers only: they run
// one at a time and own the state while they run.
//
// state()["store"], made from data/store.json on first use (after the
// community's world, whose topics are the store's experience reports):
//   "cart"     [{"good_id", "style_index", "num"}], newest line first (seeded from data/store.json)
//   "favors"   [{"id", "good_id", "user_id", "create_time"}], newest first
//   "stock"    {goods id: [stock of style 0, style 1, ...]}
//   "comments", "coupons" (with "used" and times), "coins" (the member's acorns)
//   "clouds"   the cloud-buy goods, each with "issues" and their "records"
// Money is kept in fen ("price_fen" of goods and styles).

#include "sandbox/Sandbox.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace sandbox::store {

// The state above, made on first use.
Json& state(Sandbox& sandbox);
// The signed-in member the store serves ({"id", "nick", ...}).
const Json& member(Sandbox& sandbox);

// Takes the goods and styles of the lines ({"good_id", "style_index"}) out
// of the cart: an order made from the cart holds them now.
void dropFromCart(Sandbox& sandbox, const Json& lines);

// A catalogue entry as data/store.json has it; none for an unknown id.
const Json* goods(Sandbox& sandbox, std::string_view goodsId);
// A style of own-store goods; none when the goods have no such style.
const Json* style(const Json& goods, std::int64_t styleIndex);
// The goods as replies carry them (ZTInnerGoodsEntity): prices in yuan,
// pictures, styles with their current stock, the member's flags, counters.
Json goodsReply(Sandbox& sandbox, const Json& goods);
// The light form a report carries of its goods: id, name, price, platform
// and the one picture.
Json goodsBrief(Sandbox& sandbox, const Json& goods);

// A style's price in fen; none for an unknown style.
std::optional<std::int64_t> priceFen(const Json& goods, std::int64_t styleIndex);

// Wall-clock text as the service writes it ("yyyy-MM-dd HH:mm:ss.SSS", UTC).
std::string timeText(std::int64_t unixMillis);
// The instant of such a text; none when it does not read.
std::optional<std::int64_t> timeMillis(std::string_view text);
std::int64_t nowMillis();

// Announces the goods' issues whose draw is due (and opens the next issue).
void settleCloud(Sandbox& sandbox, std::string_view goodsId);
// After a cloud-buy purchase of the goods was paid: an issue whose last free
// share is paid counts down to its draw ("sellout_countdown_seconds").
void cloudSharesPaid(Sandbox& sandbox, std::string_view goodsId);

} // namespace sandbox::store
