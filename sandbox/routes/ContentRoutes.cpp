// The partner's content service: news pages and news search, the partner's
// games with one game's information, and the home page's content tiles.
// Sample data: data/content.json; the games' pictures and trailers are the
// files of data/content/ (served as "uploads/package/<file>"). Answers are
// the content envelope
// {"errno": 200, "data": ...} as text/html, as the service sends them; a
// search that finds nothing answers "data" as the empty text.
//
// Tests make the next news or search requests fail with
// state()["content"]["fail_next"] = n: each answers status 500.

#include "sandbox/Routes.h"
#include "sandbox/Sandbox.h"
#include "sandbox/routes/CommunityRecords.h"
#include "sandbox/routes/Params.h"

#include <algorithm>
#include <optional>
#include <string>

namespace sandbox {

namespace {

const Json& list(Sandbox& sb, const char* key)
{
    static const Json none = Json::array();
    const Json& data = sb.data("content");
    auto it = data.is_object() ? data.find(key) : data.end();
    return data.is_object() && it != data.end() && it->is_array() ? *it : none;
}

Reply answer(Json data, Json extra = Json::object())
{
    Json body = contentEnvelope(std::move(data));
    for (auto it = extra.begin(); it != extra.end(); ++it)
        body[it.key()] = it.value();
    return Reply::jsonAsHTML(body);
}

// A failure the test asked for, if one is still due.
std::optional<Reply> dueFailure(Sandbox& sb)
{
    Json& content = sb.state()["content"];
    const long long due = content.is_object() ? content.value("fail_next", 0LL) : 0;
    if (due <= 0)
        return std::nullopt;
    content["fail_next"] = due - 1;
    return Reply::jsonAsHTML(contentEnvelope(nullptr, 500), 500);
}

// The items of page `page` (from 1) of `limit` items.
Json pageOf(const Json& items, long long page, long long limit)
{
    Json out = Json::array();
    const long long start = (std::max(1LL, page) - 1) * limit;
    for (long long i = start; i < static_cast<long long>(items.size()) && i < start + limit; ++i)
        out.push_back(items[static_cast<std::size_t>(i)]);
    return out;
}

Reply newsPage(const RecordedRequest& req, Sandbox& sb)
{
    if (auto failure = dueFailure(sb))
        return *failure;
    const long long page = integerParam(req, "page").value_or(1);
    const long long limit = std::max(1LL, integerParam(req, "limit").value_or(10));
    return answer(pageOf(list(sb, "news"), page, limit));
}

Reply newsSearch(const RecordedRequest& req, Sandbox& sb)
{
    if (auto failure = dueFailure(sb))
        return *failure;
    const std::string words = req.param("search").value_or("");
    Json found = Json::array();
    if (!words.empty())
        for (const Json& item : list(sb, "news"))
            if (item.value("title", std::string()).find(words) != std::string::npos)
                found.push_back(item);
    const long long page = integerParam(req, "page").value_or(1);
    const long long limit = std::max(1LL, integerParam(req, "limit").value_or(5));
    Json items = pageOf(found, page, limit);
    if (found.empty())
        return answer("");
    return answer(items);
}

Reply softwareList(const RecordedRequest&, Sandbox& sb)
{
    Json games = Json::array();
    for (const Json& g : list(sb, "games")) {
        Json row = Json::object();
        for (const char* key : {"img", "name", "download_id", "url_download", "url_scheme", "app_id", "status"})
            row[key] = g.value(key, std::string());
        games.push_back(row);
    }
    const Json& data = sb.data("content");
    return answer(games, Json{{"msg_status", data.is_object() ? data.value("msg_status", 0) : 0}});
}

// The content host: the script's address less "index.php".
std::string contentHost(const Sandbox& sb)
{
    std::string base = sb.baseURL(Service::Content);
    return base.substr(0, base.rfind('/') + 1);
}

Reply gameInfo(const RecordedRequest& req, Sandbox& sb)
{
    const std::string id = req.param("download_id").value_or("");
    Json found = Json::array();
    for (const Json& g : list(sb, "games")) {
        if (g.value("download_id", std::string()) != id)
            continue;
        Json game = g;
        // A video of the sample data is a path on this content host; the
        // record carries its full address.
        if (const std::string video = game.value("video_url", std::string()); video.starts_with("/"))
            game["video_url"] = contentHost(sb) + video.substr(1);
        found.push_back(std::move(game));
    }
    return answer(found);
}

Reply contentTiles(const RecordedRequest&, Sandbox& sb) { return answer(list(sb, "tiles")); }

} // namespace

void installContentRoutes(Sandbox& sandbox)
{
    const auto content = Service::Content;
    sandbox.route(content, "GET", "index.php?m=article&c=index&a=init", newsPage);
    sandbox.route(content, "GET", "index.php?m=article&c=index&a=search", newsSearch);
    sandbox.route(content, "GET", "index.php?m=package&c=index&a=init", softwareList);
    sandbox.route(content, "GET", "index.php?m=package&c=index&a=show", gameInfo);
    sandbox.route(content, "GET", "index.php?m=package&c=index&a=banner", contentTiles);
    community::serveFolder(sandbox, content, "content", "");
}

} // namespace sandbox
