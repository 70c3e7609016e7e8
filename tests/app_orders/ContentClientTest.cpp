// The content-service clients against the sandbox: news pages kept and
// appended, a failed page retried, news search with a word holding "&",
// the notifications of empty searches, the partner's games for the signed-in
// member, one game's information and the content tiles.
#include "app/account/User.h"
#include "app/service/client/ZTHomePageClient.h"
#include "app/service/client/ZTNewsFeedClient.h"
#include "app/service/entity/ZTGameInfo.h"
#include "tests/app_orders/OrdersTestSupport.h"

#include <set>

namespace {

using namespace ordtest;

// Every notification the content clients and the content wrapper post, in order.
class Posted {
public:
    // Each observer's lambda captures this and appends to names, so a Posted has to stay at the
    // address where it was built. Names outside this list go unrecorded: an empty names says
    // nothing about them.
    Posted()
    {
        for (const char* name : {"KNotification_showMessage", "hiddenLoadingView", "RELOADDATA", "refreshEnd",
                                 "REQUESTFAILURE"})
            observers_.push_back(fnd::NotificationCenter::defaultCenter().addObserver(
                name, [this](const fnd::Notification& n) { names.push_back(n.name); }));
    }
    std::vector<std::string> names;

private:
    // Declared after names and so destroyed before it: the observers go before the vector they
    // append to.
    std::vector<fnd::Observer> observers_;
};

// Gives each test a fresh client and counts its four change callbacks, so a test can tell a
// replaced value from one altered in place. The page helpers turn an asynchronous request into a
// plain true or false.
class NewsFeedClientTest : public OrdersTest {
protected:
    void SetUp() override
    {
        OrdersTest::SetUp();
        client = ZTNewsFeedClient::create();
        client->dataListChanged = [this] { ++changes.dataList; };
        client->searchListChanged = [this] { ++changes.searchList; };
        client->newsArrayChanged = [this] { ++changes.newsArray; };
        client->searchArrayChanged = [this] { ++changes.searchArray; };
    }

    // Asks for a page; true when its success callback ran.
    bool newsPage(std::int64_t page)
    {
        // The callback writes to this local by reference, so the helper waits in quiet() before it
        // returns. A failed page, or a reply without a list, leaves it false.
        bool called = false;
        client->cmsRequestForNewsFeedDataPage(page, [&called](const Json&) { called = true; });
        quiet();
        return called;
    }
    bool searchPage(std::int64_t page, const std::string& words)
    {
        // Works as newsPage does. A search that finds nothing also gives false, because its reply
        // carries no list.
        bool called = false;
        client->cmsRequestForSearchPage(page, words, [&called](const Json&) { called = true; });
        quiet();
        return called;
    }
    std::vector<std::string> newsIds() const
    {
        // Ids come in array order. A missing array and an empty one both give an empty result, so
        // a test that must tell them apart looks at newsArray() itself.
        std::vector<std::string> ids;
        if (const Json* items = client->newsArray())
            for (const auto& item : *items)
                ids.push_back(item.value("id", ""));
        return ids;
    }

