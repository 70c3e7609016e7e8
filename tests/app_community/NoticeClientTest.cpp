// Notices paged from the content service, and the member's messages.
#include "app/service/client/ZTCommunityClient.h"
#include "app/service/client/ZTCommunityReply.h"
#include "app/service/client/ZTNoticeClient.h"
#include "app/service/entity/ZTMyMessageEntity.h"
#include "platform/foundation/Log.h"
#include "tests/app_community/RequestTables.h"

#include <atomic>
#include <set>

namespace {

using namespace commtest;
using std::nullopt;
using Property = ZTNoticeClient::Property;

// Checks a notice client that keeps state between pages, and the calls that list, mark and delete
// the member's messages. For notices, fetch() asks for a page and the tests then compare the list,
// the page number, the last reply and the recorded property changes; replaced routes make a page
// fail, arrive late or come without a list. For messages, each call reports to an outcome of its
// own and its effect is read back from the sandbox, whose sample data fixes the expected counts.
constexpr const char* kNoticeRoute = "index.php?m=notice&c=index&a=init";

class NoticeClientTest : public CommunityTest {
protected:
    // The base runs first because it prepares the sandbox that the client talks to. The handler
    // then records property changes in the order they are announced, which several tests compare
    // exactly.
    void SetUp() override
    {
        CommunityTest::SetUp();
        notices = ZTNoticeClient::create();
        notices->setChangeHandler([this](Property p) { changes.push_back(p); });
    }

    // Asks for a page and waits for its outcome: true when success ran.
    bool fetch(long page)
    {
        // Written by the callbacks through references, which is why the function waits for the
        // server to see the request and then settles before returning. A false result covers a
        // failure callback and also the case where neither ran.
        bool succeeded = false, failed = false;
        const std::size_t before = server->requestCount();
        notices->cmsRequestNoticeMessagePage(
            page, [&](net::JsonValue) { succeeded = true; }, [&](const fnd::Error&) { failed = true; });
        waitFor([&] { return server->requestCount() > before; });
        settle();
        // One request may end in success or in failure, but not both.
        EXPECT_FALSE(succeeded && failed);
        return succeeded;
    }
    // A notice without a title gives "". Two of those would merge in a set, so the tests that
    // count distinct titles also notice missing ones.
    std::vector<std::string> titles() const
    {
        std::vector<std::string> out;
        for (const auto& notice : notices->noticeArray())
            out.push_back(notice.value("title", ""));
        return out;
    }

    // Without lastSort the list starts at its beginning; with the sort value of the last message
    // seen it goes on after it. The result is null when the read failed.
    std::shared_ptr<ZTMyMessageEntity> messages(bool official, int status, std::optional<std::string> lastSort,
                                                int limit = 10)
    {
        auto o = std::make_shared<Outcome<ZTMyMessageEntity>>();
        ZTNoticeClient::requestMessage(official, 0, 0, status, lastSort, limit, recordInto(o), failInto(o));
        waitFor([o] { return o->done(); });
        return o->record;
    }
    // Counts the messages in the reply, not its total. A failed read also gives 0.
    std::size_t unread()
    {
        auto o = std::make_shared<Outcome<ZTMyMessageEntity>>();
        ZTNoticeClient::requestUnreadMessageSuccess(recordInto(o), failInto(o));
        waitFor([o] { return o->done(); });
        return o->record ? o->record->messages.size() : 0;
    }

