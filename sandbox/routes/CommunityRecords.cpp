/*
 * Turns the sample data into one changeable world and writes the community service's JSON records
 * from it. The world is made on first use and kept in the sandbox's state; the lookups return
 * pointers into it, and the record builders nest one another, a topic's record taking in its
 * group, creator and images. Whose likes and favours count is held in the world's "acting" entry,
 * which actingForSession sets around a handler and me() reads. Topics and floors leave by a
 * "deleted" flag, which the lookups and counters pass over. The last functions register routes for
 * the sample's files.
 */
#include "sandbox/routes/CommunityRecords.h"
#include "sandbox/routes/AccountArea.h"
#include "sandbox/routes/StoreState.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace sandbox::community {

namespace {

// Gives a reference into the sample data, which changes to the world do not touch. A missing key,
// or data that is not an object, gives one shared empty array, so callers can loop over the result
// without a check.
const Json& sample(Sandbox& sb, const char* key)
{
    // Static because a reference is returned: a local array would be gone before the caller could
    // read it.
    static const Json empty = Json::array();
    const Json& data = sb.data("community");
    // The key is tested first because [] on a const Json may only be used with a key that exists.
    if (!data.is_object() || !data.contains(key))
        return empty;
    return data[key];
}

// The first match wins. The pointer reaches into `list`, so it holds only while that list is
// neither changed nor dropped.
const Json* findIn(const Json& list, std::string_view id)
{
    if (!list.is_array())
        return nullptr;
    for (const auto& entry : list)
        if (entry.is_object() && entry.value("id", "") == id)
            return &entry;
    return nullptr;
}

// The suffix decides; the bytes are not looked at. JPEG is the fallback for every other name, so a
// new kind of sample file needs its own test here.
std::string mimeOfFile(std::string_view file)
{
    if (file.ends_with(".png"))
        return "image/png";
    if (file.ends_with(".gif"))
        return "image/gif";
    if (file.ends_with(".html"))
        return "text/html; charset=utf-8";
    if (file.ends_with(".mp4"))
        return "video/mp4";
    return "image/jpeg";
}

// Joined as they are, with no slash put between, so callers give the path without a leading one.
std::string url(Sandbox& sb, std::string_view path) { return sb.baseURL(Service::Community) + std::string(path); }

long fileSize(Sandbox& sb, const std::string& file)
{
    // The error_code form reports a missing file instead of throwing, so the record of an image
    // without its file is still written, with size 0.
    std::error_code ec;
    auto size = std::filesystem::file_size(sb.dataDir() / "images" / file, ec);
    return ec ? 0 : long(size);
}

// For lists of plain id texts such as "liked_posts"; findIn is the one for lists of objects. A
// value that is no array contains nothing.
bool contains(const Json& list, std::string_view id)
{
    if (!list.is_array())
        return false;
    for (const auto& entry : list)
        if (entry.is_string() && entry.get<std::string>() == id)
            return true;
    return false;
}

} // namespace

// The sample's times (topics, floors, messages) moved together so that the
// newest reply is a few minutes old and the others read hours, days and
// months back, as they would on a live forum whatever the day the sandbox
// starts.
static void rebaseSampleTimes(Json& w)
{
    constexpr std::int64_t kNewestAge = (12 * 60 + 30) * 1000; // twelve and a half minutes
    std::int64_t newest = 0;
    // Only the topics' "latest_post_time" sets the reference point; floors and messages just
    // follow its shift. A time that cannot be read counts as 0.
    for (const auto& topic : w["topics"])
        newest = std::max(newest, store::timeMillis(topic.value("latest_post_time", "")).value_or(0));
    // Without a single readable time there is nothing to measure the shift from, and the sample
    // keeps its times as written.
    if (newest == 0)
        return;
    // With the newest reply at 10:00:00 and the clock at 12:00:00 on the same day, the shift is
    // 1:47:30: the reply moves to 11:47:30 and a topic of 09:00:00 to 10:47:30. One shift for all
    // keeps the gaps and the order between records.
    const std::int64_t shift = store::nowMillis() - kNewestAge - newest;
    auto move = [shift](Json& record, const char* key) {
        // A time that does not parse stays as it was.
        if (auto t = store::timeMillis(record.value(key, "")))
            record[key] = store::timeText(*t + shift);
    };
    for (auto& topic : w["topics"]) {
        move(topic, "create_time");
        move(topic, "latest_post_time");
    }
    for (auto& post : w["posts"])
        move(post, "create_time");
    for (auto& message : w["messages"])
        move(message, "create_time");
}