    std::shared_ptr<ZTNewsFeedClient> client;
    struct {
        int dataList = 0, searchList = 0, newsArray = 0, searchArray = 0;
    } changes;
    // Built with the fixture, before SetUp creates the client, so notifications posted during
    // creation would be recorded too.
    Posted posted;
};

TEST_F(NewsFeedClientTest, PagesAppendAndTheFirstPageStartsOver)
{
    EXPECT_EQ(client->newsArray(), nullptr);
    EXPECT_TRUE(newsPage(1));
    auto request = server->lastRequest(Service::Content);
    ASSERT_TRUE(request);
    // The whole query is compared, which pins the order of the parameters and the page size of 10
    // as well as their values.
    EXPECT_EQ(request->query, "m=article&c=index&a=init&page=1&limit=10");
    EXPECT_EQ(newsIds().size(), 10u);
    EXPECT_EQ(newsIds().front(), "1223");
    ASSERT_TRUE(client->dataList());
    EXPECT_EQ((*client->dataList())["data"].size(), 10u);

    EXPECT_TRUE(newsPage(2));
    EXPECT_EQ(server->lastRequest(Service::Content)->param("page"), "2");
    const auto two = newsIds();
    ASSERT_EQ(two.size(), 20u);
    // Index 10 is the first item of page 2, so this shows the second page was put behind the first
    // and did not replace it.
    EXPECT_EQ(two[10], "1213");

    // The last page is short: 10 + 10 + 3 = 23.
    EXPECT_TRUE(newsPage(3));
    EXPECT_EQ(newsIds().size(), 23u);
    EXPECT_TRUE(newsPage(4)); // past the end: an empty list, still a page
    EXPECT_EQ(newsIds().size(), 23u);

    // The fifth reply of this test. Asking for page 1 again drops the 23 items gathered so far and
    // leaves its own ten.
    EXPECT_TRUE(newsPage(1));
    EXPECT_EQ(newsIds().size(), 10u);
    // Replacing the reply is a change every time; the array changes in place
    // after it was made.
    EXPECT_EQ(changes.dataList, 5);
    EXPECT_EQ(changes.newsArray, 1);
}

TEST_F(NewsFeedClientTest, AFailedPageChangesNothingAndIsRetried)
{
    ASSERT_TRUE(newsPage(1));
    const auto firstReply = client->dataList();

    // Makes the sandbox fail the next content request and no more, so the second request for page
    // 2 below goes through.
    server->withState([](Json& state) { state["content"]["fail_next"] = 1; });
    EXPECT_FALSE(newsPage(2));
    EXPECT_EQ(posted.names, (std::vector<std::string>{"REQUESTFAILURE"}));
    // The reply kept from page 1 survives the failure, and so do the ten items built from it.
    EXPECT_EQ(client->dataList(), firstReply);
    EXPECT_EQ(newsIds().size(), 10u);

    // The same page number is asked for again. Had the failed try left anything in the array, the
    // count would differ from 20 or an id would appear twice.
    EXPECT_TRUE(newsPage(2));
    const auto ids = newsIds();
    ASSERT_EQ(ids.size(), 20u);
    EXPECT_EQ(std::set<std::string>(ids.begin(), ids.end()).size(), 20u); // nothing twice
}

TEST_F(NewsFeedClientTest, AReplyWithoutAListIsKeptButNotAppended)
{
    ASSERT_TRUE(newsPage(1));
    // The envelope holds a text where the list belongs. The path names no page, so this reply
    // serves both page 2 and page 1 below.
    answer(Service::Content, "GET", "index.php?m=article&c=index&a=init",
           sandbox::Reply::jsonAsHTML(sandbox::contentEnvelope("暂无更多资讯")));
    EXPECT_FALSE(newsPage(2));
    ASSERT_TRUE(client->dataList());
    EXPECT_EQ((*client->dataList())["data"], "暂无更多资讯");
    EXPECT_EQ(newsIds().size(), 10u);

    // For page 1 the same reply empties the array: starting over does not depend on a list having
    // arrived. The check for null is needed because newsIds() is empty for a missing array too.
    EXPECT_FALSE(newsPage(1));
    ASSERT_TRUE(client->newsArray());
    EXPECT_TRUE(newsIds().empty());
}

TEST_F(NewsFeedClientTest, SearchWordWithAmpersandArrivesAsOneValue)
{
    // Put into a query unescaped, this would end the search value at "&" and turn the rest into a
    // parameter of its own.
    const std::string words = "墨维 & 岱澜";
    EXPECT_TRUE(searchPage(1, words));
    auto request = server->lastRequest(Service::Content);
    ASSERT_TRUE(request);
    EXPECT_EQ(request->param("search"), words);
    // The full set of parameters is compared, so a stray one split off from the search word would
    // fail here. A search page holds 5 items, where a news page holds 10.
    EXPECT_EQ(sentParams(Service::Content, "index.php"),
              (nlohmann::json{{"m", "article"}, {"c", "index"}, {"a", "search"}, {"search", words}, {"page", "1"},
                              {"limit", "5"}}));
    ASSERT_TRUE(client->searchArray());
    ASSERT_EQ(client->searchArray()->size(), 1u);
    EXPECT_EQ((*client->searchArray())[0]["title"], "《墨维 & 岱澜》跨界联动今日开启，限定皮肤免费领");

    // "=" and "%" stay inside the value too.
    EXPECT_FALSE(searchPage(1, "a=search&m=x%20y"));
    // "%20" has to arrive as those three characters. If "%" were sent unescaped, the service would
    // decode the value to "x y".
    EXPECT_EQ(server->lastRequest(Service::Content)->param("search"), "a=search&m=x%20y");
}

TEST_F(NewsFeedClientTest, SearchPagesAppendAndAnEmptyFirstPageIsAnnounced)
{
    EXPECT_TRUE(searchPage(1, "《"));
    EXPECT_EQ(client->searchArray()->size(), 5u);
    EXPECT_TRUE(searchPage(2, "《"));
    EXPECT_EQ(client->searchArray()->size(), 10u);
    // Pages with results post none of the recorded notifications; those below belong to empty
    // replies.
    EXPECT_TRUE(posted.names.empty());

    // An empty first page posts three notifications in this order and empties the array. The reply
    // itself is still kept, with an empty text as its data.
    EXPECT_FALSE(searchPage(1, "潜水艇"));
    EXPECT_EQ(posted.names, (std::vector<std::string>{"KNotification_showMessage", "hiddenLoadingView", "RELOADDATA"}));
    EXPECT_EQ(client->searchArray()->size(), 0u);
    ASSERT_TRUE(client->searchList());
    EXPECT_EQ((*client->searchList())["data"], "");

    // Cleared so that the next comparison sees what page 2 alone posts: an empty later page gives
    // the reload without the message.
    posted.names.clear();
    EXPECT_FALSE(searchPage(2, "潜水艇"));
    EXPECT_EQ(posted.names, (std::vector<std::string>{"RELOADDATA"}));
    EXPECT_EQ(changes.searchArray, 1);
    // Four searches, four replies kept, though the array was made just once.
    EXPECT_EQ(changes.searchList, 4);
}

TEST_F(NewsFeedClientTest, AReplyAfterTheClientIsGoneIsDropped)
{
    server->route(Service::Content, "GET", "index.php?m=article&c=index&a=init",
                  [](const sandbox::RecordedRequest&, sandbox::Sandbox&) {
                      // The held reply stays in the sandbox until releaseHeldReplies(), which lets
                      // the test choose the moment it arrives.
                      sandbox::Reply reply = sandbox::Reply::jsonAsHTML(sandbox::contentEnvelope(Json::array()));
                      reply.hold = true;
                      return reply;
                  });
    bool called = false;
    client->cmsRequestForNewsFeedDataPage(1, [&called](const Json&) { called = true; });
    // The request must have reached the server before the client is dropped; otherwise the test
    // would not be about a reply that comes too late.
    ASSERT_TRUE(waitFor([&] { return server->requestCount() > 0; }));
    client.reset();
    server->releaseHeldReplies();
    quiet();
    EXPECT_FALSE(called);
    // The change callback counts in the fixture, which outlives the client, so a late change would
    // still show here.
    EXPECT_EQ(changes.dataList, 0);
}

// ---- The home page ----

class HomePageClientTest : public OrdersTest {
protected:
    void signIn()
    {
        // Fills in the shared user and archives it. The id and name come back as request
        // parameters in the software list test; the token is not among them.
        auto user = User::defauleUser();
        user->userId = "20001";
        user->userName = "zt_bamboo";
        user->userToken = "token-for-tests";
        ASSERT_TRUE(user->archive());
    }
};

TEST_F(HomePageClientTest, SoftwareListOnlyForASignedInMember)
{
    Posted posted;
    auto client = ZTHomePageClient::create();
    int changed = 0;
    client->softwareDataChanged = [&changed] { ++changed; };

    client->cmsRequestForSoftwareData();
    quiet();
    // With no member signed in the call ends quietly: no request, no notification and no data,
    // rather than a failure.
    EXPECT_EQ(server->requestCount(), 0u);
    EXPECT_TRUE(posted.names.empty());
    EXPECT_FALSE(client->softwareData());

    signIn();
    client->cmsRequestForSoftwareData();
    ASSERT_TRUE(waitFor([&] { return changed > 0; }));
    EXPECT_EQ(sentParams(Service::Content, "index.php"),
              (nlohmann::json{{"m", "package"}, {"c", "index"}, {"a", "init"}, {"from", "ios"}, {"id", "20001"},
                              {"name", "zt_bamboo"}}));
    ASSERT_TRUE(client->softwareData());
    const Json& games = (*client->softwareData())["data"];
    ASSERT_EQ(games.size(), 4u);
    EXPECT_EQ(games[0]["name"], "青石纪");
    EXPECT_EQ((*client->softwareData())["msg_status"], 1);
    EXPECT_EQ(posted.names, (std::vector<std::string>{"refreshEnd"}));
}

TEST_F(HomePageClientTest, GameInformationMapsIntoTheGameRecord)
{
    struct Row {
        const char* id;
        // The last row is a game the service does not know: the request still succeeds, with an
        // empty array as its data.
        const char* name; // none: the list is empty
    } rows[] = {{"301", "青石纪"}, {"303", "星落长河"}, {"999", nullptr}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.id);
        Got<Json> got;
        ZTHomePageClient::cmsRequestForGameInfo(row.id, [&got](const Json& reply) { got.onSuccess()(reply); },
                                                got.onFailure());
        // The callbacks write to this iteration's got by reference, so the request has to end
        // before the loop goes on.
        wait(got);
        EXPECT_EQ(server->lastRequest(Service::Content)->param("download_id"), row.id);
        const Json& data = got.value["data"];
        ASSERT_TRUE(data.is_array());
        if (!row.name) {
            EXPECT_TRUE(data.empty());
            continue;
        }
        auto game = ZTGameInfo::fromDictionary(data[0]);
        ASSERT_TRUE(game);
        EXPECT_EQ(game->name, row.name);
        EXPECT_EQ(game->download_id, row.id);
        // value_or("") makes a missing colour fail in the same way as an empty one.
        EXPECT_FALSE(game->background_color.value_or("").empty());
        EXPECT_GT(game->detail_imgs.size(), 0u);
    }
}

