// Records from reply trees and back, against the parse of the same reply's
// text into its tree: mapping should cost no more than the parse that every
// reply pays before it.
#include "bench/Ratios.h"

#include "app/service/entity/ZTPostsDataEntity.h"
#include "app/service/entity/ZTV2HomeEntity.h"

#include "bench/ReplySamples.h"
#include "platform/foundation/JsonFull.h"

#include <benchmark/benchmark.h>

#include <string>

using fnd::Json;
using bench::feedReply;
using bench::image;
using bench::member;

namespace {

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
    const Json reply = feedReply(50, 5);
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
    const auto feed = ZTV2HomeEntity::fromDictionary(feedReply(50, 5));
    for (auto _ : state) {
        Json dictionary = feed->toDictionary();
        benchmark::DoNotOptimize(dictionary);
    }
}
BENCHMARK(BM_FeedToDictionary);

// For scale: the parse of the same reply's text, which every reply pays first.
void BM_ParseFeedText(benchmark::State& state)
{
    const std::string text = feedReply(50, 5).dump();
    for (auto _ : state) {
        Json reply = Json::parse(text);
        benchmark::DoNotOptimize(reply);
    }
    state.counters["bytes"] = static_cast<double>(text.size());
}
BENCHMARK(BM_ParseFeedText);

void BM_ParseFloorsText(benchmark::State& state)
{
    const std::string text = floorsReply().dump();
    for (auto _ : state) {
        Json reply = Json::parse(text);
        benchmark::DoNotOptimize(reply);
    }
}
BENCHMARK(BM_ParseFloorsText);

} // namespace

int main(int argc, char** argv)
{
    const auto feedParse = bench::benchmarkNamed("BM_ParseFeedText", "its parse");
    return bench::runWithChecks(
        argc, argv,
        {{"50-topic feed tree to records", "BM_MapFeed", feedParse, 1.0},
         {"50 floors tree to records", "BM_MapFloors", bench::benchmarkNamed("BM_ParseFloorsText", "its parse"), 1.0},
         {"50-topic feed records to a tree", "BM_FeedToDictionary", feedParse, 1.0}});
}