// The first call copies the sample; later ones return the stored world. A new top-level entry
// belongs in this function rather than in a route, or references into the world would stop being
// valid when it is added.
Json& world(Sandbox& sb)
{
    Json& state = sb.state();
    if (state.contains("community"))
        return state["community"];
    const Json& data = sb.data("community");
    // Returns a copy, so later edits change the world and leave the sample data as loaded.
    auto pick = [&](const char* key, Json fallback) {
        return data.is_object() && data.contains(key) ? data[key] : fallback;
    };
    Json w = Json::object();
    w["me"] = pick("me", "20001");
    w["topics"] = pick("topics", Json::array());
    w["posts"] = pick("posts", Json::array());
    for (auto& topic : w["topics"]) {
        // The highest floor, not the number of floors: floors 1, 2 and 5 give 5, and the next
        // reply becomes floor 6. Counting would give 3 and hand out floor 4, below one already
        // there.
        long last = 0;
        for (const auto& post : w["posts"])
            if (post.value("topic_id", "") == topic.value("id", ""))
                last = std::max(last, post.value("floor", 0L));
        topic["floor_seq"] = last;
    }
    // The member's messages live here too: the state is an ordered map, and
    // a key added later would move what callers hold references to.
    const Json& notices = sb.data("notices");
    w["messages"] = notices.is_object() ? notices.value("messages", Json::array()) : Json::array();
    // Needs the topics, posts and messages in `w` already, since all three are shifted together.
    rebaseSampleTimes(w);
    // Likes and favours per member; the sample's are the sample member's.
    const std::string sampleMember = w.value("me", "20001");
    // These three are objects keyed by member id, for example {"20001": ["7", "12"]}; memberState
    // adds further members as they turn up. "joined_groups" below is one plain list.
    w["liked_topics"] = Json{{sampleMember, pick("me_liked_topics", Json::array())}};
    w["favors"] = Json{{sampleMember, pick("me_favors", Json::object())}};
    w["liked_posts"] = Json{{sampleMember, pick("me_liked_posts", Json::array())}};
    w["joined_groups"] = pick("me_joined_groups", Json::array());
    // Empty means that no request is being answered for a particular member, and me() then falls
    // back to "me".
    w["acting"] = "";
    w["uploads"] = Json::object();
    w["reports"] = Json::array();
    w["feedback"] = Json::array();
    // nextId adds one before use, so the first id made is 9001.
    w["seq"] = 9000;
    // Member records read the account area: made first, so that making it
    // later does not move the world under references callers hold.
    accounts::area(sb);
    state["community"] = std::move(w);
    return state["community"];
}

std::string me(Sandbox& sb)
{
    const Json& w = world(sb);
    const std::string acting = w.value("acting", "");
    return acting.empty() ? w.value("me", "20001") : acting;
}

Handler actingForSession(Handler handler)
{
    // The world is fetched again after the handler rather than held across it. Clearing "acting"
    // keeps this request's member from counting in code that runs outside a wrapped handler.
    return [handler = std::move(handler)](const RecordedRequest& req, Sandbox& sb) {
        // Handlers run one at a time, so the acting member is the request's until it is answered.
        world(sb)["acting"] = accounts::sessionMember(sb, req);
        Reply reply = handler(req, sb);
        world(sb)["acting"] = "";
        return reply;
    };
}

