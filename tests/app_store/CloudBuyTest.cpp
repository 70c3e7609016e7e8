// Cloud-buys: issues of a goods, issue detail, the member's cloud-buys and
// codes, the winners' show-order topics and the prize claim.
#include "app/service/entity/ZTCloudStatusEntity.h"
#include "app/service/entity/ZTCloudbuyDetailEntity.h"
#include "app/service/entity/ZTCloudbuyEntity.h"
#include "app/service/entity/ZTCloudbuyRecordEntity.h"
#include "app/service/entity/ZTCloudbuyRecordsEntity.h"
#include "app/service/entity/ZTCloudbuyWinEntity.h"
#include "app/service/entity/ZTCloudbuysEntity.h"
#include "app/service/entity/ZTCloudsEntity.h"
#include "app/service/entity/ZTGoodsTopicsEntity.h"
#include "app/service/entity/ZTTopicEntity.h"
#include "app/service/entity/ZTUserBuyIdEntity.h"
#include "app/service/entity/ZTUserCloudbuyRecordEntity.h"
#include "app/service/entity/ZTUserCloudbuyRecordsEntity.h"
#include "tests/app_store/StoreTestSupport.h"

#include <algorithm>
#include <chrono>
#include <set>

namespace {

using namespace storetest;
using Client = ZTStoreClient;
using Text = std::optional<std::string>;

// The signed-in member of the sandbox's store.
constexpr const char* kMember = "20001";

// Exercises the cloud-buy calls of the store client, first by the parameters they send and then by
// what the sandbox answers. The helpers wait for one reply: detail() and mine() return the bare
// record, claim() returns the whole outcome because its refusals are under test, and issues()
// reduces a list to number and status. Tests that change something read the issue again through
// detail() to see what the server now holds.
class CloudBuyTest : public StoreTest {
protected:
    // Issue number 0 asks for the current issue. Success is expected even for an unknown issue,
    // because there the service's code arrives inside the record; a null return therefore means
    // that no record was delivered.
    std::shared_ptr<ZTCloudbuyDetailEntity> detail(const Text& goodsId, int cloudNum)
    {
        auto g = got<ZTCloudbuyDetailEntity>();
        Client::requestForGetCloudBuyDetailWithID(goodsId, cloudNum, onRecord(g), onError(g));
        [&] { wait(g); }();
        EXPECT_EQ(g->successes, 1);
        return g->record;
    }
    std::shared_ptr<Got<Nothing>> claim(const std::string& goodsId, int cloudNum, const std::string& addressId,
                                        const Text& message)
    {
        auto g = got<Nothing>();
        Client::requestForAvardPrizeWithGoods_id(goodsId, cloudNum, addressId, message, onDone(g), onError(g));
        [&] { wait(g); }();
        return g;
    }
    // A request without a record gives an empty list and no failure of its own, so callers must
    // compare the result with a non-empty expectation.
    std::vector<std::pair<int, int>> issues(const std::string& goodsId, int lastSort)
    {
        auto g = got<ZTCloudsEntity>();
        Client::requestForChooseCloudsWithGoodID(goodsId, lastSort, 0, 10, onRecord(g), onError(g));
        [&] { wait(g); }();
        std::vector<std::pair<int, int>> out; // (issue number, status)
        if (g->record)
            for (const auto& c : g->record->clouds)
                out.emplace_back(c->cloud_num, c->status);
        return out;
    }
    // Status 0 applies no filter; the tests below use 2 for the issues still running and 5 for the
    // announced ones. The result is null when no record arrived, so callers check it before use.
    std::shared_ptr<ZTUserCloudbuyRecordsEntity> mine(int status)
    {
        auto g = got<ZTUserCloudbuyRecordsEntity>();
        Client::requestForGetMyCloudInfoWithStatus(status, 0, 0, onRecord(g), onError(g));
        [&] { wait(g); }();
        return g->record;
    }
};

// Each case lists the exact method, path and parameters that a call must produce. Zero numbers, a
// false flag and absent optionals are expected to be left out of the request, which leaves the
// choice of page size or current issue to the service.
TEST_F(CloudBuyTest, RequestsCarryOnlyTheParametersThatAreSet)
{
    const std::string lastSort = "2026-11-30 00:00:00.000";
    checkRequests({
        {"issues of a goods, first page",
         [](auto f) {
             // Last sort, skip and limit are all 0 here, so the goods id is the one parameter
             // left.
             Client::requestForChooseCloudsWithGoodID("cg01", 0, 0, 0, finishing<ZTCloudsEntity>(f),
                                                      finishingFailure(f));
         },
         "GET", "mall/choose_clouds", {{"good_id", "cg01"}}},
        {"every issue, first page",
         [](auto f) {
             Client::requestForGetCloudBuyListWithSkip(0, 0, finishing<ZTCloudbuysEntity>(f), finishingFailure(f));
         },
         "GET", "mall/clouds", {}},
        {"every issue, after the rows shown",
         [](auto f) {
             // Skip comes before limit in this call, as the expected 10 and 5 show.
             Client::requestForGetCloudBuyListWithSkip(10, 5, finishing<ZTCloudbuysEntity>(f), finishingFailure(f));
         },
         "GET", "mall/clouds", {{"skip", "10"}, {"limit", "5"}}},
        {"announced issues, first page",
         [](auto f) {
             Client::requestForGetNewAnnouncedCloudsWithSkip(0, 0, std::nullopt, finishing<ZTCloudbuysEntity>(f),
                                                             finishingFailure(f));
         },
         "GET", "mall/announced_clouds", {}},
        {"announced issues shown before the last one",
         [&](auto f) {
             // Skip is sent along with last_sort here, unlike in the topics call further down,
             // where a last sort suppresses it.
             Client::requestForGetNewAnnouncedCloudsWithSkip(2, 4, lastSort, finishing<ZTCloudbuysEntity>(f),
                                                             finishingFailure(f));
         },
         "GET", "mall/announced_clouds", {{"last_sort", lastSort}, {"skip", "2"}, {"limit", "4"}}},
        {"issues after the last shown",
         [](auto f) {
             // The last sort of this call is an issue number, not a time as in the announced list.
             Client::requestForChooseCloudsWithGoodID("cg01", 3, 10, 10, finishing<ZTCloudsEntity>(f),
                                                      finishingFailure(f));
         },
         "GET", "mall/choose_clouds", {{"good_id", "cg01"}, {"last_sort", "3"}, {"skip", "10"}, {"limit", "10"}}},
        {"detail of the current issue",
         [](auto f) {
             Client::requestForGetCloudBuyDetailWithID(std::string("cg01"), 0, finishing<ZTCloudbuyDetailEntity>(f),
                                                       finishingFailure(f));
         },
         "GET", "mall/cloud_info", {{"good_id", "cg01"}}},
        {"detail of an issue",
         [](auto f) {
             Client::requestForGetCloudBuyDetailWithID(std::string("cg01"), 2, finishing<ZTCloudbuyDetailEntity>(f),
                                                       finishingFailure(f));
         },
         "GET", "mall/cloud_info", {{"good_id", "cg01"}, {"cloud_num", "2"}}},
        {"detail without a goods",
         [](auto f) {
             // An absent goods id does not stop the request; it goes out with no parameters and
             // the service has to answer it.
             Client::requestForGetCloudBuyDetailWithID(std::nullopt, 0, finishing<ZTCloudbuyDetailEntity>(f),
                                                       finishingFailure(f));
         },
         "GET", "mall/cloud_info", {}},
        {"all my cloud-buys",
         [](auto f) {
             Client::requestForGetMyCloudInfoWithStatus(0, 0, 0, finishing<ZTUserCloudbuyRecordsEntity>(f),
                                                        finishingFailure(f));
         },
         "GET", "mall/my_clouds", {}},
        {"my announced cloud-buys, next rows",
         [](auto f) {
             // Skip and limit are dropped independently: a skip of 10 is sent although the limit
             // is 0.
             Client::requestForGetMyCloudInfoWithStatus(5, 10, 0, finishing<ZTUserCloudbuyRecordsEntity>(f),
                                                        finishingFailure(f));
         },
         "GET", "mall/my_clouds", {{"status", "5"}, {"skip", "10"}}},
        {"my codes in an issue",
         [](auto f) {
             Client::requestForGetCloudCodeWithGoodsID(std::string("cg02"), 1, finishing<ZTCloudbuyEntity>(f),
                                                       finishingFailure(f));
         },
         "GET", "mall/my_cloud_info", {{"good_id", "cg02"}, {"cloud_num", "1"}}},
        {"winners' topics",
         [](auto f) {
             // This call takes limit before skip, the reverse of the list calls above: 10, 0 means
             // ten rows from the start. The flag goes out as the text 1.
             Client::requestForGetCloudBuyTopicsWithID("cg01", 10, 0, true, std::nullopt,
                                                       finishing<ZTGoodsTopicsEntity>(f), finishingFailure(f));
         },
         "GET", "mall/good_topics", {{"good_id", "cg01"}, {"limit", "10"}, {"is_cloud", "1"}}},
        {"topics after the last shown: no skip",
         [&](auto f) {
             // The arguments 0, 10 are no limit and a skip of 10. The skip is dropped because the
             // last sort already marks the position, and using both would pass over ten further
             // rows.
             Client::requestForGetCloudBuyTopicsWithID("cg01", 0, 10, false, lastSort,
                                                       finishing<ZTGoodsTopicsEntity>(f), finishingFailure(f));
         },
         "GET", "mall/good_topics", {{"good_id", "cg01"}, {"last_sort", lastSort}}},
        {"prize claim",
         [](auto f) {
             // The claim names its parameter goods_id, while the queries above use good_id; the
             // two spellings are not interchangeable.
             Client::requestForAvardPrizeWithGoods_id("cg01", 2, "addr_7", std::string("周末也可以送货"),
                                                      finishingDone(f), finishingFailure(f));
         },
         "POST", "mall/cloud_award",
         {{"goods_id", "cg01"}, {"cloud_num", "2"}, {"address_id", "addr_7"}, {"message", "周末也可以送货"}}},
        {"purchase records, first page",
         [](auto f) {
             Client::requestForGetCloudRecordsWithGoodsID("cg07", 1, 0, 0, finishing<ZTCloudbuyRecordsEntity>(f),
                                                          finishingFailure(f));
         },
         "GET", "mall/cloud_records", {{"good_id", "cg07"}, {"cloud_num", "1"}}},
        {"purchase records of the current issue, next page",
         [](auto f) {
             // Issue number 0 is left out, so the service pages through the records of the current
             // issue.
             Client::requestForGetCloudRecordsWithGoodsID("cg07", 0, 10, 5, finishing<ZTCloudbuyRecordsEntity>(f),
                                                          finishingFailure(f));
         },
         "GET", "mall/cloud_records", {{"good_id", "cg07"}, {"skip", "10"}, {"limit", "5"}}},
        {"prize claim without a message",
         [](auto f) {
             // An absent message leaves its parameter out altogether instead of sending an empty
             // one.
             Client::requestForAvardPrizeWithGoods_id("cg02", 1, "addr_7", std::nullopt, finishingDone(f),
                                                      finishingFailure(f));
         },
         "POST", "mall/cloud_award", {{"goods_id", "cg02"}, {"cloud_num", "1"}, {"address_id", "addr_7"}}},
    });
}

// Covers two ways of paging: the full list moves on by skip, the announced list by the show time
// of the last row seen. Both must deliver each issue once and newest first.
TEST_F(CloudBuyTest, EveryIssueAndTheAnnouncedOnesComeInPages)
{
    // Returns without waiting, so the caller has to wait before it looks at the record.
    auto all = [](int skip) {
        auto g = got<ZTCloudbuysEntity>();
        Client::requestForGetCloudBuyListWithSkip(skip, 0, onRecord(g), onError(g));
        return g;
    };
    auto announced = [](const Text& lastSort) {
        auto g = got<ZTCloudbuysEntity>();
        Client::requestForGetNewAnnouncedCloudsWithSkip(0, 0, lastSort, onRecord(g), onError(g));
        return g;
    };
    using Issue = std::pair<std::string, int>;
    // The issues in the order received.
    auto issuesOf = [](const std::vector<std::shared_ptr<ZTCloudbuyEntity>>& clouds) {
        std::vector<Issue> out;
        for (const auto& c : clouds)
            out.emplace_back(c->id.value_or(""), c->cloud_num);
        return out;
    };

    std::vector<std::shared_ptr<ZTCloudbuyEntity>> every;
    // With limit 0 the service sends ten rows at most, so the three pages bring 10 + 10 + 2 = 22
    // issues.
    for (int skip : {0, 10, 20}) {
        auto page = all(skip);
        wait(page);
        ASSERT_TRUE(page->record);
        // The total counts the whole list, so it stays at 22 even on the last page with its two
        // rows.
        EXPECT_EQ(page->record->total, 22);
        every.insert(every.end(), page->record->clouds.begin(), page->record->clouds.end());
    }
    ASSERT_EQ(every.size(), 22u);
    const auto everyIssue = issuesOf(every);
    // As many distinct pairs as rows means that no page repeats an issue. The goods id alone would
    // not do, since one goods has several issues.
    EXPECT_EQ(std::set<Issue>(everyIssue.begin(), everyIssue.end()).size(), 22u);
    // The comparison is reversed to ask for newest first. Text order equals time order for
    // timestamps written year first with fixed-width fields, and a missing time counts as the
    // oldest.
    EXPECT_TRUE(std::is_sorted(every.begin(), every.end(), [](const auto& a, const auto& b) {
        return a->start_time.value_or("") > b->start_time.value_or("");
    }));

    auto first = announced(std::nullopt);
    wait(first);
    ASSERT_TRUE(first->record);
    EXPECT_EQ(first->record->total, 12);
    ASSERT_EQ(first->record->clouds.size(), 10u);
    // An issue without a draw gives an empty text here, so the helper can be used before the draw
    // has been checked.
    auto showTime = [](const std::shared_ptr<ZTCloudbuyEntity>& c) {
        return c->cloud_reward ? c->cloud_reward->show_time.value_or("") : std::string();
    };
    // The show time of the tenth row is the position to continue from; of the 12 announced issues
    // 2 remain.
    auto rest = announced(showTime(first->record->clouds.back()));
    wait(rest);
    ASSERT_TRUE(rest->record);
    ASSERT_EQ(rest->record->clouds.size(), 2u);
    std::vector<std::shared_ptr<ZTCloudbuyEntity>> shown = first->record->clouds;
    shown.insert(shown.end(), rest->record->clouds.begin(), rest->record->clouds.end());
    std::vector<std::string> times;
    for (const auto& c : shown) {
        EXPECT_EQ(c->status, 3);
        // The announced list must bring the winner along with the draw, so a row without either
        // ends the test.
        ASSERT_TRUE(c->cloud_reward && c->cloud_reward->user);
        times.push_back(showTime(c));
    }
    // Twelve distinct times matter because the position is a time alone: rows sharing the time of
    // the last one shown could not be told apart from it.
    EXPECT_EQ(std::set<std::string>(times.begin(), times.end()).size(), 12u);
    // Ascending when read backwards means descending in the order received.
    EXPECT_TRUE(std::is_sorted(times.rbegin(), times.rend()));
    EXPECT_EQ(issuesOf(shown).front(), Issue("cg10", 9));

    // An issue whose draw is due is listed announced, the newest.
    using namespace std::chrono;
    // One second in the past, in milliseconds since the epoch, so the draw is already due when the
    // list is requested.
    const auto due = duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count() - 1000;
    // Index 2 of the issues is issue 3, the one counting down. Moving its announcement time is
    // enough; its status is not touched here, so the service has to derive it from the time.
    server->withState([due](Json& state) {
        for (auto& cloud : state["store"]["clouds"])
            if (cloud["id"] == "cg01")
                cloud["issues"][2]["announce_at"] = due;
    });
    auto settled = announced(std::nullopt);
    wait(settled);
    ASSERT_TRUE(settled->record && !settled->record->clouds.empty());
    // The issue just settled joins the twelve from before, and having the latest draw it comes
    // first.
    EXPECT_EQ(settled->record->total, 13);
    EXPECT_EQ(issuesOf(settled->record->clouds).front(), Issue("cg01", 3));
}

// Follows cg01 through its issues: status 1 is selling, 2 is counting down to the draw and 3 is
// announced.
TEST_F(CloudBuyTest, IssuesInEveryStateWithTheirDraws)
{
    EXPECT_EQ(issues("cg01", 0), (std::vector<std::pair<int, int>>{{4, 1}, {3, 2}, {2, 3}, {1, 3}}));
    // Paging after issue 3 starts below it, so issue 3 itself is not repeated.
    EXPECT_EQ(issues("cg01", 3), (std::vector<std::pair<int, int>>{{2, 3}, {1, 3}}));

    // The current issue sells; the one before counts down to its draw.
    auto current = detail(std::string("cg01"), 0);
    ASSERT_NE(current, nullptr);
    EXPECT_EQ(current->code, 0);
    ASSERT_NE(current->cloud, nullptr);
    // The request named no issue, and the service resolved that to the newest, number 4.
    EXPECT_EQ(current->cloud->cloud_num, 4);
    EXPECT_EQ(current->cloud->status, 1);
    EXPECT_EQ(current->cloud->max_copies, 299);
    // 10 of 299 copies are taken, so the issue cannot count as fully booked yet.
    EXPECT_EQ(current->cloud->boughtCopies(), 10);
    EXPECT_FALSE(current->cloud->isFullyBooked());
    // Counts purchases, not copies: the member's single purchase holds 10 copies and still counts
    // as 1.
    EXPECT_EQ(current->user_cloud_count, 1);
    EXPECT_EQ(current->cloud_topic_count, 12);
    ASSERT_EQ(current->cloud->user_clouds.size(), 1u);
    const auto& purchase = current->cloud->user_clouds[0];
    EXPECT_EQ(purchase->user_id, kMember);
    EXPECT_EQ(purchase->buy_copies, 10);
    // There is one code for each copy bought, so 10 copies carry 10 codes.
    ASSERT_EQ(purchase->codes.size(), 10u);
    EXPECT_EQ(purchase->codes.value()[0], 10000001);
    ASSERT_NE(current->last_cloud, nullptr);
    EXPECT_EQ(current->last_cloud->status, 2);
    ASSERT_NE(current->last_cloud->cloud_reward, nullptr);
    // The remaining time shrinks while the test runs, so it is held to a range of above 0 and up
    // to 600 seconds instead of an exact value.
    EXPECT_GT(current->last_cloud->cloud_reward->remain_seconds, 0);
    EXPECT_LE(current->last_cloud->cloud_reward->remain_seconds, 600);
    // The winner must stay undisclosed until the draw has taken place.
    EXPECT_FALSE(current->last_cloud->cloud_reward->user_id.has_value());

    // An announced issue names its winner and the winning code.
    auto won = detail(std::string("cg01"), 2);
    ASSERT_NE(won, nullptr);
    ASSERT_NE(won->cloud, nullptr);
    EXPECT_EQ(won->cloud->status, 3);
    EXPECT_TRUE(won->cloud->isFullyBooked());
    const auto& draw = won->cloud->cloud_reward;
    ASSERT_NE(draw, nullptr);
    EXPECT_EQ(draw->user_id, kMember);
    EXPECT_EQ(draw->code, 10000088);
    // Draw status 1 is a prize not yet claimed; the claim test further down sees it turn to 2.
    EXPECT_EQ(draw->status, 1);
    EXPECT_EQ(draw->user_total_copies, 120);
    ASSERT_NE(draw->user, nullptr);
    EXPECT_EQ(draw->user->nick, "竹影清风");
    ASSERT_NE(won->last_cloud, nullptr);
    // The previous issue is relative to the one asked for: issue 2 brings issue 1, not the one
    // before the current issue.
    EXPECT_EQ(won->last_cloud->cloud_num, 1);

    // An unknown issue: success with the service's code and message.
    auto unknown = detail(std::string("cg01"), 9);
    // The record exists although the issue does not. Callers of the detail must therefore look at
    // the code or the null cloud, since the success callback alone does not prove that an issue
    // was found.
    ASSERT_NE(unknown, nullptr);
    EXPECT_EQ(unknown->code, 404);
    EXPECT_EQ(unknown->message, "该期云购不存在");
    EXPECT_EQ(unknown->cloud, nullptr);
}

TEST_F(CloudBuyTest, TheMembersCloudBuysCodesAndWinnersTopics)
{
    auto all = mine(0);
    ASSERT_NE(all, nullptr);
    // Twelve in all, ten to a page.
    EXPECT_EQ(all->total, 12);
    // The total covers the whole list while the rows stop at the page size, so the two differ
    // here.
    ASSERT_EQ(all->user_clouds.size(), 10u);
    const auto& latest = all->user_clouds[0];
    // The id of a row is an object made of goods id and issue number, and it has to be checked
    // before it is read.
    ASSERT_NE(latest->id, nullptr);
    EXPECT_EQ(latest->id->good_id, "cg01");
    EXPECT_EQ(latest->id->cloud_num, 4);
    EXPECT_EQ(latest->total_copies, 10);
    ASSERT_NE(latest->cloud, nullptr);
    EXPECT_EQ(latest->cloud->status, 1);

    auto running = mine(2);
    ASSERT_NE(running, nullptr);
    // Together with the 7 announced rows below this makes up the 12 of the unfiltered list, so the
    // two filters split it without a gap.
    EXPECT_EQ(running->user_clouds.size(), 5u);
    // The running filter takes in both selling issues and those counting down, so the rows are
    // checked for not being announced instead of for one status.
    for (const auto& row : running->user_clouds)
        EXPECT_NE(row->cloud->status, 3);
    auto announced = mine(5);
    ASSERT_NE(announced, nullptr);
    EXPECT_EQ(announced->user_clouds.size(), 7u);
    for (const auto& row : announced->user_clouds)
        EXPECT_EQ(row->cloud->status, 3);

    auto codes = got<ZTCloudbuyEntity>();
    Client::requestForGetCloudCodeWithGoodsID(std::string("cg02"), 2, onRecord(codes), onError(codes));
    wait(codes);
    ASSERT_NE(codes->record, nullptr);
    ASSERT_EQ(codes->record->user_clouds.size(), 1u);
    // Unlike the public purchase records, the member's own purchase comes with its codes.
    EXPECT_EQ(codes->record->user_clouds[0]->codes.size(), 5u);
    EXPECT_TRUE(codes->record->user_clouds[0]->extern_order_id.has_value());

    // No "cloud" in the reply: success with no record.
    auto none = got<ZTCloudbuyEntity>();
    Client::requestForGetCloudCodeWithGoodsID(std::string("cg09"), 1, onRecord(none), onError(none));
    wait(none);
    // Having no codes is a valid answer, so success is counted even though the record is null;
    // callers cannot take success as proof of a record.
    EXPECT_EQ(none->successes, 1);
    EXPECT_EQ(none->record, nullptr);

    auto topics = got<ZTGoodsTopicsEntity>();
    // Limit comes first again: ten rows from the start, restricted to topics of cloud-buy winners.
    Client::requestForGetCloudBuyTopicsWithID("cg02", 10, 0, true, std::nullopt, onRecord(topics), onError(topics));
    wait(topics);
    ASSERT_NE(topics->record, nullptr);
    ASSERT_EQ(topics->record->topics.size(), 2u);
    EXPECT_EQ(topics->record->topics[0]->creator_id, kMember);
}

TEST_F(CloudBuyTest, PurchaseRecordsArePaidOnesNewestFirstInPages)
{
    // Passes limit 0, which leaves the page size to the service, and returns before the reply is
    // there.
    auto records = [](const std::string& goodsId, int cloudNum, int skip) {
        auto g = got<ZTCloudbuyRecordsEntity>();
        Client::requestForGetCloudRecordsWithGoodsID(goodsId, cloudNum, skip, 0, onRecord(g), onError(g));
        return g;
    };
    auto first = records("cg07", 1, 0);
    wait(first);
    auto second = records("cg07", 1, 10);
    wait(second);
    ASSERT_TRUE(first->record && second->record);
    // The 14 purchases split into a page of 10 and a page of 4.
    EXPECT_EQ(first->record->total, 14);
    ASSERT_EQ(first->record->user_clouds.size(), 10u);
    ASSERT_EQ(second->record->user_clouds.size(), 4u);
    std::vector<std::string> times;
    // The raw pointers are safe to walk because first and second own the results for the rest of
    // the test.
    for (const auto* page : {first.get(), second.get()})
        for (const auto& r : page->record->user_clouds) {
            times.push_back(r->buy_time.value_or(""));
            // The id is printed with a failure to name the row, as the loop would otherwise not
            // tell which one broke.
            EXPECT_TRUE(r->user && r->user->nick) << *r->id;
            // The list shows who bought, but it must not carry the buyers' codes.
            EXPECT_EQ(r->codes.size(), 0u) << *r->id;
        }
    EXPECT_TRUE(std::is_sorted(times.rbegin(), times.rend()));
    // Fourteen distinct times across both pages rule out a purchase listed twice and turn the
    // order above into a strict one.
    EXPECT_EQ(std::set<std::string>(times.begin(), times.end()).size(), 14u);
    // The count in the issue detail must agree with the total of the list for the same issue.
    EXPECT_EQ(detail(std::string("cg07"), 1)->user_cloud_count, 14);

    // An unpaid booking is no purchase: the teapot's 3 unpaid shares are left out, of the list and the count.
    auto pot = records("cg04", 0, 0);
    wait(pot);
    ASSERT_TRUE(pot->record);
    EXPECT_EQ(pot->record->total, 3);
    EXPECT_EQ(detail(std::string("cg04"), 0)->user_cloud_count, 3);

    auto unknown = records("cg01", 9, 0);
    wait(unknown);
    ASSERT_TRUE(unknown->record);
    // As with the detail, an unknown issue comes back as a record with its code set and no rows.
    EXPECT_EQ(unknown->record->code, 404);
    EXPECT_TRUE(unknown->record->user_clouds.empty());
}

// One successful claim comes first, and the refusals after it lean on the state it leaves behind.
TEST_F(CloudBuyTest, PrizeClaimSucceedsOnceAndRefusalsChangeNothing)
{
    auto claimed = claim("cg01", 2, "addr_7", std::string("工作日白天在家"));
    EXPECT_EQ(claimed->successes, 1);
    EXPECT_EQ(claimed->failures, 0);
    auto won = detail(std::string("cg01"), 2);
    ASSERT_TRUE(won && won->cloud && won->cloud->cloud_reward);
    // Read back from the server: the claim moved the draw from status 1 to 2.
    EXPECT_EQ(won->cloud->cloud_reward->status, 2);

    struct Case {
        const char* name;
        std::string goodsId;
        int cloudNum;
        std::string addressId;
        long code;
        std::string message;
    };
    // The first case repeats the claim made above and depends on it; on a fresh store the same
    // call would succeed. The last names an issue beyond the four of cg01.
    const std::vector<Case> cases = {
        {"claimed already", "cg01", 2, "addr_7", 2, "奖品已领取，请勿重复提交"},
        {"someone else won", "cg01", 1, "addr_7", 403, "您不是本期的获奖者"},
        {"still selling", "cg03", 1, "addr_7", 1, "本期尚未揭晓"},
        {"counting down", "cg01", 3, "addr_7", 1, "本期尚未揭晓"},
        {"unknown issue", "cg01", 12, "addr_7", 404, "该期云购不存在"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto refused = claim(c.goodsId, c.cloudNum, c.addressId, std::nullopt);
        EXPECT_EQ(refused->successes, 0);
        // Exactly one failure shows that the refusal was reported once and not a second time
        // through another path.
        EXPECT_EQ(refused->failures, 1);
        expectRefusal(refused->error, c.code, c.message);
        EXPECT_TRUE(showsText(c.message));
    }
    // Issue 1 was won by someone else and keeps its status 3 after the refused claim on it.
    EXPECT_EQ(detail(std::string("cg01"), 1)->cloud->cloud_reward->status, 3);
}

TEST_F(CloudBuyTest, APrizeClaimWithoutAnAddressIsRefused)
{
    // cg01 issue 2 is the member's and not yet claimed.
    auto refused = claim("cg01", 2, " ", std::nullopt);
    expectRefusal(refused->error, 400, "请选择收货地址");
    auto won = detail(std::string("cg01"), 2);
    ASSERT_TRUE(won && won->cloud && won->cloud->cloud_reward);
    // Status 1 means that the prize is still open, so the refused attempt did not use up the
    // claim.
    EXPECT_EQ(won->cloud->cloud_reward->status, 1);

    // A transport failure reaches failure unchanged.
    answer("POST", "mall/cloud_award", sandbox::Reply::html("<html>503</html>", 503));
    // The address is valid this time, so the prepared 503 reply is what makes the claim fail.
    auto broken = claim("cg01", 2, "addr_7", std::nullopt);
    EXPECT_EQ(broken->successes, 0);
    ASSERT_TRUE(broken->error.has_value());
    EXPECT_NE(broken->error->domain, ZTCommunityReply::kRefusedDomain);
}

} // namespace
