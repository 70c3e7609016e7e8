// The community service's topics, floors, favours, likes, groups, uploads,
// reports and feedback over the sample world of data/community.json. The
// signed-in member's changes (likes, favours, new topics and floors,
// deletions, uploads) stay in the sandbox's state, so the next read shows
// them; changes the service would not allow are refused with a non-zero
// "code" and leave everything as it was.

#include "sandbox/Routes.h"
#include "sandbox/Sandbox.h"
#include "sandbox/routes/CommunityRecords.h"
#include "sandbox/routes/ImageCodec.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace sandbox {

namespace {

using namespace community;

// Both limits are allowed lengths, in the characters codePoints counts. The refusals in
// createTopic spell the same numbers out, so change them together.
constexpr std::size_t kTitleMin = 4;
constexpr std::size_t kTitleMax = 30;

// Counts the bytes that begin a UTF-8 character by leaving out the continuation bytes, whose top
// bits are 10. "话题" is six bytes and counts as 2.
std::size_t codePoints(std::string_view text)
{
    std::size_t n = 0;
    for (unsigned char c : text)
        if ((c & 0xC0) != 0x80)
            ++n;
    return n;
}

// Removes the first match only and returns at once, since erasing makes the iterator unusable.
// toggleLike never adds an id that is already listed, so one removal is enough there.
bool removeText(Json& list, std::string_view value)
{
    for (auto it = list.begin(); it != list.end(); ++it)
        if (it->is_string() && it->get<std::string>() == value) {
            list.erase(it);
            return true;
        }
    return false;
}

bool hasText(const Json& list, std::string_view value)
{
    return std::any_of(list.begin(), list.end(),
                       [&](const Json& v) { return v.is_string() && v.get<std::string>() == value; });
}

// The entries from `skip`, at most `limit` of them.
Json page(const std::vector<Json>& all, long skip, long limit)
{
    Json out = Json::array();
    // A negative `skip` counts as 0, and one past the end gives an empty page. Of 25 entries, skip
    // 20 with limit 10 gives the five from index 20 to 24.
    for (std::size_t i = std::size_t(std::max(0L, skip)); i < all.size() && long(out.size()) < limit; ++i)
        out.push_back(all[i]);
    return out;
}

// Sets no upper bound: a large limit returns everything that is left.
long limitOf(const RecordedRequest& req) { return positiveParam(req, "limit", kDefaultLimit); }

// Image ids the client joined with commas, known ones only.
Json imageIds(Sandbox& sb, const RecordedRequest& req)
{
    Json ids = Json::array();
    // Unknown ids are dropped without a refusal. A topic or reply that has no text and names only
    // unknown pictures therefore counts as empty and is refused by its handler.
    for (const auto& id : idList(req.param("image_ids").value_or("")))
        if (hasImage(sb, id))
            ids.push_back(id);
    return ids;
}

// ---- Topics ----

// Topics newest activity first, after `lastSort` when given.
std::vector<Json> topicsBy(Sandbox& sb, const std::function<bool(const Json&)>& keep,
                           const std::optional<std::string>& lastSort)
{
    // Pointers are sorted rather than whole topics, and the records are written last. They point
    // into the world's array, so nothing may be appended to the topics in between.
    std::vector<const Json*> topics;
    for (const auto& topic : world(sb)["topics"])
        if (!topic.value("deleted", false) && keep(topic) &&
            (!lastSort || lastSort->empty() || topic.value("latest_post_time", "") < *lastSort))
            topics.push_back(&topic);
    // The times compare correctly as text because their format has a fixed width and runs from
    // year to millisecond. Topics with equal times keep their world order. The cut above is
    // strict: with `lastSort` 11:00, the topic of 11:00 is not repeated and the next page starts
    // below it.
    std::stable_sort(topics.begin(), topics.end(), [](const Json* a, const Json* b) {
        return a->value("latest_post_time", "") > b->value("latest_post_time", "");
    });
    std::vector<Json> records;
    for (const Json* topic : topics)
        records.push_back(topicRecord(sb, *topic));
    return records;
}

Reply homeHotTopics(const RecordedRequest& req, Sandbox& sb)
{
    // Records are made for all topics before the page is cut, because the total in the reply is
    // their number.
    const auto records = topicsBy(sb, [](const Json&) { return true; }, std::nullopt);
    Json payload = Json{{"topics", page(records, intParam(req, "skip"), limitOf(req))}};
    if (intParam(req, "is_contain_banner_topics") == 1) {
        Json banners = Json::array();
        // A banner points to a topic by "object_id"; one whose topic is unknown or deleted is left
        // out. The banners do not depend on `skip`, so each page that asks for them gets the same
        // ones.
        for (const auto& banner : sb.data("community").value("banners", Json::array())) {
            const Json* topic = findTopic(sb, banner.value("object_id", ""));
            if (!topic)
                continue;
            Json object = topicRecord(sb, *topic);
            object["poster"] = imageRecord(sb, banner.value("poster_id", ""));
            // Works on a copy of the sample's banner: its "poster_id" goes, since the picture is
            // already nested as "poster" in the topic.
            Json entry = banner;
            entry.erase("poster_id");
            entry["object"] = std::move(object);
            banners.push_back(std::move(entry));
        }
        payload["banner_recommends"] = std::move(banners);
    }
    return ok(std::move(payload), long(records.size()));
}

Reply topicInfo(const RecordedRequest& req, Sandbox& sb)
{
    const Json* topic = findTopic(sb, req.param("id").value_or(""));
    if (!topic)
        return refuse(404, "话题不存在或已被删除");
    return ok(Json{{"topic", topicRecord(sb, *topic)}});
}

// Why the member may not change the topic the request names by `key`: it is
// gone, or someone else's (refused with `notOwner`). `topic` is set either way.
std::optional<Reply> refusedOwnTopic(Sandbox& sb, const RecordedRequest& req, const char* key,
                                     std::string_view notOwner, Json*& topic)
{
    // A topic that is gone is refused before the owner is compared, so a caller that gets no
    // refusal can use `topic` without a null check.
    topic = findTopic(sb, req.param(key).value_or(""));
    if (!topic)
        return refuse(404, "话题不存在或已被删除");
    if (topic->value("creator_id", "") != me(sb))
        return refuse(403, notOwner);
    return std::nullopt;
}

Reply pinTopic(const RecordedRequest& req, Sandbox& sb)
{
    // The wanted state arrives in the parameter "skip": 1 pins the topic, and anything else, or no
    // such parameter, unpins it.
    Json* topic = nullptr;
    if (auto refusal = refusedOwnTopic(sb, req, "topic_id", "只有楼主可以置顶话题", topic))
        return *refusal;
    (*topic)["is_top"] = intParam(req, "skip") == 1;
    return ok();
}

// The topic is only flagged, so the pointer can still be read for its id afterwards. Its floors
// keep their own flags and disappear because findPost and findPostAt look for the topic too.
Reply deleteTopic(const RecordedRequest& req, Sandbox& sb)
{
    Json* topic = nullptr;
    if (auto refusal = refusedOwnTopic(sb, req, "id", "无权删除他人的话题", topic))
        return *refusal;
    (*topic)["deleted"] = true;
    // Every member's favours are cleared of the topic, not just the acting member's, so no list
    // keeps the id of a topic that can no longer be opened.
    forEachMemberState(sb, "favors", [&](Json& favors) { favors.erase(topic->value("id", "")); });
    return ok();
}

// All checks come before the first nextId, so a refused request stores nothing and uses up no id.
Reply createTopic(const RecordedRequest& req, Sandbox& sb)
{
    const auto groupId = req.param("group_id");
    const auto starId = req.param("star_id");
    const auto goodId = req.param("good_id");
    if (!groupId && !starId && !goodId)
        return refuse(400, "group_id, star_id or good_id is required");
    // A group that is named has to exist; the star and goods ids are taken as they come.
    if (groupId && !findGroup(sb, *groupId))
        return refuse(404, "group not found");
    const std::string title = req.param("title").value_or("");
    const std::string content = req.param("content").value_or("");
    // Measured in characters because a Chinese title takes three bytes for each: "话题标题" is 12
    // bytes long but has just the 4 characters needed.
    const std::size_t length = codePoints(title);
    if (length < kTitleMin)
        return refuse(400, "title too short, at least 4 characters");
    if (length > kTitleMax)
        return refuse(400, "title too long, at most 30 characters");
    const Json images = imageIds(sb, req);
    // Pictures alone are enough, provided that at least one of them is known.
    if (content.empty() && images.empty())
        return refuse(400, "content is required");

    // One time for the topic and its first floor, so "create_time" and "latest_post_time" are
    // equal until someone replies. "floor_seq" starts at 1 for the body, which makes the first
    // reply floor 2.
    const std::string time = now();
    Json topic = Json{{"id", nextId(sb, "")},
                      {"group_id", groupId.value_or("")},
                      {"creator_id", me(sb)},
                      {"title", title},
                      {"content", content},
                      {"image_ids", images},
                      {"create_time", time},
                      {"latest_post_time", time},
                      {"status", 0},
                      {"is_top", false},
                      {"view_count", 0},
                      {"like_count", 0},
                      {"floor_seq", 1}};
    if (starId)
        topic["star_id"] = *starId;
    // The key is added only when it was sent, since topicRecord takes its presence as the sign of
    // a report. With no "is_cloud" set here, reportsAbout lists the topic among the ordinary
    // reports.
    if (goodId)
        topic["good_id"] = *goodId;
    if (auto orderId = req.param("order_id"))
        topic["order_id"] = *orderId;
    // The topic's body is its floor 1.
    world(sb)["posts"].push_back(Json{{"id", nextId(sb, "")},
                                      {"topic_id", topic["id"]},
                                      {"floor", 1},
                                      {"publisher_id", me(sb)},
                                      {"content", content},
                                      {"create_time", time},
                                      {"image_ids", topic["image_ids"]},
                                      {"replied_floor", 0},
                                      {"like_count", 0},
                                      {"status", 0}});
    // The topic is moved in last because the floor above still reads its id and pictures. The
    // record is then written from the stored topic with floor 1 already in place, so its
    // "comment_count" is 1.
    Json& topics = world(sb)["topics"];
    topics.push_back(std::move(topic));
    return ok(Json{{"topic", topicRecord(sb, topics.back())}});
}

Reply topicPosts(const RecordedRequest& req, Sandbox& sb)
{
    const std::string topicId = req.param("topic_id").value_or("");
    const Json* topic = findTopic(sb, topicId);
    if (!topic)
        return refuse(404, "话题不存在或已被删除");
    const auto publishedBy = req.param("published_by");
    const std::string sort = req.param("sort").value_or("");
    const auto lastSort = req.param("last_sort");
    const long beginFloor = intParam(req, "begin_floor");
    // Newest first, the begin floor is the highest one asked for.
    const bool newestFirst = sort == "pub_time_desc";

    // The steps are filter, order, time cut and page, in that sequence. The total counts what is
    // left before paging.
    std::vector<const Json*> posts;
    for (const auto& post : world(sb)["posts"]) {
        if (post.value("topic_id", "") != topicId || post.value("deleted", false))
            continue;
        if (publishedBy && post.value("publisher_id", "") != *publishedBy)
            continue;
        const long floor = post.value("floor", 0L);
        // The begin floor is itself included: from floor 5 the list runs 5, 6, 7, or 5, 4, 3 when
        // newest first. Zero or no value sets no bound.
        if (beginFloor > 0 && (newestFirst ? floor > beginFloor : floor < beginFloor))
            continue;
        posts.push_back(&post);
    }
    auto byFloor = [](const Json* a, const Json* b) { return a->value("floor", 0L) < b->value("floor", 0L); };
    auto byLikes = [](const Json* a, const Json* b) {
        return a->value("like_count", 0L) > b->value("like_count", 0L);
    };
    // Sorting by floor first settles ties in the stable sort by likes: floors 1, 2 and 3 with 2, 7
    // and 2 likes come out as 2, 1, 3.
    std::stable_sort(posts.begin(), posts.end(), byFloor);
    if (newestFirst)
        std::reverse(posts.begin(), posts.end());
    else if (sort == "stat.like_count_desc")
        std::stable_sort(posts.begin(), posts.end(), byLikes);
    // `lastSort` is the time of the last floor already shown, and that floor is dropped as well. A
    // list ordered by likes does not follow time, so there the value is ignored.
    if (lastSort && sort != "stat.like_count_desc") {
        std::erase_if(posts, [&](const Json* p) {
            const std::string time = p->value("create_time", "");
            return newestFirst ? time >= *lastSort : time <= *lastSort;
        });
    }
    std::vector<Json> records;
    for (const Json* post : posts)
        records.push_back(postRecord(sb, *post));

    Json payload = Json{{"posts", page(records, intParam(req, "skip"), limitOf(req))}};
    // Chosen from the whole topic, whatever the publisher, begin floor or page asked for. It takes
    // 5 likes to qualify and three are returned: likes of 9, 6, 5, 5 and 2 give a total of 4 and
    // the floors with 9, 6 and the first 5.
    if (intParam(req, "is_contain_hot_posts") == 1) {
        std::vector<const Json*> hot;
        for (const auto& post : world(sb)["posts"])
            if (post.value("topic_id", "") == topicId && !post.value("deleted", false) &&
                post.value("like_count", 0L) >= 5)
                hot.push_back(&post);
        std::stable_sort(hot.begin(), hot.end(), byLikes);
        Json hotRecords = Json::array();
        for (std::size_t i = 0; i < hot.size() && i < 3; ++i)
            hotRecords.push_back(postRecord(sb, *hot[i]));
        payload["hot_posts"] = std::move(hotRecords);
        payload["hot_posts_total"] = long(hot.size());
    }
    // Null for a topic outside any group. This group keeps its creator, which topicRecord removes
    // from the one it nests.
    if (intParam(req, "is_contain_group") == 1)
        payload["group"] = groupRecord(sb, topic->value("group_id", ""));
    return ok(std::move(payload), long(records.size()));
}

Reply favorTopic(const RecordedRequest& req, Sandbox& sb)
{
    // The topic's menu sends "topic_id", the floor bookmark "topic_ids".
    std::vector<std::string> ids = idList(req.param("topic_ids").value_or(""));
    // Both parameters may come in one request; their ids are then handled together.
    if (auto single = req.param("topic_id"))
        ids.push_back(*single);
    if (ids.empty())
        return refuse(400, "缺少话题编号");
    // All ids are checked before any is stored, so one unknown topic refuses the request without
    // half of it done.
    for (const auto& id : ids)
        if (!findTopic(sb, id))
            return refuse(404, "话题不存在或已被删除");
    // The floor applies to each of the topics and is 0 when not sent. Favouring a topic again is
    // no error: it overwrites the floor, which is how a bookmark moves.
    for (const auto& id : ids)
        memberState(sb, "favors")[id] = intParam(req, "floor");
    return ok();
}

Reply unfavorTopic(const RecordedRequest& req, Sandbox& sb)
{
    const auto ids = idList(req.param("topic_ids").value_or(""));
    if (ids.empty())
        return refuse(400, "缺少话题编号");
    Json& favors = memberState(sb, "favors");
    // Checked against the member's favours and not against the topics. As in favorTopic, nothing
    // is erased until all ids have passed.
    for (const auto& id : ids)
        if (!favors.contains(id))
            return refuse(409, "还没有收藏这个话题");
    for (const auto& id : ids)
        favors.erase(id);
    return ok();
}

// Likes and takes back a like of `record`, kept as its id in the member's
// list `likedKey` and counted in its "like_count"; doing it twice is refused.
Reply toggleLike(Sandbox& sb, Json& record, const std::string& id, const char* likedKey, bool like,
                 std::string_view alreadyLiked, std::string_view notLiked)
{
    // memberState may add an entry for the member, but in another part of the world, so `record`
    // still points to its topic or floor.
    Json& liked = memberState(sb, likedKey);
    // Equal values mean there is nothing to do: a like that is already listed, or taking back one
    // that is not. The other two cases go on.
    if (like == hasText(liked, id))
        return refuse(409, like ? alreadyLiked : notLiked);
    if (like)
        liked.push_back(id);
    else
        removeText(liked, id);
    // Held at 0, because the sample may list a like that its count does not include.
    record["like_count"] = std::max(0L, record.value("like_count", 0L) + (like ? 1 : -1));
    return ok();
}

Reply likeTopic(const RecordedRequest& req, Sandbox& sb, bool like)
{
    const std::string id = req.param("topic_id").value_or("");
    Json* topic = findTopic(sb, id);
    if (!topic)
        return refuse(404, "话题不存在或已被删除");
    return toggleLike(sb, *topic, id, "liked_topics", like, "已经赞过了", "还没有赞过这个话题");
}

Reply likePost(const RecordedRequest& req, Sandbox& sb, bool like)
{
    const std::string id = req.param("post_id").value_or("");
    Json* post = findPost(sb, id);
    if (!post)
        return refuse(404, "楼层不存在或已被删除");
    return toggleLike(sb, *post, id, "liked_posts", like, "已经赞过这一楼了", "还没有赞过这一楼");
}

Reply reply(const RecordedRequest& req, Sandbox& sb)
{
    const std::string topicId = req.param("topic_id").value_or("");
    Json* topic = findTopic(sb, topicId);
    if (!topic)
        return refuse(404, "话题不存在或已被删除");
    const std::string content = req.param("content").value_or("");
    Json images = imageIds(sb, req);
    // Tested after unknown pictures were dropped, so the reply needs text or a picture that can be
    // shown.
    if (content.empty() && images.empty())
        return refuse(400, "回复内容不能为空");
    // Zero or no value means that no particular floor is answered. Otherwise the floor must still
    // be there in this same topic.
    const long repliedFloor = intParam(req, "replied_floor");
    if (repliedFloor > 0 && !findPostAt(sb, topicId, repliedFloor))
        return refuse(404, "被回复的楼层不存在");

    // Taken from the topic's counter and not from the floors present, so a number is not given out
    // twice: after floor 4 is deleted, the next reply is still floor 5.
    const long floor = topic->value("floor_seq", 0L) + 1;
    // The topic and the new floor share one time, and the topic's "latest_post_time" moves it to
    // the front in topicsBy.
    const std::string time = now();
    (*topic)["floor_seq"] = floor;
    (*topic)["latest_post_time"] = time;
    Json post = Json{{"id", nextId(sb, "")},
                     {"topic_id", topicId},
                     {"floor", floor},
                     {"publisher_id", me(sb)},
                     {"content", content},
                     {"create_time", time},
                     {"image_ids", std::move(images)},
                     {"replied_floor", repliedFloor},
                     {"like_count", 0},
                     {"status", 0}};
    // Appending may move the stored floors, so the record is written from back() and not from a
    // pointer taken earlier.
    Json& posts = world(sb)["posts"];
    posts.push_back(std::move(post));
    return ok(Json{{"post", postRecord(sb, posts.back())}});
}

Reply deletePost(const RecordedRequest& req, Sandbox& sb)
{
    Json* post = findPost(sb, req.param("id").value_or(""));
    if (!post)
        return refuse(404, "楼层不存在或已被删除");
    // A floor may be deleted by its writer and by the creator of the topic it stands in.
    const Json* topic = findTopic(sb, post->value("topic_id", ""));
    const std::string member = me(sb);
    if (post->value("publisher_id", "") != member && (!topic || topic->value("creator_id", "") != member))
        return refuse(403, "只能删除自己的回复");
    (*post)["deleted"] = true;
    // Takes the id out of every member's likes. The topic's "floor_seq" stays as it is, which
    // keeps the deleted number unused.
    forEachMemberState(sb, "liked_posts", [&](Json& liked) { removeText(liked, post->value("id", "")); });
    return ok();
}

// ---- Groups and a member's topics ----

Reply recommendList(const RecordedRequest& req, Sandbox& sb)
{
    // Other types are not refused; they succeed with an empty list.
    if (req.param("type").value_or("") != "hot_group")
        return ok(Json{{"recommends", Json::array()}});
    std::vector<Json> records;
    for (const auto& entry : sb.data("community").value("recommends", Json::array())) {
        // Unknown groups are dropped before the page is cut, so `skip` and the total count only
        // the groups that can be shown.
        Json group = groupRecord(sb, entry.value("object_id", ""));
        if (group.is_null())
            continue;
        Json record = Json{{"id", entry.value("id", "")},
                           {"type", "hot_group"},
                           {"object_type", "group"},
                           {"object_id", entry.value("object_id", "")},
                           {"position", entry.value("position", 0)},
                           {"create_time", entry.value("create_time", "")},
                           {"object", std::move(group)}};
        records.push_back(std::move(record));
    }
    return ok(Json{{"recommends", page(records, intParam(req, "skip"), limitOf(req))}}, long(records.size()));
}

Reply groupInfo(const RecordedRequest& req, Sandbox& sb)
{
    Json group = groupRecord(sb, req.param("id").value_or(""));
    if (group.is_null())
        return refuse(404, "小组不存在");
    return ok(Json{{"group", std::move(group)}});
}

Reply groupTopics(const RecordedRequest& req, Sandbox& sb)
{
    const std::string groupId = req.param("group_id").value_or("");
    if (!findGroup(sb, groupId))
        return refuse(404, "小组不存在");
    const auto lastSort = req.param("last_sort");
    // "image": only topics with pictures; anything else: all.
    const bool withImages = req.param("select_type").value_or("") == "image";
    auto inGroup = [&](const Json& t) {
        return t.value("group_id", "") == groupId && (!withImages || !t.value("image_ids", Json::array()).empty());
    };
    // Pinned topics are kept out on every page, so none appears both in "top_topics" and in the
    // list. The total leaves them out too: ten ordinary and two pinned topics give 10.
    auto ordinary = topicsBy(sb, [&](const Json& t) { return inGroup(t) && !t.value("is_top", false); }, lastSort);
    Json payload = Json::object();
    const long skip = intParam(req, "skip");
    // Pinned topics head the first page only.
    if ((!lastSort || lastSort->empty()) && skip == 0) {
        auto pinned = topicsBy(sb, [&](const Json& t) { return inGroup(t) && t.value("is_top", false); }, {});
        if (!pinned.empty())
            payload["top_topics"] = Json(pinned);
    }
    payload["topics"] = page(ordinary, skip, limitOf(req));
    return ok(std::move(payload), long(ordinary.size()));
}

Reply userTopics(const RecordedRequest& req, Sandbox& sb)
{
    const std::string userId = req.param("user_id").value_or("");
    if (userId.empty())
        return refuse(400, "缺少用户编号");
    // Pages follow "last_sort" only, so each starts at index 0 of what is left, and the total
    // shrinks along the way: of 25 topics with different times, the first page of 10 reports 25
    // and the next one 15.
    auto topics = topicsBy(sb, [&](const Json& t) { return t.value("creator_id", "") == userId; },
                           req.param("last_sort"));
    return ok(Json{{"topics", page(topics, 0, limitOf(req))}}, long(topics.size()));
}

// ---- Pictures ----

Reply upload(const RecordedRequest& req, Sandbox& sb)
{
    std::vector<const Part*> files;
    // A part with a file name is a picture; the others are plain form fields.
    for (const auto& part : req.parts)
        if (!part.fileName.empty())
            files.push_back(&part);
    if (files.empty())
        return refuse(400, "没有收到图片");
    // All files are checked before the first is stored, so one bad file refuses the whole upload.
    // It also means that the sizes read below are present.
    for (const Part* part : files)
        if (image::formatOf(part->content) == image::Format::Unknown || !image::pixelSize(part->content))
            return refuse(415, "图片格式不支持");

    Json records = Json::array();
    // Held through the loop, which is possible because nextId, me and imageRecord add no key to
    // the world: "seq" already exists and is only rewritten.
    Json& uploads = world(sb)["uploads"];
    const std::string time = now();
    for (const Part* part : files) {
        const auto format = image::formatOf(part->content);
        const auto size = *image::pixelSize(part->content);
        const std::string id = nextId(sb, "up");
        const std::string path = "uploads/" + id + "." + std::string(image::extension(format));
        auto serve = [&sb](const std::string& route, std::string bytes, std::string mime) {
            // Shared, so that copies of the handler use one buffer instead of copying the
            // picture's bytes.
            auto body = std::make_shared<const std::string>(std::move(bytes));
            sb.route(Service::Community, "GET", route, [body, mime](const RecordedRequest&, Sandbox&) {
                return Reply::text(*body, mime);
            });
        };
        Json thumbs = Json::array();
        // The smaller copies are made for PNG only; other formats keep an empty list of thumbs.
        if (format == image::Format::PNG) {
            // Half and quarter width copies.
            for (int divisor : {2, 4}) {
                // A picture 300 wide gives 150 and 75. At width 1 the division gives 0, which is
                // raised to 1.
                const int width = std::max(1, size.width / divisor);
                auto scaled = image::scaledPNG(part->content, width);
                if (!scaled)
                    continue;
                // Measured on the scaled picture, since only the width was asked for. Both the
                // path and "pixel_size" are written from it.
                const auto scaledSize = *image::pixelSize(*scaled);
                const std::string thumbPath =
                    "uploads/" + id + "_" + std::to_string(scaledSize.width) + "x" + std::to_string(scaledSize.height) + ".png";
                thumbs.push_back(Json{{"pixel_size", std::to_string(scaledSize.width) + "x" + std::to_string(scaledSize.height)},
                                      {"size", long(scaled->size())},
                                      {"path", thumbPath}});
                // Comes last because it moves the bytes out, and the entry above needs their size
                // first.
                serve(thumbPath, std::move(*scaled), "image/png");
            }
        }
        // imageRecord reads this entry with [], so the keys it uses must all stay. The paths are
        // stored relative and become full addresses only in the record. "pixel_size" is a pair of
        // numbers here but a text such as "150x100" in the thumbs.
        uploads[id] = Json{{"id", id},
                           {"path", path},
                           {"mime", std::string(image::mimeType(format))},
                           {"size", long(part->content.size())},
                           {"pixel_size", Json::array({size.width, size.height})},
                           {"thumbs", thumbs},
                           {"filename", part->fileName},
                           {"field", part->name},
                           {"place", req.param("place").value_or("")},
                           {"bucket", req.param("bucket").value_or("")},
                           {"is_watermark", intParam(req, "is_watermark")},
                           {"uploader_id", me(sb)},
                           {"create_time", time}};
        serve(path, part->content, std::string(image::mimeType(format)));
        records.push_back(imageRecord(sb, id));
    }
    return ok(Json{{"files", std::move(records)}}, long(files.size()));
}

// ---- Reports and feedback ----

Reply report(const RecordedRequest& req, Sandbox& sb)
{
    const std::string type = req.param("object_type").value_or("");
    const std::string object = req.param("object_id").value_or("");
    if (type.empty() || object.empty())
        return refuse(400, "举报对象不能为空");
    // Only topics and floors are looked up; an object of another type is taken as named.
    if (type == "topic" && !findTopic(sb, object))
        return refuse(404, "话题不存在或已被删除");
    if (type == "post" && !findPost(sb, object))
        return refuse(404, "楼层不存在或已被删除");
    Json& reports = world(sb)["reports"];
    for (const auto& earlier : reports)
        if (earlier.value("object_type", "") == type && earlier.value("object_id", "") == object)
            return refuse(409, "你已经举报过了，我们会尽快处理");
    reports.push_back(Json{{"object_type", type},
                           {"object_id", object},
                           {"reason", req.param("reason").value_or("")},
                           {"description", req.param("description").value_or("")},
                           {"reporter_id", me(sb)},
                           {"create_time", now()}});
    return ok();
}

Reply feedback(const RecordedRequest& req, Sandbox& sb)
{
    const std::string content = req.param("content").value_or("");
    if (content.empty())
        return refuse(400, "反馈内容不能为空");
    world(sb)["feedback"].push_back(Json{{"content", content}, {"user_id", me(sb)}, {"create_time", now()}});
    return ok();
}

} // namespace