Json& memberState(Sandbox& sb, const char* key)
{
    // `key` must be one of the entries that world() keys by member.
    Json& all = world(sb)[key];
    const std::string member = me(sb);
    // Adding a member can move the other members' entries, so a reference returned from here holds
    // until another member is added under the same key. The string_view compares the key's
    // characters instead of two pointers.
    if (!all.contains(member))
        all[member] = std::string_view(key) == "favors" ? Json::object() : Json::array();
    return all[member];
}

// `fn` may change a member's state in place but must not add members, which would disturb the
// loop. Members without an entry are not visited.
void forEachMemberState(Sandbox& sb, const char* key, const std::function<void(Json&)>& fn)
{
    for (auto& [member, state] : world(sb)[key].items())
        fn(state);
}

// The store writes its times the same way.
std::string now() { return store::timeText(store::nowMillis()); }

std::string nextId(Sandbox& sb, std::string_view prefix)
{
    // One counter serves topics, floors and uploads, so the numbers do not repeat across kinds: a
    // first new topic gets "9001", its floor 1 "9002" and a picture sent next "up9003".
    Json& w = world(sb);
    const long n = w.value("seq", 9000L) + 1;
    w["seq"] = n;
    return std::string(prefix) + std::to_string(n);
}

// Code 0 marks success. For paged lists `total` is the number of entries over all pages, not the
// length of the page in the payload.
Reply ok(Json payload, long total) { return Reply::json(communityEnvelope(0, "", total, std::move(payload))); }

Reply refuse(int code, std::string_view message) { return Reply::json(communityEnvelope(code, message, 0)); }

long intParam(const RecordedRequest& req, std::string_view key, long fallback)
{
    // The whole text has to be a number: "12" gives 12, while "12a" gives the fallback because
    // `end` stops at the "a". A number too large for a long is clamped by strtol and does not give
    // the fallback.
    auto text = req.param(key);
    if (!text || text->empty())
        return fallback;
    char* end = nullptr;
    const long value = std::strtol(text->c_str(), &end, 10);
    return end && *end == '\0' ? value : fallback;
}

long positiveParam(const RecordedRequest& req, std::string_view key, long fallback)
{
    // Zero and negative numbers are replaced too: with a fallback of 10, both "0" and "-3" give
    // 10.
    const long value = intParam(req, key, fallback);
    return value > 0 ? value : fallback;
}

std::vector<std::string> idList(std::string_view text)
{
    // " a, ,b," gives a and b: the blank piece trims to nothing and is dropped, and after the last
    // comma the text is empty, which ends the loop. Order and repeated ids are kept.
    std::vector<std::string> ids;
    while (!text.empty()) {
        const auto comma = text.find(',');
        // Without a comma, substr takes the rest of the text. The break below must stay ahead of
        // remove_prefix: npos + 1 wraps to 0, nothing would be removed and the loop would not end.
        auto id = text.substr(0, comma);
        while (!id.empty() && id.front() == ' ')
            id.remove_prefix(1);
        while (!id.empty() && id.back() == ' ')
            id.remove_suffix(1);
        if (!id.empty())
            ids.emplace_back(id);
        if (comma == std::string_view::npos)
            break;
        text.remove_prefix(comma + 1);
    }
    return ids;
}

Json* findTopic(Sandbox& sb, std::string_view id)
{
    // A deleted topic is still in the array but reads as absent. The pointer holds until a topic
    // is appended.
    for (auto& topic : world(sb)["topics"])
        if (topic.value("id", "") == id && !topic.value("deleted", false))
            return &topic;
    return nullptr;
}

Json* findPost(Sandbox& sb, std::string_view id)
{
    // Deleting a topic does not flag its floors, so the topic is looked up as well: a floor is
    // gone once its topic is.
    for (auto& post : world(sb)["posts"])
        if (post.value("id", "") == id && !post.value("deleted", false))
            return findTopic(sb, post.value("topic_id", "")) ? &post : nullptr;
    return nullptr;
}

