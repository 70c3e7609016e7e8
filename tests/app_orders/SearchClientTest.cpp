// The goods search client against the sandbox's account service: what is
// sent (no common parameters), paging and sorting of hits, goods hits read
// back as goods, and the hot words.
#include "app/service/client/ZTSearchClient.h"
#include "app/service/entity/Money.h"
#include "app/service/entity/ZTInnerGoodsEntity.h"
#include "app/service/entity/ZTKeyWordsEntity.h"
#include "app/service/entity/ZTSearchRsEntity.h"
#include "tests/app_orders/OrdersTestSupport.h"

namespace {

using namespace ordtest;
using S = ZTSearchClient;

// What one search came back with. The counters are kept apart from the page because a success may
// bring no record, so a null page alone doesn't mean failure.
struct Search {
    int successes = 0;
    int failures = 0;
    std::shared_ptr<ZTSearchRsEntity> page;
    std::string keyword;
    std::optional<std::string> type;
};

class SearchClientTest : public OrdersTest {
protected:
    // Sends one search and blocks until it is answered, so tests read the result as a plain value.
    // The callbacks write into the local result by reference, which is why the wait stands before
    // the return.
    Search search(const std::string& keyword, std::optional<std::string> type, std::optional<std::string> sort,
                  int skip, int limit, bool debug = false)
    {
        Search s;
        S::requestForSearchWithKeyword(
            keyword, {}, type, sort, skip, limit, debug,
            [&s](std::shared_ptr<ZTSearchRsEntity> page, const std::string& k, const std::optional<std::string>& t) {
                ++s.successes;
                s.page = std::move(page);
                s.keyword = k;
                s.type = t;
            },
            [&s](const fnd::Error&) { ++s.failures; });
        // Either callback ends the wait; a failed request then shows as a null page in the
        // caller's ASSERT_TRUE.
        waitFor([&s] { return s.successes + s.failures > 0; });
        return s;
    }
    // One entry per hit, with an empty string for a hit that lacks an object or a name, so the
    // list keeps the page's length and order.
    static std::vector<std::string> names(const ZTSearchRsEntity& page)
    {
        std::vector<std::string> out;
        for (const auto& hit : page.hits)
            out.push_back(hit->object ? hit->object->name.value_or("") : "");
        return out;
    }
};

TEST_F(SearchClientTest, EachRequestCarriesItsParametersAndNoCommonOnes)
{
    // One request and the parameters it should carry. `send` gets a completion callback that it
    // must call on success and failure alike, so a refused request ends the wait too.
    struct Row {
        const char* name;
        Send send;
        std::string_view path;
        nlohmann::json sent;
    } rows[] = {
        {"keyword only",
         [](auto a) {
             // Absent index, type and sort, and a skip and limit of 0, are expected to leave no
             // parameter behind: only the keyword is listed as sent.
             S::requestForSearchWithKeyword("耳机", {}, {}, {}, 0, 0, false, [a](auto...) { a(); },
                                            [a](auto) { a(); });
         },
         S::kSearchPath, {{"keyword", "耳机"}}},
        {"debug on",
         [](auto a) {
             // The flag travels as the text "1" when on; the row above, with the flag off, expects
             // no debug parameter.
             S::requestForSearchWithKeyword("耳机", {}, {}, {}, 0, 0, true, [a](auto...) { a(); },
                                            [a](auto) { a(); });
         },
         S::kSearchPath, {{"keyword", "耳机"}, {"debug", "1"}}},
        {"as the store searches",
         [](auto a) {
             // The optional arguments go in the order index, type, sort. The numbers 10 and 10 are
             // expected as the strings "10".
             S::requestForSearchWithKeyword("蓝牙 耳机", "mall", "good", "price_asc", 10, 10, false, [a](auto...) { a(); },
                                            [a](auto) { a(); });
         },
         S::kSearchPath,
         {{"keyword", "蓝牙 耳机"}, {"index", "mall"}, {"type", "good"}, {"sort", "price_asc"}, {"skip", "10"},
          {"limit", "10"}}},
        {"hot words, no limit",
         [](auto a) { S::requestForGetSearchHotWordsWithLimit(0, [a](auto) { a(); }, [a](auto) { a(); }); },
         S::kHotWordsPath, {{"object_type", "good_keyword"}}},
        {"hot words, ten",
         [](auto a) { S::requestForGetSearchHotWordsWithLimit(10, [a](auto) { a(); }, [a](auto) { a(); }); },
         S::kHotWordsPath, {{"limit", "10"}, {"object_type", "good_keyword"}}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // A fatal assertion inside a helper only leaves the helper; this wrapper ends the test as
        // well, and the trace names the row.
        ASSERT_NO_FATAL_FAILURE(expectRequest(row.send, Service::Account, "GET", row.path, row.sent));
    }
}

TEST_F(SearchClientTest, HitsArePagedAndAGoodsHitReadsBackAsGoods)
{
    // Three goods match, so skip 0 and limit 2 give two hits while the total still counts all
    // three.
    auto first = search("耳机", "good", std::nullopt, 0, 2);
    ASSERT_TRUE(first.page);
    EXPECT_EQ(first.keyword, "耳机");
    EXPECT_EQ(first.type, "good");
    EXPECT_EQ(first.page->total, 3);
    ASSERT_EQ(first.page->hits.size(), 2u);
    EXPECT_EQ(first.page->hits[0]->type, "good");
    EXPECT_EQ(first.page->hits[0]->index, "mall");
    // With no sort asked for, the better score comes first; equal scores are allowed.
    EXPECT_GE(first.page->hits[0]->score, first.page->hits[1]->score);

    auto rest = search("耳机", "good", std::nullopt, 2, 2);
    ASSERT_TRUE(rest.page);
    // Skipping two of the three matches leaves one hit, although the limit would allow two. Being
    // fatal, this check also guards the [0] below.
    ASSERT_EQ(rest.page->hits.size(), 1u);
    auto all = names(*first.page);
    all.push_back(names(*rest.page)[0]);
    // Sorted so that the comparison doesn't depend on how the scores rank the hits. The expected
    // names stand in byte order, and finding each of them once shows that the two pages neither
    // overlap nor leave a gap.
    std::sort(all.begin(), all.end());
    EXPECT_EQ(all, (std::vector<std::string>{"入耳式有线耳机", "头戴式监听耳机", "竹韵 真无线蓝牙耳机"}));

    // The store opens a goods hit as goods.
    const auto& hit = first.page->hits[0];
    ASSERT_TRUE(hit->object);
    // The hit's object is written out as a dictionary and read again as the goods type, so both
    // types have to agree on the field names.
    auto goods = ZTInnerGoodsEntity::fromDictionary(hit->object->toDictionary());
    ASSERT_TRUE(goods);
    EXPECT_EQ(goods->id, hit->id);
    EXPECT_EQ(goods->name, hit->object->name);
    EXPECT_GT(entity::toFen(goods->price), 0);
}

TEST_F(SearchClientTest, SortedByPrice)
{
    auto page = search("茶", "good", "price_asc", 0, 10);
    ASSERT_TRUE(page.page);
    // At least three hits give the loop two neighbouring pairs to compare; with none or one it
    // would pass without checking anything.
    ASSERT_GE(page.page->hits.size(), 3u);
    for (std::size_t i = 1; i < page.page->hits.size(); ++i)
        EXPECT_LE(entity::toFen(page.page->hits[i - 1]->object->price),
                  entity::toFen(page.page->hits[i]->object->price));
}

TEST_F(SearchClientTest, NothingFoundIsAnEmptyPage)
{
    auto page = search("潜水艇", "good", std::nullopt, 0, 10);
    // No match still yields a page object with a total of 0, unlike the null page of an answer
    // that isn't a record.
    ASSERT_TRUE(page.page);
    EXPECT_EQ(page.page->total, 0);
    EXPECT_TRUE(page.page->hits.empty());
}

TEST_F(SearchClientTest, KeywordAndTypeArriveEvenWithoutARecord)
{
    // An array where the record should be: the request itself succeeds, but no page can be read
    // from it.
    answer(Service::Account, "GET", std::string(S::kSearchPath),
           sandbox::Reply::jsonAsHTML(Json::array()));
    auto page = search("耳机", std::nullopt, std::nullopt, 0, 0);
    // Counted as a success with a null page. The keyword and type come from the call and not from
    // the answer, and an absent type stays absent instead of turning into an empty string.
    EXPECT_EQ(page.successes, 1);
    EXPECT_FALSE(page.page);
    EXPECT_EQ(page.keyword, "耳机");
    EXPECT_EQ(page.type, std::nullopt);
}

TEST_F(SearchClientTest, HotWordsInServerOrder)
{
    Got<std::shared_ptr<ZTKeyWordsEntity>> got;
    S::requestForGetSearchHotWordsWithLimit(5, got.onSuccess(), got.onFailure());
    wait(got);
    ASSERT_TRUE(got.value);
    std::vector<std::string> words;
    for (const auto& item : got.value->items) {
        EXPECT_EQ(item->object_type, "good_keyword");
        // The word itself is in object_id; a missing one would show up as an empty string in the
        // comparison.
        words.push_back(item->object_id.value_or(""));
    }
    // Compared unsorted, so the order counts; five words also match the limit of 5.
    EXPECT_EQ(words, (std::vector<std::string>{"耳机", "龙井", "移动电源", "手环", "四件套"}));
    EXPECT_EQ(got.value->items[0]->score, 1286);
}

} // namespace
