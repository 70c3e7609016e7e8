#include "app/service/entity/ZTPostsDataEntity.h"
#include "app/service/entity/ZTV2HomeEntity.h"

#include "platform/foundation/JsonFull.h"

#include <benchmark/benchmark.h>

#include <string>

using fnd::Json;

namespace {

Json image(int n)
{
    Json thumbs = Json::array();
    for (const char* size : {"120x120", "240x160", "640x480"})
        thumbs.push_back({{"pixel_size", size}, {"size", 20480}, {"url", "http://img/" + std::to_string(n) + "/" + size}});
    return {{"id", std::to_string(n)}, {"mime", "image/jpeg"}, {"create_time", "2016-05-01 10:00:00.000"},
            {"filename", "p.jpg"}, {"uploader_id", "42"}, {"size", 204800}, {"status", 1},
            {"thumbs", thumbs}, {"url", "http://img/" + std::to_string(n)}, {"pixel_size", {640, 480}}};
}

Json member(int n)
{
    return {{"id", std::to_string(n)}, {"username", "user" + std::to_string(n)}, {"nick", "会员" + std::to_string(n)},
            {"gender", "f"}, {"status", 1}, {"create_time", "2016-01-01 08:00:00.000"}, {"points", 152.5},
            {"grade", {{"level", 4}, {"name", "四级"}, {"points_range", {100, 300}}}},
            {"avatar", image(n)}, {"stat", {{"follower_count", 12}, {"created_topic_count", 3}}},
            {"email_verified", true}, {"coins", 30}, {"is_following", false}};
}

Json topic(int n)
{
    Json images = Json::array();
    for (int i = 0; i < 3; ++i)
        images.push_back(image(n * 10 + i));
    return {{"id", "t" + std::to_string(n)}, {"title", "春茶上市第" + std::to_string(n) + "帖"},
            {"content", std::string(300, 'x')}, {"create_time", "2016-05-01 10:00:00.000"},
            {"creator_id", std::to_string(n)}, {"floors", 12}, {"group_id", "g1"},
            {"image_ids", {"1", "2", "3"}}, {"latest_post_time", "2016-05-02 10:00:00.000"}, {"status", 1},
            {"images", images}, {"group", {{"id", "g1"}, {"title", "茶社"}, {"stat", {{"member_count", 5}}}}},
            {"stat", {{"like_count", 7}, {"view_count", 300}, {"post_count", 12}}},
            {"creator", member(n)}, {"is_favored", 0}, {"is_liked", true}, {"is_top", false}};
}

// The hot-topic feed: 50 topics with pictures and authors, and 5 banners.
Json feedReply()
{
    Json topics = Json::array();
    for (int i = 0; i < 50; ++i)
        topics.push_back(topic(i));
    Json banners = Json::array();
    for (int i = 0; i < 5; ++i)
        banners.push_back({{"id", "r" + std::to_string(i)}, {"object_type", "topic"}, {"object", topic(100 + i)}});
    return {{"code", 0}, {"message", ""}, {"total", 500}, {"topics", topics}, {"banner_recommends", banners}};
}

// A topic's floors: 50 floors with writers, pictures and the floors they answer.
Json floorsReply()
{
    Json posts = Json::array();
    for (int i = 0; i < 50; ++i)
        posts.push_back({{"id", "p" + std::to_string(i)}, {"content", std::string(120, 'y')}, {"floor", i + 1},
                         {"topic_id", "t1"}, {"publisher_id", std::to_string(i)}, {"images", {image(i)}},
                         {"publisher", member(i)}, {"replied_floor", i},
                         {"replied_post", {{"id", "p0"}, {"floor", 1}, {"content", "一楼"}}},
                         {"stat", {{"like_count", 3}}}, {"is_liked", false}});
    return {{"code", 0}, {"total", 50}, {"posts", posts}, {"hot_posts", Json::array()}};
}

void BM_MapFeed(benchmark::State& state)
{
    const Json reply = feedReply();
    for (auto _ : state) {
        auto feed = ZTV2HomeEntity::fromDictionary(reply);
        benchmark::DoNotOptimize(feed);
    }
}
BENCHMARK(BM_MapFeed);

void BM_MapFloors(benchmark::State& state)
{
    const Json reply = floorsReply();
    for (auto _ : state) {
        auto floors = ZTPostsDataEntity::fromDictionary(reply);
        benchmark::DoNotOptimize(floors);
    }
}
BENCHMARK(BM_MapFloors);

void BM_FeedToDictionary(benchmark::State& state)
{
    const auto feed = ZTV2HomeEntity::fromDictionary(feedReply());
    for (auto _ : state) {
        Json dictionary = feed->toDictionary();
        benchmark::DoNotOptimize(dictionary);
    }
}
BENCHMARK(BM_FeedToDictionary);

// For scale: the parse of the same reply's text, which every reply pays first.
void BM_ParseFeedText(benchmark::State& state)
{
    const std::string text = feedReply().dump();
    for (auto _ : state) {
        Json reply = Json::parse(text);
        benchmark::DoNotOptimize(reply);
    }
    state.counters["bytes"] = static_cast<double>(text.size());
}
BENCHMARK(BM_ParseFeedText);

} // namespace

BENCHMARK_MAIN();