Json* findPostAt(Sandbox& sb, std::string_view topicId, long floor)
{
    // The rule of findPost, tested once ahead of the scan because all candidates share this topic.
    if (!findTopic(sb, topicId))
        return nullptr;
    for (auto& post : world(sb)["posts"])
        if (post.value("topic_id", "") == topicId && post.value("floor", 0L) == floor &&
            !post.value("deleted", false))
            return &post;
    return nullptr;
}

const Json* findGroup(Sandbox& sb, std::string_view id) { return findIn(sample(sb, "groups"), id); }

std::vector<const Json*> reportsAbout(Sandbox& sb, std::string_view goodsId, bool cloud)
{
    std::vector<const Json*> reports;
    // A topic without "good_id" reads as an empty text, so without the test for an empty `goodsId`
    // such an id would match ordinary topics. A missing "is_cloud" counts as false.
    for (const auto& topic : world(sb)["topics"])
        if (!goodsId.empty() && topic.value("good_id", "") == goodsId && topic.value("is_cloud", false) == cloud &&
            !topic.value("deleted", false))
            reports.push_back(&topic);
    return reports;
}

bool hasImage(Sandbox& sb, std::string_view id)
{
    return findIn(sample(sb, "images"), id) || world(sb)["uploads"].contains(std::string(id));
}

Json imageRecord(Sandbox& sb, std::string_view id)
{
    // Uploads come first. Their fields are read with [] because the upload handler writes each key
    // used here; sample entries may lack some, so below they go through value() with a default.
    const Json& uploads = world(sb)["uploads"];
    if (auto it = uploads.find(std::string(id)); it != uploads.end()) {
        const Json& up = *it;
        Json thumbs = Json::array();
        for (const auto& thumb : up["thumbs"])
            thumbs.push_back(Json{{"pixel_size", thumb["pixel_size"]}, {"size", thumb["size"]},
                                  {"url", url(sb, thumb.value("path", ""))}});
        return Json{{"id", up["id"]},
                    {"mime", up["mime"]},
                    {"create_time", up["create_time"]},
                    {"filename", up["filename"]},
                    {"uploader_id", up["uploader_id"]},
                    {"size", up["size"]},
                    {"status", 0},
                    {"thumbs", thumbs},
                    {"url", url(sb, up.value("path", ""))},
                    {"update_time", up["create_time"]},
                    {"pixel_size", up["pixel_size"]}};
    }
    const Json* entry = findIn(sample(sb, "images"), id);
    if (!entry)
        return nullptr;
    // For sample images the type comes from the file name and the size from the disk at each call;
    // neither is taken from the sample entry.
    const std::string file = entry->value("file", "");
    Json thumbs = Json::array();
    if (entry->contains("thumbs"))
        for (const auto& thumb : (*entry)["thumbs"]) {
            const std::string thumbFile = thumb.value("file", "");
            thumbs.push_back(Json{{"pixel_size", thumb.value("pixel_size", "")},
                                  {"size", fileSize(sb, thumbFile)},
                                  {"url", url(sb, "images/" + thumbFile)}});
        }
    return Json{{"id", (*entry)["id"]},
                {"mime", mimeOfFile(file)},
                {"create_time", entry->value("create_time", "")},
                {"filename", file},
                {"uploader_id", entry->value("uploader_id", "")},
                {"size", fileSize(sb, file)},
                {"status", 0},
                {"thumbs", thumbs},
                {"url", url(sb, "images/" + file)},
                {"update_time", entry->value("create_time", "")},
                {"pixel_size", entry->value("pixel_size", Json::array())}};
}

