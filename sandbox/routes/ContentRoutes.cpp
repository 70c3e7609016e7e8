// The partner's content service: news pages and news search, an article's
// page with its picture, the partner's games with one game's information,
// and the home page's content tiles.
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
#include <filesystem>
#include <fstream>
#include <iterator>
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

// The article pictures, data/images/news/: the n-th news item shows the
// (n mod count)-th picture.
constexpr int kNewsPictures = 4;
std::string newsPicture(std::size_t index) { return "news_" + std::to_string(index % kNewsPictures + 1) + ".png"; }

// An article's page: headline, date, two paragraphs and its picture (a path
// on the content host, as the service's pages name their pictures).
Reply articleShow(const RecordedRequest& req, Sandbox& sb)
{
    const std::string id = req.param("id").value_or("");
    const Json& news = list(sb, "news");
    for (std::size_t i = 0; i < news.size(); ++i) {
        const Json& item = news[i];
        if (item.value("id", std::string()) != id)
            continue;
        const std::string title = escapeHTML(item.value("title", std::string()));
        const std::string time = escapeHTML(item.value("time", std::string()));
        return Reply::html(
            "<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>" + title +
            "</title><style>body { margin: 0; padding: 12px; color: #333333; font-size: 15px; line-height: 1.6; }"
            " h1 { font-size: 18px; margin: 0 0 6px 0; } .time { color: #a0a0a0; font-size: 12px; }"
            " img { width: 100%; margin: 8px 0; }</style></head><body><h1>" + title + "</h1><p class=\"time\">" +
            time + " · 岱澜资讯</p><img src=\"uploads/news/" + newsPicture(i) + "\" alt=\"" + title +
            "\"><p>" + title + "。活动期间登录游戏即可参与，奖励将在活动结束后七个工作日内发放到账号中。</p>"
            "<p>更多详情请关注岱澜资讯的后续报道，如有疑问请联系在线客服。</p></body></html>");
    }
    return Reply::html("<!DOCTYPE html><html><head><meta charset=\"utf-8\"></head><body><p>文章不存在</p></body></html>",
                       404);
}

Reply newsPictureFile(Sandbox& sb, const std::string& name)
{
    std::ifstream in(sb.dataDir() / "images" / "news" / name, std::ios::binary);
    if (!in)
        return Reply::text("not found", "text/plain; charset=utf-8", 404);
    return Reply::text(std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()), "image/png");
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
    sandbox.route(content, "GET", "index.php?m=article&c=index&a=show", articleShow);
    for (int n = 0; n < kNewsPictures; ++n) {
        const std::string name = newsPicture(static_cast<std::size_t>(n));
        sandbox.route(content, "GET", "uploads/news/" + name,
                      [name](const RecordedRequest&, Sandbox& sb) { return newsPictureFile(sb, name); });
    }
    sandbox.route(content, "GET", "index.php?m=package&c=index&a=init", softwareList);
    sandbox.route(content, "GET", "index.php?m=package&c=index&a=show", gameInfo);
    sandbox.route(content, "GET", "index.php?m=package&c=index&a=banner", contentTiles);
    community::serveFolder(sandbox, content, "content", "");
}

} // namespace sandbox