TEST_F(HomePageClientTest, ContentTilesAskWithTheQueryAlone)
{
    Got<Json> got;
    ZTHomePageClient::cmsRequestForItemsSuccess([&got](const Json& reply) { got.onSuccess()(reply); }, got.onFailure());
    wait(got);
    auto request = server->lastRequest(Service::Content);
    ASSERT_TRUE(request);
    // Comparing the whole query shows that neither a page, a limit nor member data is added.
    EXPECT_EQ(request->query, "m=package&c=index&a=banner");
    EXPECT_EQ(got.value["errno"], 200);
    ASSERT_EQ(got.value["data"].size(), 4u);
    EXPECT_EQ(got.value["data"][0]["title"], "墨维 × 岱澜 联动开启");
    EXPECT_TRUE(got.value["data"][0].contains("thumb"));
}

TEST_F(HomePageClientTest, GameInformationFailureReachesItsCallback)
{
    // Both the envelope's code and the HTTP status are 500. The failure callback has to run once
    // and the success callback not at all.
    answer(Service::Content, "GET", "index.php?m=package&c=index&a=show",
           sandbox::Reply::jsonAsHTML(sandbox::contentEnvelope(nullptr, 500), 500));
    Got<Json> got;
    ZTHomePageClient::cmsRequestForGameInfo("301", [&got](const Json& reply) { got.onSuccess()(reply); },
                                            got.onFailure());
    wait(got);
    EXPECT_EQ(got.successes, 0);
    EXPECT_EQ(got.failures, 1);
}

} // namespace