Json imageRecords(Sandbox& sb, const Json& ids)
{
    // Ids that are not texts or name no image are skipped, so the result can be shorter than
    // `ids`. The order is kept.
    Json records = Json::array();
    if (ids.is_array())
        for (const auto& id : ids)
            if (id.is_string())
                if (auto record = imageRecord(sb, id.get<std::string>()); !record.is_null())
                    records.push_back(std::move(record));
    return records;
}

namespace {

// Whether the member's sample entry lists `id` among those it follows.
bool follows(const Json& entry, std::string_view id)
{
    // Without a list the conditional makes a temporary, which the const reference keeps alive to
    // the end of the function.
    const Json& list = entry.contains("following") ? entry["following"] : Json::array();
    return list.is_array() && std::any_of(list.begin(), list.end(), [id](const Json& v) {
               return v.is_string() && v.get<std::string>() == id;
           });
}

// The four counters of a member page: its topics and replies in the world,
// and its follows in the sample's follow lists.
Json memberCounters(Sandbox& sb, std::string_view id, const Json& entry)
{
    long topics = 0, replies = 0, followers = 0;
    Json& w = world(sb);
    for (const auto& topic : w["topics"])
        if (topic.value("creator_id", "") == id && !topic.value("deleted", false))
            ++topics;
    // Floor 1 is the body of a topic, which the loop above has counted. A member with one topic
    // and two replies in it has floors 1, 2 and 3 and gets one topic and two replies.
    for (const auto& post : w["posts"])
        if (post.value("publisher_id", "") == id && post.value("floor", 0L) > 1 && !post.value("deleted", false))
            ++replies;
    // Nobody's followers are stored; they are found by asking each sample member whether it
    // follows this one.
    for (const auto& other : sample(sb, "members"))
        if (follows(other, id))
            ++followers;
    const Json& following = entry.contains("following") ? entry["following"] : Json::array();
    return Json{{"created_topic_count", topics},
                {"user_post_count", replies},
                {"following_count", following.is_array() ? static_cast<long>(following.size()) : 0L},
                {"follower_count", followers}};
}

} // namespace

Json memberRecord(Sandbox& sb, std::string_view id)
{
    // One member per id: the account area's record (which "user/edit"
    // changes) over the sample's, so every record written shows the edits;
    // members who joined through the account area (the tour's new member) too.
    const Json* sampled = findIn(sample(sb, "members"), id);
    // A topic without a creator asks for an empty id, which is not passed on to the account area.
    const Json* live = id.empty() ? nullptr : accounts::communityRecord(sb, std::string(id));
    if (!sampled && !live)
        return nullptr;
    // Merged key by key into a copy: a field the live record lacks keeps the sample's value, and
    // the sample itself stays unchanged.
    Json merged = sampled ? *sampled : Json::object();
    if (live && live->is_object())
        for (const auto& [key, value] : live->items())
            merged[key] = value;
    const Json* entry = &merged;
    Json record = Json::object();
    // These are left out when absent, unlike the fields below, which get a default.
    for (const char* key : {"id", "username", "nick", "gender"})
        if (entry->contains(key))
            record[key] = (*entry)[key];
    record["status"] = 0;
    record["create_time"] = entry->value("create_time", "");
    record["update_time"] = entry->value("create_time", "");
    record["avatar_id"] = entry->value("avatar_id", "");
    record["intro"] = entry->value("intro", "");
    record["points"] = entry->value("points", 0);
    record["grade"] = entry->value("grade", Json::object());
    // Null when the id names no image.
    record["avatar"] = imageRecord(sb, entry->value("avatar_id", ""));
    record["coins"] = entry->value("coins", 0);
    record["home_bg_image_id"] = entry->value("home_bg_image_id", "");
    record["home_bg_image"] = imageRecord(sb, entry->value("home_bg_image_id", ""));
    record["stat"] = memberCounters(sb, id, *entry);
    // Whether the member the sandbox acts for follows this one.
    const std::string viewer = me(sb);
    // A member does not follow itself, so its own page reads false. So does every page for a
    // viewer who is not in the sample, where the follow lists are.
    const Json* viewerEntry = viewer == id ? nullptr : findIn(sample(sb, "members"), viewer);
    record["is_following"] = viewerEntry && follows(*viewerEntry, id);
    record["is_internal"] = entry->value("is_internal", false);
    return record;
}

