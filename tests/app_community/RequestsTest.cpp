// Every operation of the three clients as the sandbox received it.
#include "app/service/client/ZTCommunityClient.h"
#include "app/service/client/ZTNoticeClient.h"
#include "app/service/client/ZTSystemClient.h"
#include "tests/app_community/RequestTables.h"

namespace {

using namespace commtest;
using C = ZTCommunityClient;
using std::nullopt;
using Text = std::optional<std::string>;

using ClientRequests = RequestTableTest;

// Each entry pairs one client call with the one request it must cause. Whole parameter maps are
// compared, so an extra parameter fails a case just as a missing one does, while the order of
// sending is free. That is what tells the two favour overloads apart: without a floor the client
// sends topic_id and floor 1, with an explicit 0 it sends topic_ids and floor 0.
TEST_F(ClientRequests, CommunityClientTopicsAndFloors)
{
    constexpr auto G = Service::Community;
    // The last two fields are positional and default to no running text and an empty heads-up, so
    // an entry that ends at its parameters also checks that the call stays silent. Deleting a
    // floor has to spell out false to reach the toast behind it: nothing shows while it runs, but
    // "删帖成功" follows.
    const std::vector<RequestCase> cases = {
        {"feed with banners, no paging",
         [](auto& cb) { C::requestForGetHomeHotTopicsWithIsHasBanner(true, 0, 0, cb.success(), cb.failure()); },
         G, "GET", "apppage/tribe_hot", {{"is_contain_banner_topics", "1"}}},
        {"feed page without banners",
         [](auto& cb) { C::requestForGetHomeHotTopicsWithIsHasBanner(false, 10, 5, cb.success(), cb.failure()); },
         G, "GET", "apppage/tribe_hot", {{"is_contain_banner_topics", "0"}, {"skip", "10"}, {"limit", "5"}}},
        {"topic", [](auto& cb) { C::requestForGetTopicInfo(Text("5001"), cb.success(), cb.failure()); },
         G, "GET", "topic/info", {{"id", "5001"}}},
        {"pin: the flag goes under skip",
         [](auto& cb) { C::requestForTopTopicInGroup("5002", true, cb.success(), cb.failure()); },
         G, "GET", "topic/gcedit", {{"skip", "1"}, {"topic_id", "5002"}}},
        {"unpin", [](auto& cb) { C::requestForTopTopicInGroup("5002", false, cb.success(), cb.failure()); },
         G, "GET", "topic/gcedit", {{"skip", "0"}, {"topic_id", "5002"}}},
        {"favour from the menu",
         [](auto& cb) { C::requestForFavorWithTopicIds("5001", cb.success(), cb.failure()); },
         G, "POST", "topic/favor", {{"topic_id", "5001"}, {"floor", "1"}}, true, "收藏成功"},
        {"favour at floor 0",
         [](auto& cb) { C::requestForFavorWithTopicIds("5002", 0, cb.success(), cb.failure()); },
         G, "POST", "topic/favor", {{"topic_ids", "5002"}, {"floor", "0"}}, true, "收藏成功"},
        {"unfavour", [](auto& cb) { C::requestForUnFavorWithTopicIds("5001", cb.success(), cb.failure()); },
         G, "POST", "topic/unfavor", {{"topic_ids", "5001"}}, true, "取消收藏成功"},
        {"like a topic", [](auto& cb) { C::requestForLikeWithTopicIds("5001", cb.success(), cb.failure()); },
         G, "POST", "topic/like", {{"topic_id", "5001"}}},
        {"unlike a topic", [](auto& cb) { C::requestForUnLikeWithTopicIds("5001", cb.success(), cb.failure()); },
         G, "POST", "topic/unlike", {{"topic_id", "5001"}}},
        {"like a floor", [](auto& cb) { C::requestForFavorWithPostIds("7002", cb.success(), cb.failure()); },
         G, "POST", "post/like_post", {{"post_id", "7002"}}},
        {"unlike a floor", [](auto& cb) { C::requestForUnFavorWithPostIds("7002", cb.success(), cb.failure()); },
         G, "POST", "post/unlike_post", {{"post_id", "7002"}}},
        {"floor without pictures or answered floor",
         [](auto& cb) {
             // The nullopt pictures and the answered floor 0 must both vanish from the form: no
             // image_ids and no replied_floor. The next case shows the limit of that rule, since
             // an empty content is still sent as an empty text.
             C::requestForReplyWithTopicId("5001", "我也去过狮峰山，茶园很美。", nullopt, 0, cb.success(), cb.failure());
         },
         G, "POST", "post/reply", {{"content", "我也去过狮峰山，茶园很美。"}, {"topic_id", "5001"}}, true, "发帖成功"},
        {"floor of pictures only, answering floor 3",
         [](auto& cb) { C::requestForReplyWithTopicId("5001", "", Text("img_t01,"), 3, cb.success(), cb.failure()); },
         G, "POST", "post/reply",
         {{"replied_floor", "3"}, {"content", ""}, {"image_ids", "img_t01,"}, {"topic_id", "5001"}}, true, "发帖成功"},
        {"delete a floor", [](auto& cb) { C::requestForDeleteReplyWithPostID("7001", cb.success(), cb.failure()); },
         G, "POST", "post/delete", {{"id", "7001"}}, false, "删帖成功"},
        {"delete a topic", [](auto& cb) { C::requestForDeleteTopic("5008", cb.success(), cb.failure()); },
         G, "POST", "topic/delete", {{"id", "5008"}}},
        {"topic in a group",
         [](auto& cb) {
             // Title and content are plain texts and are sent; the other owners and the pictures
             // are optional, and each nullopt leaves its key out, so 304 arrives as group_id and
             // no star_id, good_id, order_id or image_ids goes with it.
             C::requestForCreateTopic(Text("304"), nullopt, nullopt, nullopt, "西湖群山夜爬注意事项",
                                      "头灯、护膝和保暖外套一定要带。", nullopt, cb.success(), cb.failure());
         },
         G, "POST", "topic/create",
         {{"group_id", "304"}, {"title", "西湖群山夜爬注意事项"}, {"content", "头灯、护膝和保暖外套一定要带。"}}, true,
         "发帖成功"},
        {"experience report with every owner and pictures",
         [](auto& cb) {
             // The four owners are optional texts in a row, which the compiler would accept in any
             // order. Their different values pin each one to its key: 301 to group_id, s7 to
             // star_id, g2101 to good_id and o3301 to order_id. The comma after the last picture
             // id is kept as given.
             C::requestForCreateTopic(Text("301"), Text("s7"), Text("g2101"), Text("o3301"), "明前龙井礼盒开箱体验",
                                      "包装很用心，茶叶条索整齐。", Text("img_t01,img_t02,"), cb.success(),
                                      cb.failure());
         },
         G, "POST", "topic/create",
         {{"group_id", "301"},
          {"star_id", "s7"},
          {"good_id", "g2101"},
          {"order_id", "o3301"},
          {"title", "明前龙井礼盒开箱体验"},
          {"content", "包装很用心，茶叶条索整齐。"},
          {"image_ids", "img_t01,img_t02,"}},
         true, "发帖成功"},
        {"floors: flags off, no texts: only the non-zero integers",
         [](auto& cb) {
             // False flags are dropped here, unlike in the feed, where false is sent as
             // is_contain_banner_topics 0. Of the three integers 0, 0 and 20 only the limit is
             // left, so the server gets a single parameter.
             C::requestForGetPostsWithIsContainGroup(false, false, nullopt, nullopt, nullopt, nullopt, 0, 0, 20,
                                                     cb.success(), cb.failure());
         },
         G, "GET", "apppage/topic_posts", {{"limit", "20"}}},
        {"floors with everything",
         [](auto& cb) {
             // The integers 2, 1 and 5 differ so that begin_floor, skip and limit can't be swapped
             // unnoticed. The time goes out as last_sort exactly as given, down to the
             // milliseconds.
             C::requestForGetPostsWithIsContainGroup(true, true, Text("5001"), Text("20002"), Text("pub_time_desc"),
                                                     Text("2016-04-05 09:00:00.000"), 2, 1, 5, cb.success(),
                                                     cb.failure());
         },
         G, "GET", "apppage/topic_posts",
         {{"is_contain_group", "1"},
          {"is_contain_hot_posts", "1"},
          {"topic_id", "5001"},
          {"published_by", "20002"},
          {"sort", "pub_time_desc"},
          {"last_sort", "2016-04-05 09:00:00.000"},
          {"begin_floor", "2"},
          {"skip", "1"},
          {"limit", "5"}}},
    };
    // A case that sends no request, or more than one, ends the whole table, because the ASSERT
    // returns from the loop. Other mismatches are recorded under the case's name and the next case
    // still runs.
    runRequestTable(cases);
}

// Some expected parameters have no argument in the call: the type hot_group of the recommendations
// and the sort latest_post_time_desc of a member's topics are added by the client itself.
TEST_F(ClientRequests, CommunityClientGroupsMessagesPictures)
{
    constexpr auto G = Service::Community;
    // Zero isn't treated alike by these calls. The recommendations drop a skip and limit of 0,
    // while a member's topics send limit 0, so a shared rule for leaving out zeros would break one
    // of them.
    const std::vector<RequestCase> cases = {
        {"recommended groups, no paging",
         [](auto& cb) { C::requestRecommendColumnsWithSkip(0, 0, cb.success(), cb.failure()); },
         G, "GET", "recommend/list", {{"type", "hot_group"}}},
        {"recommended groups, a page",
         [](auto& cb) { C::requestRecommendColumnsWithSkip(2, 3, cb.success(), cb.failure()); },
         G, "GET", "recommend/list", {{"skip", "2"}, {"limit", "3"}, {"type", "hot_group"}}},
        {"group", [](auto& cb) { C::requestForGetGroupInfo("301", cb.success(), cb.failure()); },
         G, "GET", "group/info", {{"id", "301"}}},
        {"group page refresh: empty select type, no sort",
         [](auto& cb) {
             // An empty select type differs from an absent one: Text("") is sent as an empty
             // select_type, whereas the two nullopt texts, the skip 0 and the false home flag
             // leave no key behind.
             C::requestForGetGroupTopics("303", 10, Text(""), nullopt, nullopt, 0, false, cb.success(),
                                         cb.failure());
         },
         G, "GET", "group/topics", {{"group_id", "303"}, {"select_type", ""}, {"limit", "10"}}},
        {"group topics with everything",
         [](auto& cb) {
             // The time comes before the sort in the argument list, and both are optional texts.
             // Which integer is the limit is settled by the refresh case above, where 10 and 0
             // give limit 10 and no skip.
             C::requestForGetGroupTopics("303", 5, Text("image"), Text("2016-04-16 00:00:00.000"),
                                         Text("latest_post_time_desc"), 5, true, cb.success(), cb.failure());
         },
         G, "GET", "group/topics",
         {{"group_id", "303"},
          {"last_sort", "2016-04-16 00:00:00.000"},
          {"sort", "latest_post_time_desc"},
          {"select_type", "image"},
          {"limit", "5"},
          {"skip", "5"},
          {"is_home", "1"}}},
        {"a member's first page: limit even when 0",
         [](auto& cb) { C::requestForGetUserCreateTopics("20001", nullopt, 0, cb.success(), cb.failure()); },
         G, "GET", "topic/create", {{"user_id", "20001"}, {"limit", "0"}, {"sort", "latest_post_time_desc"}}},
        {"a member's next page",
         [](auto& cb) {
             // Later pages are asked for by last_sort, not by a skip count; the first page passes
             // nullopt there and sends no last_sort at all.
             C::requestForGetUserCreateTopics("20002", Text("2016-04-16 00:00:00.000"), 10, cb.success(),
                                              cb.failure());
         },
         G, "GET", "topic/create",
         {{"user_id", "20002"}, {"last_sort", "2016-04-16 00:00:00.000"}, {"limit", "10"},
          {"sort", "latest_post_time_desc"}}},
        {"delete a message", [](auto& cb) { C::requsetForDeleteMessageByID("m3025", cb.success(), cb.failure()); },
         G, "POST", "message/delete", {{"ids", "m3025"}}},
    };
    runRequestTable(cases);
}

TEST_F(ClientRequests, SystemClient)
{
    constexpr auto G = Service::Community;
    // Reports show the running text and a toast, feedback shows neither. Reports also go out as
    // GET, so the table's checks of form bodies apply to the feedback case alone.
    const std::vector<RequestCase> cases = {
        {"report with reason and description",
         [](auto& cb) {
             // The reason is the third argument and the description the fourth, the reverse of how
             // the expected map lists them. The two texts differ, so a swap would show.
             ZTSystemClient::requestForReportType(Text("topic"), Text("5001"), Text("广告"), Text("刷屏推广茶叶店"),
                                                  cb.success(), cb.failure());
         },
         G, "GET", "report/report",
         {{"object_type", "topic"}, {"object_id", "5001"}, {"description", "刷屏推广茶叶店"}, {"reason", "广告"}},
         true, "举报成功"},
        {"report of a floor, nothing else given",
         [](auto& cb) {
             // With neither reason nor description both keys are left out, yet the running text
             // and the toast are the same as for a full report.
             ZTSystemClient::requestForReportType(Text("post"), Text("7002"), nullopt, nullopt, cb.success(),
                                                  cb.failure());
         },
         G, "GET", "report/report", {{"object_type", "post"}, {"object_id", "7002"}}, true, "举报成功"},
        {"feedback",
         [](auto& cb) { ZTSystemClient::requestForFeedback("希望增加夜间模式", cb.success(), cb.failure()); },
         G, "POST", "feedback/submit", {{"content", "希望增加夜间模式"}}},
    };
    runRequestTable(cases);
}

// Message lists drop a type, subtype, status or limit of 0, so requestMessage can't ask for status
// 0. The unread list needs exactly that on the wire, and its own call sends it.
TEST_F(ClientRequests, NoticeClient)
{
    constexpr auto G = Service::Community;
    // The notice page is called on an instance, the other operations on the class. The lambda
    // captures this handle by copy, so the case holds the client itself for as long as the table
    // exists.
    auto notices = ZTNoticeClient::create();
    const std::vector<RequestCase> cases = {
        {"notice page",
         [notices](auto& cb) { notices->cmsRequestNoticeMessagePage(1, cb.success(), cb.failure()); },
         Service::Content, "GET", "index.php",
         {{"m", "notice"}, {"c", "index"}, {"a", "init"}, {"page", "1"}, {"limit", "10"}}},
        {"messages: nothing but is_official",
         [](auto& cb) { ZTNoticeClient::requestMessage(false, 0, 0, 0, nullopt, 0, cb.success(), cb.failure()); },
         G, "GET", "message/list", {{"is_official", "0"}}},
        {"messages with everything",
         [](auto& cb) {
             // All four numbers differ, which ties 5 to type, 80 to subtype, 1 to status and 10 to
             // limit.
             ZTNoticeClient::requestMessage(true, 5, 80, 1, Text("2016-04-16 00:00:00.000"), 10, cb.success(),
                                            cb.failure());
         },
         G, "GET", "message/list",
         {{"is_official", "1"},
          {"type", "5"},
          {"subtype", "80"},
          {"status", "1"},
          {"last_sort", "2016-04-16 00:00:00.000"},
          {"limit", "10"}}},
        {"unread: status 0 sent", [](auto& cb) { ZTNoticeClient::requestUnreadMessageSuccess(cb.success(), cb.failure()); },
         G, "GET", "message/list", {{"is_official", "0"}, {"status", "0"}}},
        {"mark one read",
         [](auto& cb) { ZTNoticeClient::requestSetMessageStatus(Text("m3001"), cb.success(), cb.failure()); },
         G, "POST", "message/set_status", {{"ids", "m3001"}, {"status", "1"}}},
        {"mark read without ids: the reply, refused or not, is the caller's",
         [](auto& cb) { ZTNoticeClient::requestSetMessageStatus(nullopt, cb.success(), cb.failure()); },
         G, "POST", "message/set_status", {{"status", "1"}}},
        {"everything read: no parameters",
         [](auto& cb) { ZTNoticeClient::requestForSetMessageStatus(cb.success(), cb.failure()); },
         G, "POST", "message/set_status_to_read", {}},
        {"delete all", [](auto& cb) { ZTNoticeClient::requestDeleteAllMessage(cb.success(), cb.failure()); },
         G, "POST", "message/clear", {{"display_type", "message"}}},
    };
    runRequestTable(cases);
    // The empty parameter map alone could also come from a body that held no readable fields, so
    // the raw body is checked too. The request is looked up by path because the message/clear case
    // ran after it.
    EXPECT_EQ(server->lastRequest(G, "message/set_status_to_read")->body, "");
}

} // namespace