    std::shared_ptr<ZTNoticeClient> notices;
    std::vector<Property> changes;
};

TEST_F(NoticeClientTest, PagesAppendAndAFailedPageCanBeAskedForAgain)
{
    // False means that no list has arrived yet, which is different from a list that arrived empty;
    // the test of a reply without a list ends in that second state.
    EXPECT_FALSE(notices->hasNoticeArray());
    EXPECT_EQ(notices->page(), 0);

    ASSERT_TRUE(fetch(1));
    // page() is the last page taken in, so page() + 1 is the next one to ask for. Two pages of ten
    // make the 20 notices below.
    ASSERT_TRUE(fetch(notices->page() + 1));
    EXPECT_EQ(notices->noticeArray().size(), 20u);
    EXPECT_EQ(notices->page(), 2);
    EXPECT_EQ(titles().front(), "岱澜账号中心系统升级公告");

    // Page 3 fails once in transport.
    auto failuresLeft = std::make_shared<std::atomic<int>>(1);
    // The sample's notices are copied into the handler, which cuts its pages from this copy. There
    // are 23, so page 3 is the last with content.
    const sandbox::Json all = server->data("notices")["notices"];
    server->route(Service::Content, "GET", kNoticeRoute, [failuresLeft, all](const sandbox::RecordedRequest& req, sandbox::Sandbox&) {
        // fetch_sub() returns the value before the subtraction: the first request sees 1 and gets
        // the 503, the second sees 0 and is answered normally.
        if (failuresLeft->fetch_sub(1) > 0)
            return sandbox::Reply::text("busy", "text/plain", 503);
        const long page = std::stol(req.param("page").value_or("1"));
        sandbox::Json list = sandbox::Json::array();
        // Page 3 runs from index 20 and stops at 22 because the list ends there, giving 3 notices.
        // Page 4 would start at 30, so its list is empty.
        for (long i = (page - 1) * 10; i < long(all.size()) && i < page * 10; ++i)
            list.push_back(all[std::size_t(i)]);
        return sandbox::Reply::jsonAsHTML(sandbox::contentEnvelope(list));
    });
    // Emptied here so that what is recorded afterwards belongs to the failed request and its
    // repeat alone.
    changes.clear();
    const auto kept = notices->messageList();
    EXPECT_FALSE(fetch(notices->page() + 1));
    // The page number must not move on a failure. Otherwise page() + 1 would ask for page 4 next
    // and the notices of page 3 would be lost.
    EXPECT_EQ(notices->page(), 2);
    EXPECT_EQ(notices->noticeArray().size(), 20u);
    EXPECT_EQ(notices->messageList(), kept);
    EXPECT_TRUE(changes.empty());

    // Asked for again, the same page arrives once.
    ASSERT_TRUE(fetch(notices->page() + 1));
    EXPECT_EQ(server->lastRequest(Service::Content)->param("page"), "3");
    EXPECT_EQ(notices->page(), 3);
    EXPECT_EQ(notices->noticeArray().size(), 23u);
    std::set<std::string> distinct;
    for (const auto& title : titles())
        distinct.insert(title);
    // 20 kept and 3 new, all different: the failed attempt neither dropped notices nor added them
    // twice.
    EXPECT_EQ(distinct.size(), 23u);
    // The failed request announced nothing, so these two come from the repeat. The reply is
    // announced before the list built from it.
    EXPECT_EQ((std::vector<Property>{Property::MessageList, Property::NoticeArray}), changes);

    // Past the end: an empty list keeps what is there and still succeeds.
    ASSERT_TRUE(fetch(4));
    EXPECT_EQ(notices->noticeArray().size(), 23u);

    // Page 1 starts afresh.
    ASSERT_TRUE(fetch(1));
    // Page 1 replaces the list where later pages add to it: 23 notices become 10, not 33.
    EXPECT_EQ(notices->noticeArray().size(), 10u);
    EXPECT_EQ(notices->page(), 1);
}

// A late reply must not be added to a list that has since started afresh. Page 3 is held at the
// server, page 1 is asked for and answered, and then page 3 is let go.
TEST_F(NoticeClientTest, APageAskedBeforeAPageOneIsDropped)
{
    ASSERT_TRUE(fetch(1));
    ASSERT_TRUE(fetch(2));
    // The sample notices ten a page; the first request for page 3 waits.
    auto holdPage3 = std::make_shared<std::atomic<bool>>(true);
    const sandbox::Json all = server->data("notices")["notices"];
    server->route(Service::Content, "GET", kNoticeRoute,
                  [holdPage3, all](const sandbox::RecordedRequest& req, sandbox::Sandbox&) {
                      const long page = std::stol(req.param("page").value_or("1"));
                      sandbox::Json list = sandbox::Json::array();
                      for (long i = (page - 1) * 10; i < long(all.size()) && i < page * 10; ++i)
                          list.push_back(all[std::size_t(i)]);
                      auto reply = sandbox::Reply::jsonAsHTML(sandbox::contentEnvelope(list));
                      // exchange() returns the old value, so only the first request for page 3 is
                      // held. Because of the short-circuit, requests for other pages do not use
                      // the flag up.
                      reply.hold = page == 3 && holdPage3->exchange(false);
                      return reply;
                  });
    bool lateCalled = false;
    const std::size_t before = server->requestCount();
    notices->cmsRequestNoticeMessagePage(3, [&](net::JsonValue) { lateCalled = true; });
    // Page 3 has to be at the server before page 1 is asked for, or the two requests would not
    // overlap in the order this test is about.
    ASSERT_TRUE(waitFor([&] { return server->requestCount() == before + 1; }));
    // A pull-down answered before the pull-up.
    bool firstCalled = false;
    notices->cmsRequestNoticeMessagePage(1, [&](net::JsonValue) { firstCalled = true; });
    ASSERT_TRUE(waitFor([&] { return firstCalled; }));
    const auto firstReply = notices->messageList();
    changes.clear();
    // The list now holds page 1 alone. Adding page 3 to it would put notices 21 to 23 after the
    // tenth and leave out page 2, so the late reply changes nothing and its callback stays silent.
    server->releaseHeldReplies();
    settle();
    EXPECT_FALSE(lateCalled);
    EXPECT_TRUE(changes.empty());
    EXPECT_EQ(notices->messageList(), firstReply);
    EXPECT_EQ(notices->noticeArray().size(), 10u);
    EXPECT_EQ(notices->page(), 1);

    // The next page goes on from page 1: every notice once.
    ASSERT_TRUE(fetch(notices->page() + 1));
    EXPECT_EQ(server->lastRequest(Service::Content)->param("page"), "2");
    const auto shown = titles();
    // 10 from page 1 and 10 from page 2, none repeated.
    EXPECT_EQ(std::set<std::string>(shown.begin(), shown.end()).size(), 20u);
}

TEST_F(NoticeClientTest, AReplyWithoutAListIsKeptButEmptiesPageOne)
{
    ASSERT_TRUE(fetch(1));
    ASSERT_TRUE(fetch(2));
    // The reply parses but has no list, so the fetch does not succeed; it is still stored as the
    // last reply, where its errno can be read.
    server->route(Service::Content, "GET", kNoticeRoute, [](const sandbox::RecordedRequest&, sandbox::Sandbox&) {
        return sandbox::Reply::jsonAsHTML({{"errno", 500}, {"errmsg", "系统维护中"}});
    });
    changes.clear();
    EXPECT_FALSE(fetch(2)); // not page 1: the list stays
    EXPECT_EQ(notices->noticeArray().size(), 20u);
    EXPECT_EQ((*notices->messageList())["errno"], 500);
    EXPECT_EQ(notices->page(), 2);

    changes.clear();
    EXPECT_FALSE(fetch(1));
    // The list is present but empty, and page() is back at 0, so the next page() + 1 asks for page
    // 1 again.
    EXPECT_TRUE(notices->hasNoticeArray());
    EXPECT_TRUE(notices->noticeArray().empty());
    EXPECT_EQ(notices->page(), 0);
    EXPECT_EQ((std::vector<Property>{Property::MessageList, Property::NoticeArray}), changes);
}

TEST_F(NoticeClientTest, AReplyAfterTheClientIsGoneIsDropped)
{
    bool called = false;
    notices->cmsRequestNoticeMessagePage(1, [&](net::JsonValue) { called = true; });
    // Lets go of the client while its request is still open. The callback and the change handler
    // write to objects that outlive it, so a reply that got through would be seen in the checks
    // below.
    notices.reset();
    settle();
    EXPECT_FALSE(called);
    EXPECT_TRUE(changes.empty());
}

TEST_F(NoticeClientTest, MessagesPageBySortValueWithEverySubtype)
{
    std::set<int> subtypes;
    std::set<std::string> ids;
    std::optional<std::string> lastSort;
    std::vector<std::size_t> pageSizes;
    // 38 messages at ten a page take four rounds, and the fifth gets an empty page and stops. The
    // bound also ends the loop if the sort value should fail to move on.
    for (int round = 0; round < 5; ++round) {
        auto page = messages(false, 0, lastSort);
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(page->total, 38);
        if (page->messages.empty())
            break;
        pageSizes.push_back(page->messages.size());
        for (const auto& m : page->messages) {
            // insert() reports false for an id seen before, so a message on the border of two
            // pages that came twice would fail here.
            EXPECT_TRUE(ids.insert(m->id.value_or("")).second) << "repeated " << m->id.value_or("");
            subtypes.insert(m->subtype);
            ASSERT_NE(m->sender, nullptr);
            ASSERT_NE(m->context, nullptr);
            // Each subtype fills different parts of the context. Subtypes 30 and 80 have no case
            // here, so for them just the sender and the context itself are checked.
            switch (m->subtype) {
            case 10:
            case 11:
                ASSERT_NE(m->context->topic, nullptr);
                EXPECT_TRUE(m->context->topic->title.has_value());
                // One reply's floor was deleted.
                EXPECT_EQ(m->context->post == nullptr, m->id == "m3027");
                break;
            case 42:
                ASSERT_NE(m->context->topic, nullptr);
                ASSERT_NE(m->context->topic->group, nullptr);
                EXPECT_EQ(m->context->topic->group->title, "摄影部落");
                break;
            case 40:
                EXPECT_FALSE(m->context->users.empty());
                break;
            case 60:
                ASSERT_NE(m->context->grade, nullptr);
                EXPECT_GT(m->context->grade->level, 0);
                break;
            case 81:
                ASSERT_NE(m->context->post, nullptr);
                ASSERT_NE(m->context->post->rewards, nullptr);
                EXPECT_FALSE(m->context->post->rewards->rewards.empty());
                break;
            case 82:
            case 83:
                ASSERT_NE(m->context->good, nullptr);
                EXPECT_GE(m->context->amount, 1);
                break;
            case 84:
                EXPECT_NE(m->context->amount, 0);
                break;
            }
        }
        // The next page continues from the last message of this one, so the order within a page
        // matters.
        lastSort = page->messages.back()->create_time;
    }
    EXPECT_EQ((std::vector<std::size_t>{10, 10, 10, 8}), pageSizes);
    // Makes sure that the cases above were really reached: a subtype missing from the sample would
    // otherwise pass unnoticed.
    for (int subtype : {10, 11, 30, 40, 42, 60, 80, 81, 82, 83, 84})
        EXPECT_TRUE(subtypes.count(subtype)) << subtype;

    auto official = messages(true, 0, nullopt);
    ASSERT_NE(official, nullptr);
    EXPECT_EQ(official->messages.size(), 4u);
}

// The steps build on each other: 6 unread become 5 after one is marked and 0 after all are, then
// 38 messages become 37 after one deletion and 0 after the last call.
TEST_F(NoticeClientTest, UnreadCountMarkReadAndDeleteAll)
{
    EXPECT_EQ(unread(), 6u);

    // These operations hand over plain JSON and not a record, so the success lambda counts the
    // call itself.
    auto marked = std::make_shared<Outcome<void>>();
    ZTNoticeClient::requestSetMessageStatus(std::string("m3001"), [marked](net::JsonValue) { ++marked->successes; },
                                            failInto(marked));
    waitFor([marked] { return marked->done(); });
    EXPECT_EQ(unread(), 5u);

    auto allRead = std::make_shared<Outcome<void>>();
    ZTNoticeClient::requestForSetMessageStatus([allRead](net::JsonValue) { ++allRead->successes; },
                                               failInto(allRead));
    waitFor([allRead] { return allRead->done(); });
    EXPECT_EQ(unread(), 0u);

    // One message deleted, then all of the member's own; the service's notices stay.
    Callbacks one;
    ZTCommunityClient::requsetForDeleteMessageByID("m3010", one.success(), one.failure());
    settle();
    EXPECT_EQ(one.calls->successes, 1);
    EXPECT_EQ(messages(false, 0, nullopt, 40)->total, 37);

    auto cleared = std::make_shared<Outcome<void>>();
    ZTNoticeClient::requestDeleteAllMessage([cleared](net::JsonValue) { ++cleared->successes; }, failInto(cleared));
    waitFor([cleared] { return cleared->done(); });
    EXPECT_EQ(cleared->successes, 1);
    auto own = messages(false, 0, nullopt);
    EXPECT_TRUE(own->messages.empty());
    EXPECT_EQ(own->total, 0);
    // The service's notices are read with the official flag and are still the 4 of the sample.
    EXPECT_EQ(messages(true, 0, nullopt)->messages.size(), 4u);
}

TEST_F(NoticeClientTest, ARefusedDeleteAllDeletesNothing)
{
    server->route(Service::Community, "POST", "message/clear", [](const sandbox::RecordedRequest&, sandbox::Sandbox&) {
        return sandbox::Reply::json(sandbox::communityEnvelope(500, "系统繁忙，请稍后再试", 0));
    });
    auto cleared = std::make_shared<Outcome<void>>();
    ZTNoticeClient::requestDeleteAllMessage([cleared](net::JsonValue) { ++cleared->successes; }, failInto(cleared));
    waitFor([cleared] { return cleared->done(); });
    EXPECT_EQ(cleared->successes, 0);
    ASSERT_EQ(cleared->failures, 1);
    // The refusal arrives as an error with the service's own message, so the screen can tell it
    // from a transport failure.
    EXPECT_EQ(cleared->error->domain, ZTCommunityReply::kRefusedDomain);
    EXPECT_EQ(cleared->error->message, "系统繁忙，请稍后再试");
    // The screen shows its own failure text; the client adds none.
    EXPECT_FALSE(hasHUD());
    EXPECT_EQ(messages(false, 0, nullopt)->total, 38);
}

// Messages and notices are personal: nothing of them at info level.
std::vector<std::string>& logged()
{
    // Kept in a static so that the log sink, which captures nothing, can reach it. The lines
    // outlast a test, hence the clear() before use.
    static std::vector<std::string> lines;
    return lines;
}

TEST_F(NoticeClientTest, MessagesAreNotLoggedAtInfoLevel)
{
    logged().clear();
    fnd::setLogThreshold(fnd::LogLevel::Info);
    fnd::setLogSink([](fnd::LogLevel, std::string_view line) { logged().emplace_back(line); });
    ASSERT_TRUE(fetch(1));
    ASSERT_NE(messages(false, 0, nullopt), nullptr);
    // Taken out before the lines are walked, so that nothing is appended to the vector during the
    // loop.
    fnd::setLogSink(nullptr);
    for (const auto& line : logged()) {
        EXPECT_EQ(line.find("messageList"), std::string::npos) << line;
        EXPECT_EQ(line.find("兰亭小筑"), std::string::npos) << line;
    }
}

} // namespace