Json groupRecord(Sandbox& sb, std::string_view id)
{
    const Json* entry = findGroup(sb, id);
    if (!entry)
        return nullptr;
    // Counted in the world, so new and deleted topics show at once; the member count is the
    // sample's figure.
    long topics = 0;
    for (const auto& topic : world(sb)["topics"])
        if (topic.value("group_id", "") == id && !topic.value("deleted", false))
            ++topics;
    return Json{{"title", entry->value("title", "")},
                {"status", 0},
                {"is_official", entry->value("is_official", false)},
                {"intro", entry->value("intro", "")},
                {"logo_id", entry->value("logo_id", "")},
                {"update_time", entry->value("create_time", "")},
                {"create_time", entry->value("create_time", "")},
                {"creator_id", entry->value("creator_id", "")},
                {"stat", Json{{"member_count", entry->value("member_count", 0)}, {"topic_count", topics}}},
                {"id", entry->value("id", "")},
                {"is_joined", contains(world(sb)["joined_groups"], id)},
                {"creator", memberRecord(sb, entry->value("creator_id", ""))},
                {"logo", imageRecord(sb, entry->value("logo_id", ""))}};
}

Json topicRecord(Sandbox& sb, const Json& topic)
{
    Json& w = world(sb);
    const std::string id = topic.value("id", "");
    // Counts the floors still there, floor 1 included. With floors 1 to 3 and floor 2 deleted,
    // "comment_count" is 2 while "floors", the highest number given out, stays 3.
    long posts = 0;
    for (const auto& post : w["posts"])
        if (post.value("topic_id", "") == id && !post.value("deleted", false))
            ++posts;
    const Json& favors = memberState(sb, "favors");
    // Tested by key and not by value, because a favour may be stored with floor 0.
    const bool favored = favors.contains(id);
    Json group = groupRecord(sb, topic.value("group_id", ""));
    if (group.is_object())
        group.erase("creator");
    Json record{{"content", topic.value("content", "")},
                {"create_time", topic.value("create_time", "")},
                {"creator_id", topic.value("creator_id", "")},
                {"floors", topic.value("floor_seq", 0L)},
                {"group_id", topic.value("group_id", "")},
                {"id", id},
                {"image_ids", topic.value("image_ids", Json::array())},
                {"latest_post_time", topic.value("latest_post_time", "")},
                {"status", topic.value("status", 0)},
                {"title", topic.value("title", "")},
                {"update_time", topic.value("latest_post_time", "")},
                {"images", imageRecords(sb, topic.value("image_ids", Json::array()))},
                {"group", group},
                {"stat",
                 Json{{"comment_count", posts},
                      {"like_count", topic.value("like_count", 0L)},
                      {"post_count", posts},
                      {"view_count", topic.value("view_count", 0L)}}},
                {"creator", memberRecord(sb, topic.value("creator_id", ""))},
                {"is_favored", favored ? 1 : 0},
                {"is_liked", contains(memberState(sb, "liked_topics"), id)},
                {"favor_floor", favored ? favors[id].get<long>() : 0L},
                {"is_top", topic.value("is_top", false)}};
    // A report written outside any group has none.
    if (group.is_null())
        record.erase("group");
    // The id is written whenever the topic has one, the nested goods only when the store knows it.
    if (topic.contains("good_id")) {
        const std::string goodsId = topic.value("good_id", "");
        record["good_id"] = goodsId;
        if (const Json* goods = store::goods(sb, goodsId))
            record["good"] = store::goodsBrief(sb, *goods);
    }
    return record;
}

