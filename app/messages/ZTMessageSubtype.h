#pragma once

#include <cstdint>

// The kinds of the member's messages that the list shows, and what each is
// about; every other kind is dropped on arrival.
namespace ZTMessageSubtype {

inline constexpr std::int32_t kReplyToTopic = 10;
inline constexpr std::int32_t kReplyToFloor = 11;
inline constexpr std::int32_t kTeacherWork = 30;
inline constexpr std::int32_t kTopicLiked = 40;
inline constexpr std::int32_t kTopicMoved = 42;
inline constexpr std::int32_t kLevelUp = 60;
inline constexpr std::int32_t kTopicReward = 80;
inline constexpr std::int32_t kFloorTip = 81;
inline constexpr std::int32_t kGradingReward = 82;
inline constexpr std::int32_t kReportReward = 83;
inline constexpr std::int32_t kCloudbuyReward = 84;

struct Kind {
    std::int32_t subtype;
    bool aboutTopic; // the context names a topic
    bool aboutFloor; // ... and a floor of it
};

inline constexpr Kind kShown[] = {
    {kReplyToTopic, true, true}, {kReplyToFloor, true, true},   {kTeacherWork, true, false},
    {kTopicLiked, true, false},  {kTopicMoved, true, false},    {kLevelUp, false, false},
    {kTopicReward, true, false}, {kFloorTip, true, true},       {kGradingReward, false, false},
    {kReportReward, false, false}, {kCloudbuyReward, false, false},
};

constexpr const Kind* kindOf(std::int32_t subtype)
{
    for (const Kind& kind : kShown)
        if (kind.subtype == subtype)
            return &kind;
    return nullptr;
}
constexpr bool isShown(std::int32_t subtype) { return kindOf(subtype) != nullptr; }
constexpr bool isAboutTopic(std::int32_t subtype) { return kindOf(subtype) && kindOf(subtype)->aboutTopic; }
constexpr bool isAboutFloor(std::int32_t subtype) { return kindOf(subtype) && kindOf(subtype)->aboutFloor; }

} // namespace ZTMessageSubtype
