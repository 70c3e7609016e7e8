/*
 * Builds JSON replies from numbers alone, so the same arguments give the same reply in every run.
 * The builders nest: feedReply calls topic for its topics and for what its banners point to, topic
 * calls image for three pictures and member for its creator, and member calls image for the
 * avatar. A page of 10 topics and 2 banners thus carries 12 topics and 48 images, each with three
 * thumbs.
 */
#pragma once

// Reply samples the benchmarks share: the community service's records as its
// replies carry them.
#include "platform/foundation/JsonFull.h"

#include <string>

namespace bench {

using fnd::Json;

inline Json image(int n)
{
    Json thumbs = Json::array();
    for (const char* size : {"120x120", "240x160", "640x480"})
        thumbs.push_back({{"pixel_size", size}, {"size", 20480}, {"url", "http://img/" + std::to_string(n) + "/" + size}});
    return {{"id", std::to_string(n)}, {"mime", "image/jpeg"}, {"create_time", "2016-05-01 10:00:00.000"},
            {"filename", "p.jpg"}, {"uploader_id", "42"}, {"size", 204800}, {"status", 1},
            {"thumbs", thumbs}, {"url", "http://img/" + std::to_string(n)}, {"pixel_size", {640, 480}}};
}

inline Json member(int n)
{
    return {{"id", std::to_string(n)}, {"username", "user" + std::to_string(n)}, {"nick", "会员" + std::to_string(n)},
            {"gender", "f"}, {"status", 1}, {"create_time", "2016-01-01 08:00:00.000"}, {"points", 152.5},
            {"grade", {{"level", 4}, {"name", "四级"}, {"points_range", {100, 300}}}},
            {"avatar", image(n)}, {"stat", {{"follower_count", 12}, {"created_topic_count", 3}}},
            {"email_verified", true}, {"coins", 30}, {"is_following", false}};
}

inline Json topic(int n)
{
    // Picture numbers start at n * 10, so two topics share none: topic 2 has 20, 21 and 22.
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

// A hot-topic feed page: topics with pictures and authors, and banners.
inline Json feedReply(int topicCount, int bannerCount)
{
    // Begun as an array, so that a topicCount of 0 gives an empty list and not null.
    Json topics = Json::array();
    for (int i = 0; i < topicCount; ++i)
        topics.push_back(topic(i));
    // Banner topics are numbered from 100, so they repeat none of the page's own while topicCount
    // is at most 100.
    Json banners = Json::array();
    for (int i = 0; i < bannerCount; ++i)
        banners.push_back({{"id", "r" + std::to_string(i)}, {"object_type", "topic"}, {"object", topic(100 + i)}});
    // The total is fixed at 500, whatever topicCount is.
    return {{"code", 0}, {"message", ""}, {"total", 500}, {"topics", topics}, {"banner_recommends", banners}};
}

} // namespace bench