Json postRecord(Sandbox& sb, const Json& post)
{
    const std::string topicId = post.value("topic_id", "");
    Json record = Json{{"id", post.value("id", "")},
                       {"content", post.value("content", "")},
                       {"floor", post.value("floor", 0L)},
                       {"topic_id", topicId},
                       {"publisher_id", post.value("publisher_id", "")},
                       {"status", post.value("status", 0)},
                       {"create_time", post.value("create_time", "")},
                       {"images", imageRecords(sb, post.value("image_ids", Json::array()))},
                       {"image_ids", post.value("image_ids", Json::array())},
                       {"update_time", post.value("create_time", "")},
                       {"publisher", memberRecord(sb, post.value("publisher_id", ""))},
                       {"comment_total", 0},
                       {"replied_floor", post.value("replied_floor", 0L)}};
    // The answered floor is quoted only while it exists. Once it is deleted the record keeps its
    // "replied_floor" but has no "replied_post".
    if (const long replied = post.value("replied_floor", 0L); replied > 0)
        if (const Json* answered = findPostAt(sb, topicId, replied)) {
            const Json* topic = findTopic(sb, topicId);
            record["replied_post"] = Json{{"content", answered->value("content", "")},
                                          {"create_time", answered->value("create_time", "")},
                                          {"floor", replied},
                                          {"group_id", topic ? topic->value("group_id", "") : ""},
                                          {"id", answered->value("id", "")},
                                          {"publisher_id", answered->value("publisher_id", "")},
                                          {"status", 0},
                                          {"topic_id", topicId}};
        }
    // Rewards of 5 and 10 give two entries and an "amount" of 15. A floor without rewards has no
    // "rewards" key at all.
    if (post.contains("rewards") && post["rewards"].is_array() && !post["rewards"].empty()) {
        Json rewards = Json::array();
        long amount = 0;
        for (const auto& reward : post["rewards"]) {
            const long given = reward.value("amount", 0L);
            amount += given;
            rewards.push_back(Json{{"total", given},
                                   {"amount", given},
                                   {"user_id", reward.value("user_id", "")},
                                   {"create_time", reward.value("create_time", "")},
                                   {"user", memberRecord(sb, reward.value("user_id", ""))}});
        }
        record["rewards"] = Json{{"rewards", rewards}, {"amount", amount}};
    }
    record["is_liked"] = contains(memberState(sb, "liked_posts"), post.value("id", ""));
    record["stat"] = Json{{"like_count", post.value("like_count", 0L)}};
    return record;
}

void serveFolder(Sandbox& sb, Service service, const std::string& folderName, const std::string& routePrefix)
{
    // With the error_code a missing folder gives an empty walk, and so no routes, instead of an
    // exception.
    std::error_code ec;
    const auto folder = sb.dataDir() / folderName;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder, ec)) {
        if (!entry.is_regular_file())
            continue;
        const auto path = entry.path();
        // generic_string writes forward slashes on Windows too, as the route needs them.
        const std::string name = path.lexically_relative(folder).generic_string();
        // Path and name are captured by value because the handler outlives this loop. The file is
        // read at each request, so a changed file shows at once, while one added after this call
        // has no route.
        sb.route(service, "GET", routePrefix + name, [path, name](const RecordedRequest&, Sandbox&) {
            std::ifstream in(path, std::ios::binary);
            if (!in)
                return Reply::text("not found", "text/plain; charset=utf-8", 404);
            std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            return Reply::text(std::move(bytes), mimeOfFile(name));
        });
    }
}

// The prefix has to match the "images/" that imageRecord puts into its addresses.
void serveSampleImages(Sandbox& sb) { serveFolder(sb, Service::Community, "images", "images/"); }

void serveSamplePages(Sandbox& sb) { serveFolder(sb, Service::Community, "pages", "pages/"); }

void serveSampleMedia(Sandbox& sb) { serveFolder(sb, Service::Community, "media", "media/"); }

} // namespace sandbox::community
