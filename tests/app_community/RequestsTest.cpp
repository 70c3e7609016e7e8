// Every operation of the three clients as the sandbox received it.
#include "app/service/client/ZTNoticeClient.h"
#include "tests/app_community/RequestTables.h"

namespace {

using namespace commtest;
using std::nullopt;
using Text = std::optional<std::string>;

using ClientRequests = RequestTableTest;

TEST_F(ClientRequests, NoticeClient)
{
    constexpr auto G = Service::Community;
    auto notices = std::make_shared<ZTNoticeClient>();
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
    EXPECT_EQ(server->lastRequest(G, "message/set_status_to_read")->body, "");
}

} // namespace
