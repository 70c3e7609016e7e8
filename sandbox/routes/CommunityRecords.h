#pragma once

// The community's sample world as the routes see it: members, groups,
// topics, floors and images from data/community.json, with the signed-in
// member's own state (likes, favours, new topics and floors, uploads) kept in
// the sandbox's state under "community". Records are written the way the
// community service writes them: ids expanded into nested records, image ids
// into image records with absolute addresses.

#include "sandbox/Sandbox.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sandbox::community {

// state()["community"], made from the sample data on first use (with the
// member's messages of data/notices.json under "messages").
Json& world(Sandbox& sb);
// The member a request acts for: the one whose session cookie it carries
// (see actingForSession), else the sample's signed-in member.
std::string me(Sandbox& sb);
// The handler run for the member of the request's session cookie.
Handler actingForSession(Handler handler);
// The acting member's own "liked_topics" or "liked_posts" (lists of ids) or
// "favors" (topic id -> floor), made empty on first use.
Json& memberState(Sandbox& sb, const char* key);
// The same entry for every member that has one.
void forEachMemberState(Sandbox& sb, const char* key, const std::function<void(Json&)>& fn);

// "yyyy-MM-dd HH:mm:ss.SSS", UTC, now.
std::string now();
// A new id with the prefix, unique within this sandbox.
std::string nextId(Sandbox& sb, std::string_view prefix);

// Refusals and successes as the community service writes them.
Reply ok(Json payload = Json::object(), long total = 0);
Reply refuse(int code, std::string_view message);

// Integer and text parameters; `fallback` when absent or not a number.
long intParam(const RecordedRequest& req, std::string_view key, long fallback = 0);
// The same for a parameter that must be above zero (a page number or size).
long positiveParam(const RecordedRequest& req, std::string_view key, long fallback);
// The page size when the request names none (or a useless one).
constexpr long kDefaultLimit = 10;
// The ids of a comma-separated list ("a,b," gives a and b).
std::vector<std::string> idList(std::string_view text);

// Raw entries of the world; null when there is none (or it was deleted).
Json* findTopic(Sandbox& sb, std::string_view id);
Json* findPost(Sandbox& sb, std::string_view id);
Json* findPostAt(Sandbox& sb, std::string_view topicId, long floor);
const Json* findGroup(Sandbox& sb, std::string_view id);
bool hasImage(Sandbox& sb, std::string_view id);
// The experience reports of a goods: its topics ("good_id"), or with `cloud`
// the winners' show-order topics of a cloud-buy ("is_cloud"), in world order.
std::vector<const Json*> reportsAbout(Sandbox& sb, std::string_view goodsId, bool cloud);

// Records. Unknown ids give null. A report's record carries its goods.
Json imageRecord(Sandbox& sb, std::string_view id);
Json imageRecords(Sandbox& sb, const Json& ids);
Json memberRecord(Sandbox& sb, std::string_view id);
Json groupRecord(Sandbox& sb, std::string_view id);
Json topicRecord(Sandbox& sb, const Json& topic);
Json postRecord(Sandbox& sb, const Json& post);

// Routes serving every file of data/<folder> on the service under
// "<routePrefix><name>", those of its subfolders under
// "<routePrefix><subfolder>/<name>".
void serveFolder(Sandbox& sb, Service service, const std::string& folder, const std::string& routePrefix);
// Routes serving every file of data/images under "images/<name>".
void serveSampleImages(Sandbox& sb);
// The same for data/pages (web pages whose pictures are "../images/<name>").
void serveSamplePages(Sandbox& sb);
// The sample trailer under media/ (media/trailer.mp4).
void serveSampleMedia(Sandbox& sb);

} // namespace sandbox::community
