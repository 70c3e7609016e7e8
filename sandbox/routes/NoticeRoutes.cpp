// The partner's notices (content service, paged) and the signed-in member's
// messages (community service): listing by kind, sub-kind, status and sort
// value, marking read, deleting one and clearing all. Messages live in the
// community's state (made from data/notices.json on first use); their
// context names topics and floors of the community's sample world
// and is written out as records, so a deleted topic or floor is missing from
// the context as it would be on the service.

#include "sandbox/Routes.h"
#include "sandbox/Sandbox.h"
#include "sandbox/routes/CommunityRecords.h"
#include "sandbox/routes/Params.h"

#include <algorithm>
#include <vector>

namespace sandbox {

namespace {

using namespace community;

// Answers two groups of requests: pages of notices read from the sample data, and a member's
// messages kept in the community state and changed in place. A message handler takes the array
// from messages(), keeps to entries that pass belongsTo(), and edits them or rebuilds the array
// without the removed ones. Listing goes on through messageRecord(), which adds the sender and, by
// contextRecord(), the topic, post and users that the stored ids lead to. The message handlers
// compare receivers with me(sb) and are registered through actingForSession(), so a new one needs
// the same wrapping.
Json& messages(Sandbox& sb) { return world(sb)["messages"]; }

// The context as the service writes it.
Json contextRecord(Sandbox& sb, const Json& context)
{
    Json out = Json::object();
    const std::string topicId = context.value("topic_id", "");
    if (!topicId.empty())
        if (const Json* topic = findTopic(sb, topicId)) {
            out["topic"] = topicRecord(sb, *topic);
            // A moved topic is in the group the message names.
            if (const std::string groupId = context.value("group_id", ""); !groupId.empty()) {
                Json group = groupRecord(sb, groupId);
                // Erasing a key from a value that is not an object would throw, hence the test.
                // Both "group_id" and "group" are then replaced, so the two agree even when the
                // topic now sits in another group.
                if (group.is_object())
                    group.erase("creator");
                out["topic"]["group_id"] = groupId;
                out["topic"]["group"] = std::move(group);
            }
        }
    if (context.contains("floor"))
        if (const Json* post = findPostAt(sb, topicId, context.value("floor", 0L)))
            out["post"] = postRecord(sb, *post);
    // Copied as stored and left out when absent, so a reader can tell a missing amount from an
    // amount of 0.
    for (const char* key : {"grade", "good", "amount", "good_id"})
        if (context.contains(key))
            out[key] = context[key];
    if (context.contains("user_ids")) {
        // Ids without a member record are dropped, so the list can be shorter than "user_ids";
        // with no id found it is an empty array, not a missing key.
        Json users = Json::array();
        for (const auto& id : context["user_ids"])
            if (auto member = memberRecord(sb, id.get<std::string>()); !member.is_null())
                users.push_back(std::move(member));
        out["users"] = std::move(users);
    }
    return out;
}

Json messageRecord(Sandbox& sb, const Json& message)
{
    Json out = Json::object();
    // The message is const here, so reading a key does not create it: a stored message must hold
    // all seven of these keys.
    for (const char* key : {"id", "receiver_id", "sender_id", "type", "subtype", "status", "create_time"})
        out[key] = message[key];
    out["sender"] = memberRecord(sb, message.value("sender_id", ""));
    out["context"] = contextRecord(sb, message.value("context", Json::object()));
    return out;
}

bool belongsTo(const Json& message, Sandbox& sb) { return message.value("receiver_id", "") == me(sb); }

// Filters first, then sorts, then cuts out the page, so that the total counts the whole filtered
// list and not the page.
Reply messageList(const RecordedRequest& req, Sandbox& sb)
{
    const long official = intParam(req, "is_official");
    const auto type = req.param("type");
    const auto subtype = req.param("subtype");
    const auto status = req.param("status");
    const auto lastSort = req.param("last_sort");
    const long limit = positiveParam(req, "limit", kDefaultLimit);

    // Pointers into the stored array, which spare copying the messages; nothing may add or remove
    // messages until the loop at the end is done.
    std::vector<const Json*> found;
    for (const auto& message : messages(sb)) {
        if (!belongsTo(message, sb) || message.value("is_official", 0L) != official)
            continue;
        // A filter that was not sent lets every value pass, which is why presence is tested apart
        // from the number: "status" sent as 0 asks for unread messages, while no "status" gives
        // both kinds.
        if (type && message.value("type", 0L) != intParam(req, "type"))
            continue;
        if (subtype && message.value("subtype", 0L) != intParam(req, "subtype"))
            continue;
        if (status && message.value("status", 0L) != intParam(req, "status"))
            continue;
        found.push_back(&message);
    }
    // Newest first; "last_sort" continues after the last message held.
    std::stable_sort(found.begin(), found.end(), [](const Json* a, const Json* b) {
        // The times are compared as text, which gives the order in time as long as they are
        // written in one fixed-width form, year first.
        return a->value("create_time", "") > b->value("create_time", "");
    });
    const long total = long(found.size());
    Json list = Json::array();
    for (const Json* message : found) {
        if (long(list.size()) >= limit)
            break;
        // Skipped messages do not count towards the limit, so a continued page is filled up with
        // strictly older ones.
        if (lastSort && !lastSort->empty() && message->value("create_time", "") >= *lastSort)
            continue;
        list.push_back(messageRecord(sb, *message));
    }
    return ok(Json{{"messages", std::move(list)}}, total);
}

// Marks the named messages that belong to the member. Ids that match nothing are passed over as
// long as at least one matches; the total counts matches, including those that already had the
// status.
Reply setStatus(const RecordedRequest& req, Sandbox& sb)
{
    const auto ids = idList(req.param("ids").value_or(""));
    if (ids.empty())
        return refuse(400, "ids不能为空");
    // Whatever is not 0 becomes 1, so the stored status stays one of two values: 5 is kept as 1,
    // and a missing parameter means read.
    const long status = intParam(req, "status", 1) == 0 ? 0 : 1;
    long changed = 0;
    for (auto& message : messages(sb))
        if (belongsTo(message, sb) && std::find(ids.begin(), ids.end(), message.value("id", "")) != ids.end()) {
            message["status"] = status;
            ++changed;
        }
    if (changed == 0)
        return refuse(404, "消息不存在");
    return ok(Json::object(), changed);
}

// Covers the service's notices as well as members' messages. Having nothing unread is a success
// with a total of 0, unlike setStatus().
Reply setAllRead(const RecordedRequest&, Sandbox& sb)
{
    long changed = 0;
    for (auto& message : messages(sb))
        if (belongsTo(message, sb) && message.value("status", 0L) == 0) {
            message["status"] = 1;
            ++changed;
        }
    return ok(Json::object(), changed);
}

// Clears the member's own messages; the service's notices stay.
Reply clear(const RecordedRequest& req, Sandbox& sb)
{
    if (req.param("display_type").value_or("") != "message")
        return refuse(400, "display_type不正确");
    Json& all = messages(sb);
    Json kept = Json::array();
    long removed = 0;
    for (auto& message : all) {
        // The tests run before the message is moved from; afterwards its fields could no longer be
        // read. Messages of other receivers end up in the kept list too.
        if (belongsTo(message, sb) && message.value("is_official", 0L) == 0)
            ++removed;
        else
            kept.push_back(std::move(message));
    }
    all = std::move(kept);
    return ok(Json::object(), removed);
}

Reply deleteMessage(const RecordedRequest& req, Sandbox& sb)
{
    const auto ids = idList(req.param("ids").value_or(""));
    if (ids.empty())
        return refuse(400, "ids不能为空");
    Json& all = messages(sb);
    // All ids are checked before anything is removed, so one unknown id refuses the whole request
    // and leaves the array as it was. An id named twice passes, since nothing has been removed
    // yet.
    for (const auto& id : ids) {
        const bool known = std::any_of(all.begin(), all.end(), [&](const Json& m) {
            return belongsTo(m, sb) && m.value("id", "") == id;
        });
        if (!known)
            return refuse(404, "消息不存在或已被删除");
    }
    Json kept = Json::array();
    for (auto& message : all)
        if (!(belongsTo(message, sb) && std::find(ids.begin(), ids.end(), message.value("id", "")) != ids.end()))
            kept.push_back(std::move(message));
    all = std::move(kept);
    return ok();
}

// ---- The content service's notices ----

const Json& notices(Sandbox& sb)
{
    // The function returns a reference, so the fallback has to outlive the call; a static does.
    static const Json empty = Json::array();
    const Json& data = sb.data("notices");
    return data.is_object() && data.contains("notices") ? data["notices"] : empty;
}

Reply noticePage(const RecordedRequest& req, Sandbox& sb)
{
    const long page = positiveParam(req, "page", 1);
    const long limit = positiveParam(req, "limit", kDefaultLimit);
    const Json& all = notices(sb);
    Json list = Json::array();
    // Pages count from 1: page 2 with a limit of 10 covers the indexes 10 to 19. A page past the
    // end gives an empty list, not an error.
    for (long i = (page - 1) * limit; i < long(all.size()) && i < page * limit; ++i)
        list.push_back(all[std::size_t(i)]);
    return Reply::jsonAsHTML(contentEnvelope(std::move(list)));
}

// The page a notice's "url" points at, with links to the notices after and
// before it at its top, each a 40-point bar.
Reply noticeShow(const RecordedRequest& req, Sandbox& sb)
{
    const std::string id = req.param("id").value_or("");
    const Json& all = notices(sb);
    for (std::size_t i = 0; i < all.size(); ++i) {
        const Json& notice = all[i];
        if (notice.value("id", "") != id)
            continue;
        // Titles and ids are escaped because they go into markup; the label is a literal from the
        // two calls below and goes in as it is.
        const auto link = [](const Json& other, std::string_view label) {
            return "<a class=\"nav\" href=\"index.php?m=notice&amp;c=index&amp;a=show&amp;id=" +
                   escapeHTML(other.value("id", "")) + "\">" + std::string(label) +
                   escapeHTML(other.value("title", "")) + "</a>";
        };
        std::string links;
        // The neighbours follow the order of the data: index i + 1 is the next notice and i - 1
        // the previous one. The first and last notice get one link each, a lone notice none.
        if (i + 1 < all.size())
            links += link(all[i + 1], "下一条：");
        if (i > 0)
            links += link(all[i - 1], "上一条：");
        const std::string title = escapeHTML(notice.value("title", ""));
        return Reply::html("<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>" + title +
                           "</title><style>body { margin: 0; padding: 12px; color: #333333; font-size: 14px; }"
                           " a.nav { display: block; height: 40px; line-height: 40px; margin: 0 0 8px 0;"
                           " padding: 0 10px; background: #f5f5f5; color: #1a8cd8; font-size: 14px;"
                           " overflow: hidden; }</style></head><body>" +
                           links + "<h1>" + title + "</h1><p>" + escapeHTML(notice.value("time", "")) +
                           "</p><p>详情请以岱澜资讯官方公告为准。</p></body></html>");
    }
    return Reply::html("<!DOCTYPE html><html><body><p>公告不存在</p></body></html>", 404);
}

} // namespace

// The two notice pages do not depend on who asks, so they are registered without the session
// wrapper that the message routes have.
void installNoticeRoutes(Sandbox& sandbox)
{
    sandbox.route(Service::Content, "GET", "index.php?m=notice&c=index&a=init", noticePage);
    sandbox.route(Service::Content, "GET", "index.php?m=notice&c=index&a=show", noticeShow);
    // The messages are the signed-in member's: another member reads, marks and clears none of them.
    sandbox.route(Service::Community, "GET", "message/list", actingForSession(messageList));
    sandbox.route(Service::Community, "POST", "message/set_status", actingForSession(setStatus));
    sandbox.route(Service::Community, "POST", "message/set_status_to_read", actingForSession(setAllRead));
    sandbox.route(Service::Community, "POST", "message/clear", actingForSession(clear));
    sandbox.route(Service::Community, "POST", "message/delete", actingForSession(deleteMessage));
}

} // namespace sandbox
