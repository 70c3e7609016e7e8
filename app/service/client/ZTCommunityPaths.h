#pragma once

// Paths of the community service (appended to its base address) and the
// content-service query of the notices, each named once.

#include <string_view>

namespace ZTCommunityPath {

// Topics and floors.
inline constexpr std::string_view kHomeHotTopics = "apppage/tribe_hot";
inline constexpr std::string_view kTopicInfo = "topic/info";
inline constexpr std::string_view kTopicPin = "topic/gcedit";
inline constexpr std::string_view kTopicDelete = "topic/delete";
// POST writes a topic; GET lists the topics a member wrote.
inline constexpr std::string_view kTopicCreate = "topic/create";
inline constexpr std::string_view kTopicPosts = "apppage/topic_posts";
inline constexpr std::string_view kTopicFavor = "topic/favor";
inline constexpr std::string_view kTopicUnfavor = "topic/unfavor";
inline constexpr std::string_view kTopicLike = "topic/like";
inline constexpr std::string_view kTopicUnlike = "topic/unlike";
inline constexpr std::string_view kPostLike = "post/like_post";
inline constexpr std::string_view kPostUnlike = "post/unlike_post";
inline constexpr std::string_view kPostReply = "post/reply";
inline constexpr std::string_view kPostDelete = "post/delete";

// Groups.
inline constexpr std::string_view kRecommendList = "recommend/list";
inline constexpr std::string_view kGroupInfo = "group/info";
inline constexpr std::string_view kGroupTopics = "group/topics";

// The member's messages.
inline constexpr std::string_view kMessageList = "message/list";
inline constexpr std::string_view kMessageSetStatus = "message/set_status";
inline constexpr std::string_view kMessageClear = "message/clear";
inline constexpr std::string_view kMessageSetAllRead = "message/set_status_to_read";
inline constexpr std::string_view kMessageDelete = "message/delete";

// Pictures, reports and feedback.
inline constexpr std::string_view kStorageUpload = "storage/upload";
inline constexpr std::string_view kReport = "report/report";
inline constexpr std::string_view kFeedbackSubmit = "feedback/submit";

} // namespace ZTCommunityPath

namespace ZTContentQuery {

// One page of the partner's notices.
inline constexpr std::string_view kNoticeList = "m=notice&c=index&a=init";

} // namespace ZTContentQuery