// Handlers are wrapped by actingForSession on their way in, which is what makes me() and
// memberState() answer for the member of the request. A new route should go through `get` or
// `post` for the same reason.
void installCommunityRoutes(Sandbox& sandbox)
{
    auto get = [&](const char* path, Handler handler) {
        sandbox.route(Service::Community, "GET", path, actingForSession(std::move(handler)));
    };
    auto post = [&](const char* path, Handler handler) {
        sandbox.route(Service::Community, "POST", path, actingForSession(std::move(handler)));
    };

    get("apppage/tribe_hot", homeHotTopics);
    get("topic/info", topicInfo);
    get("topic/gcedit", pinTopic);
    post("topic/delete", deleteTopic);
    // One path under two methods: POST creates a topic, while GET lists the topics of a member.
    post("topic/create", createTopic);
    get("topic/create", userTopics);
    get("apppage/topic_posts", topicPosts);
    post("topic/favor", favorTopic);
    post("topic/unfavor", unfavorTopic);
    // Each pair of routes shares one handler, and the lambda fixes whether the like is given or
    // taken back.
    post("topic/like", [](const RecordedRequest& r, Sandbox& sb) { return likeTopic(r, sb, true); });
    post("topic/unlike", [](const RecordedRequest& r, Sandbox& sb) { return likeTopic(r, sb, false); });
    post("post/like_post", [](const RecordedRequest& r, Sandbox& sb) { return likePost(r, sb, true); });
    post("post/unlike_post", [](const RecordedRequest& r, Sandbox& sb) { return likePost(r, sb, false); });
    post("post/reply", reply);
    post("post/delete", deletePost);
    get("recommend/list", recommendList);
    get("group/info", groupInfo);
    get("group/topics", groupTopics);
    post("storage/upload", upload);
    get("report/report", report);
    post("feedback/submit", feedback);
    // File routes are registered without the wrapper, since their replies do not depend on a
    // member.
    community::serveSampleImages(sandbox);
    community::serveSamplePages(sandbox);
    community::serveSampleMedia(sandbox);
}

} // namespace sandbox
