// The cart against the sandbox: add, change and delete, and refused changes
// that leave the cart as it was.
#include "app/service/entity/ZTInnerGoodsEntity.h"
#include "app/service/entity/ZTOrderGoodsEntity.h"
#include "app/service/entity/ZTShoppingCartEntity.h"
#include "tests/app_store/StoreTestSupport.h"

namespace {

using namespace storetest;
using Client = ZTStoreClient;

// A cart line as (goods id, style index, quantity).
using Line = std::tuple<std::string, int, int>;

// Drives the client's shopping cart calls against the sandbox server and compares the cart as an
// ordered list of lines. The helpers send one request, wait for its outcome and hand it back, so a
// test reads as a row of finished steps. Contents are checked by asking the server again through
// cart(), not by trusting the reply to the change.
class CartTest : public StoreTest {
protected:
    // These cases start from an empty cart, not the member's seeded one.
    void SetUp() override
    {
        // The base setup has to come first because the server used below belongs to it. A fatal
        // failure there returns from the base function alone, hence the check that follows.
        StoreTest::SetUp();
        if (HasFatalFailure())
            return;
        cart();
        server->withState([](sandbox::Json& s) { s["store"]["cart"] = sandbox::Json::array(); });
    }
    // Keeps the order of the reply, so comparing vectors also checks the order of the lines. The
    // tuple puts style before quantity while the client calls take quantity first: add("g1002", 2,
    // 1) shows up as {"g1002", 1, 2}.
    static std::vector<Line> linesOf(const ZTShoppingCartEntity& cart)
    {
        std::vector<Line> lines;
        for (const auto& l : cart.shoppingcart)
            lines.emplace_back(l->good_id.value_or(""), l->style_index, l->num);
        return lines;
    }
    std::vector<Line> cart()
    {
        auto g = got<ZTShoppingCartEntity>();
        Client::requestForGetShoppingCartDetail(onRecord(g), onError(g));
        // The void lambda confines an early return inside the wait, so this value-returning helper
        // still goes on to its own check.
        [&] { wait(g); }();
        EXPECT_NE(g->record, nullptr);
        // A missing record yields an empty list, which a test expecting an empty cart would
        // accept; the expectation above has already marked the test failed by then.
        return g->record ? linesOf(*g->record) : std::vector<Line>{};
    }
    std::shared_ptr<Got<ZTShoppingCartEntity>> add(const std::string& id, int num, int style)
    {
        auto g = got<ZTShoppingCartEntity>();
        Client::requestForAddGoodsToShoppingCartWithGoodsID(id, num, style, onRecord(g), onError(g));
        [&] { wait(g); }();
        return g;
    }
    // The edit call delivers raw JSON instead of an entity, so its outcome is collected here, with
    // counters that also reveal a callback run twice.
    struct Edited {
        int successes = 0;
        int failures = 0;
        std::shared_ptr<const fnd::Json> reply;
        std::optional<fnd::Error> error;
    };
    std::shared_ptr<Edited> edit(const std::string& id, int num, int style)
    {
        // The callbacks hold their own references, so a reply arriving after a timed-out wait
        // still writes to live memory.
        auto e = std::make_shared<Edited>();
        Client::requestForEditFromShoppingCart(
            id, num, style,
            [e](std::shared_ptr<const fnd::Json> reply) {
                ++e->successes;
                e->reply = std::move(reply);
            },
            [e](const fnd::Error& error) {
                ++e->failures;
                e->error = error;
            });
        EXPECT_TRUE(waitFor([e] { return e->successes + e->failures > 0; }));
        return e;
    }
    // A key is the goods id and style index joined by a comma, and the keys travel as the text of
    // a JSON array, such as ["g1002,1"].
    std::shared_ptr<Got<Nothing>> remove(const std::vector<std::string>& keys)
    {
        auto g = got<Nothing>();
        Client::requestForDeleteFromShoppingCart(fnd::Json(keys).dump(), onDone(g), onError(g));
        [&] { wait(g); }();
        return g;
    }
};

TEST_F(CartTest, AddChangeAndDelete)
{
    EXPECT_TRUE(cart().empty());

    auto added = add("g1002", 2, 1);
    ASSERT_EQ(added->successes, 1);
    ASSERT_NE(added->record, nullptr);
    EXPECT_EQ(added->record->code, 0);
    EXPECT_EQ(linesOf(*added->record), (std::vector<Line>{{"g1002", 1, 2}}));
    ASSERT_NE(added->record->shoppingcart[0]->good, nullptr);
    EXPECT_EQ(added->record->shoppingcart[0]->good->name, "磁吸车载手机支架");

    // The same style again adds to its line; another goods gets a line of its own, on top.
    EXPECT_EQ(add("g1002", 1, 1)->successes, 1);
    EXPECT_EQ(add("g3001", 1, 0)->successes, 1);
    // The repeated style gives 2 + 1 = 3 on one line, and g3001 stands first because it was added
    // last.
    EXPECT_EQ(cart(), (std::vector<Line>{{"g3001", 0, 1}, {"g1002", 1, 3}}));

    // An edit sets the quantity outright: 3 becomes 5, not 8, and the line keeps its place.
    auto edited = edit("g1002", 5, 1);
    ASSERT_EQ(edited->successes, 1);
    ASSERT_NE(edited->reply, nullptr);
    // The default of -1 makes a reply without a code fail here instead of passing as 0.
    EXPECT_EQ(edited->reply->value("code", -1), 0);
    EXPECT_TRUE(edited->reply->contains("shoppingcart"));
    EXPECT_EQ(cart(), (std::vector<Line>{{"g3001", 0, 1}, {"g1002", 1, 5}}));

    auto deleted = remove({"g1002,1"});
    EXPECT_EQ(deleted->successes, 1);
    EXPECT_EQ(cart(), (std::vector<Line>{{"g3001", 0, 1}}));

    EXPECT_EQ(remove({"g3001,0"})->successes, 1);
    EXPECT_TRUE(cart().empty());
}

TEST_F(CartTest, RefusedChangesLeaveTheCartAsItWas)
{
    ASSERT_EQ(add("g1001", 2, 1)->successes, 1); // 3 in stock
    const std::vector<Line> before{{"g1001", 1, 2}};

    // The change is stored as a function so that it runs inside the loop, and the differing
    // results of add, edit and remove are reduced to one pair.
    struct Case {
        const char* name;
        std::function<std::pair<int, std::optional<fnd::Error>>()> change;
        long code;
        std::string message;
    };
    auto adding = [this](std::string id, int num, int style) {
        // Captures copies, since the parameters of the outer lambda are gone when the case finally
        // runs.
        return [this, id, num, style] {
            auto g = add(id, num, style);
            return std::pair{g->successes, g->error};
        };
    };
    auto editing = [this](std::string id, int num, int style) {
        return [this, id, num, style] {
            auto e = edit(id, num, style);
            return std::pair{e->successes, e->error};
        };
    };
    // The stock cases rest on the 2 pieces already in the cart: adding 2 asks for 4 of 3, and
    // editing to 4 does the same in one step. Editing to zero is refused, not taken as a deletion.
    const std::vector<Case> cases = {
        {"more than the stock with what is in the cart", adding("g1001", 2, 1), 3, "库存不足，仅剩3件"},
        {"a sold-out style", adding("g1001", 1, 2), 3, "该款式已售罄"},
        {"no quantity", adding("g1001", 0, 0), 400, "购买数量至少为1件"},
        {"an unknown style", adding("g1001", 1, 7), 400, "请选择商品款式"},
        {"outside-shop goods", adding("g1004", 1, 0), 400, "该商品请到外部店铺购买"},
        {"a line beyond the stock", editing("g1001", 4, 1), 3, "库存不足，仅剩3件"},
        {"a line to zero", editing("g1001", 0, 1), 400, "购买数量至少为1件"},
        {"a line not in the cart", editing("g1002", 1, 0), 404, "购物车中没有这件商品"},
        {"deleting lines not in the cart",
         [this] {
             auto g = remove({"g1002,0"});
             return std::pair{g->successes, g->error};
         },
         404, "购物车中没有这些商品"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto [successes, error] = c.change();
        EXPECT_EQ(successes, 0);
        expectRefusal(error, c.code, c.message);
        EXPECT_TRUE(showsText(c.message));
        // Reading the cart after each case also guarantees that the next one starts from the same
        // 2 pieces.
        EXPECT_EQ(cart(), before);
    }
}

TEST_F(CartTest, AddToCartSucceedsOnlyOnCodeZero)
{
    // A reply the service did not mean as success: never the cart record.
    answer("POST", "mall/shoppingcart_add_good",
           sandbox::Reply::json(sandbox::Json{{"code", 200}, {"message", "请先登录"}, {"shoppingcart", sandbox::Json::array()}}));
    // The refusal code 200 comes from the body; even with a cart array beside it, the reply must
    // end in failure.
    auto refusedAdd = add("g1002", 1, 0);
    EXPECT_EQ(refusedAdd->successes, 0);
    expectRefusal(refusedAdd->error, 200, "请先登录");

    // A transport failure reaches failure unchanged and shows no message of ours.
    answer("POST", "mall/shoppingcart_add_good", sandbox::Reply::html("<html>502</html>", 502));
    auto broken = add("g1002", 1, 0);
    EXPECT_EQ(broken->successes, 0);
    ASSERT_TRUE(broken->error.has_value());
    // The error domain is what separates a broken transport from a refusal by the service.
    EXPECT_NE(broken->error->domain, ZTCommunityReply::kRefusedDomain);
}

} // namespace
