#pragma once

// The community service's client for topics, floors, favours, likes, groups,
// a member's topics, message deletion and image uploads. Class-level
// operations only; no common parameters. Every operation sends through the
// community wrappers without their own indicator; where an operation shows
// the loading message ("加载中...") or toasts, its comment says so.
//
// Replies: list and detail operations hand over a record mapped from the
// reply (none when the reply is no dictionary) and leave judging "code" to
// the caller. Operations that change something judge the reply themselves: a
// non-zero "code" is a refusal. The refusal shows the operation's own failure
// text where it has one, else the reply's "message", as a toast; the success
// callback is not called and the failure callback receives an error of
// ZTCommunityReply::kRefusedDomain with the reply's code and message.
// Transport failures reach the failure callback unchanged. A callback not
// given is skipped.
//
// Who shows a refusal: this client. A refused change's text is already shown
// as a toast when the failure callback runs; the screen must not show it
// again. The one exception is a message's deletion, whose screen shows its
// own text.

#include "app/service/request/ZTBaseClient.h"
#include "platform/foundation/Error.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ui {
class Image;
}

struct ZTGroupInfoEntity;
struct ZTPostEntity;
struct ZTPostsDataEntity;
struct ZTRecomGroupsEntity;
struct ZTTopicEntity;
struct ZTTopicHotEntity;
struct ZTTopicInfoEntity;
struct ZTUpLoadEntity;
struct ZTV2HomeEntity;

class ZTCommunityClient : public ZTBaseClient {
public:
    ZTCommunityClient() = delete;

    using Failure = std::function<void(const fnd::Error&)>;
    using Done = std::function<void()>;
    template <class R>
    using Record = std::function<void(std::shared_ptr<R>)>;
    using OptionalText = std::optional<std::string>;

    // Toasts.
    static constexpr std::string_view kTopicCreatedText = "发帖成功"; // also a written floor
    static constexpr std::string_view kSendFailedText = "发送失败,请重试";
    static constexpr std::string_view kTitleTooLongText = "标题过长";
    static constexpr std::string_view kTitleTooShortText = "标题过短";
    static constexpr std::string_view kEmptyReplyText = "回帖内容不能为空.";
    static constexpr std::string_view kFavorSucceededText = "收藏成功";
    static constexpr std::string_view kFavorFailedText = "收藏失败";
    static constexpr std::string_view kUnfavorSucceededText = "取消收藏成功";
    static constexpr std::string_view kUnfavorFailedText = "取消收藏失败";
    static constexpr std::string_view kPostDeletedText = "删帖成功";
    static constexpr std::string_view kPostDeleteFailedText = "删帖失败";
    static constexpr std::string_view kUploadingText = "正在上传...";

    // The newest-floor-first order of topic lists.
    static constexpr std::string_view kLatestPostTimeDesc = "latest_post_time_desc";

    // Upload places callers commonly use.
    static constexpr std::string_view kDefaultUploadPlace = "3";
    static constexpr std::string_view kDefaultUploadBucket = "vorederi";

    // ---- Topics and floors ----

    // GET the hot-topic feed: "is_contain_banner_topics" 1 or 0 always,
    // "skip" and "limit" when not 0.
    static void requestForGetHomeHotTopicsWithIsHasBanner(bool isHasBanner, int skip, int limit,
                                                          Record<ZTV2HomeEntity> success, Failure failure);
    // GET one topic ("id"). Without an id nothing is sent and no callback runs.
    static void requestForGetTopicInfo(const OptionalText& topicId, Record<ZTTopicInfoEntity> success,
                                       Failure failure);
    // GET "topic/gcedit" with the pin flag under "skip" (1 pin, 0 unpin) and
    // "topic_id".
    static void requestForTopTopicInGroup(const std::string& topicId, bool isTop, Done success, Failure failure);
    // POST "topic/delete" with "id".
    static void requestForDeleteTopic(const std::string& topicId, Done success, Failure failure);
    // POST a new topic; shows the loading message. Each of the four owners is
    // sent when given ("good_id" from goodsId), then "title", "content" and
    // "image_ids" when given (ids each followed by ","). A reply with the new
    // "topic" toasts "发帖成功" and hands it over; any other reply toasts a
    // text chosen from its message ("标题过长", "标题过短" or
    // "发送失败,请重试") and calls no callback.
    static void requestForCreateTopic(const OptionalText& groupId, const OptionalText& starId,
                                      const OptionalText& goodsId, const OptionalText& orderId,
                                      const std::string& title, const std::string& content,
                                      const OptionalText& imageIds, Record<ZTTopicEntity> success,
                                      Failure failure);
    // GET a page of a topic's floors: the two flags as 1 when set, the texts
    // when given, the integers when not 0. Hides the key window's heads-up
    // before handing over the reply.
    static void requestForGetPostsWithIsContainGroup(bool isContainGroup, bool isContainHotPosts,
                                                     const OptionalText& topicId, const OptionalText& publishedBy,
                                                     const OptionalText& sort, const OptionalText& lastSort,
                                                     int beginFloor, int skip, int limit,
                                                     Record<ZTPostsDataEntity> success, Failure failure);
    // Favours a topic from its menu: "topic_id" and "floor" 1. Shows the
    // loading message; toasts "收藏成功", or "收藏失败" on a refusal or a
    // transport failure.
    static void requestForFavorWithTopicIds(const std::string& topicId, Done success, Failure failure);
    // Favours a topic at a floor: "topic_ids" and "floor" (0 included); as above.
    static void requestForFavorWithTopicIds(const std::string& topicId, int floor, Done success, Failure failure);
    // "topic_ids"; toasts "取消收藏成功" or "取消收藏失败".
    static void requestForUnFavorWithTopicIds(const std::string& topicId, Done success, Failure failure);
    // Likes and unlikes a topic ("topic_id").
    static void requestForLikeWithTopicIds(const std::string& topicId, Done success, Failure failure);
    static void requestForUnLikeWithTopicIds(const std::string& topicId, Done success, Failure failure);
    // Likes and unlikes a floor ("post_id").
    static void requestForFavorWithPostIds(const std::string& postId, Done success, Failure failure);
    static void requestForUnFavorWithPostIds(const std::string& postId, Done success, Failure failure);
    // POST a floor: "replied_floor" when not 0, "content", "image_ids" when
    // given, "topic_id". Empty content with empty (given) image ids is refused
    // here with "回帖内容不能为空." and nothing is sent. Shows the loading
    // message; a reply with a non-zero code toasts its message and calls no
    // callback; code 0 toasts "发帖成功" and hands over the reply's "post".
    static void requestForReplyWithTopicId(const std::string& topicId, const std::string& content,
                                           const OptionalText& imageIds, int repliedFloor,
                                           Record<ZTPostEntity> success, Failure failure);
    // POST "post/delete" with "id"; toasts "删帖成功" or "删帖失败".
    static void requestForDeleteReplyWithPostID(const std::string& postId, Done success, Failure failure);

    // ---- Groups, a member's topics, messages, pictures ----

    // GET the recommended groups: "skip" and "limit" when not 0, "type"
    // "hot_group". A reply that is no dictionary goes to failure with the
    // mapper's error.
    static void requestRecommendColumnsWithSkip(int skip, int limit, Record<ZTRecomGroupsEntity> success,
                                                Failure failure);
    // GET one group ("id").
    static void requestForGetGroupInfo(const std::string& groupId, Record<ZTGroupInfoEntity> success,
                                       Failure failure);
    // GET a group's topics: "group_id"; "last_sort", "sort", "select_type"
    // when given; "limit" and "skip" when not 0; "is_home" 1 when set. Success
    // gets the pinned topics (from "top_topics", none without it) and the
    // ordinary topics (from "topics", none without it). A transport failure
    // toasts the error's text (when it has one) first.
    using GroupTopics =
        std::function<void(std::shared_ptr<ZTTopicHotEntity> pinned, std::shared_ptr<ZTTopicHotEntity> topics)>;
    static void requestForGetGroupTopics(const std::string& groupId, int limit, const OptionalText& selectType,
                                         const OptionalText& lastSort, const OptionalText& sort, int skip,
                                         bool isHome, GroupTopics success, Failure failure);
    // GET the topics a member wrote: "user_id", "last_sort" when given,
    // "limit" always, "sort" "latest_post_time_desc".
    static void requestForGetUserCreateTopics(const std::string& userId, const OptionalText& lastSort, int limit,
                                              Record<ZTTopicHotEntity> success, Failure failure);
    // POST "message/delete" with "ids". A refusal shows nothing here: the
    // list shows its own text.
    static void requsetForDeleteMessageByID(const std::string& messageId, Done success, Failure failure);
    // Uploads the images as PNG under "image0", "image1"... with "place" and
    // "bucket" when given and "is_watermark" 1 or 0. With isShowHud the
    // message "正在上传..." shows while it runs; the key window's heads-up is
    // hidden on every outcome. Success gets the upload record, whose "files"
    // hold one image record per image in order.
    static void requestForUploadImages(const std::vector<ui::Image>& images, const OptionalText& place,
                                       const OptionalText& bucket, bool isShowHud, bool isWatermark,
                                       Record<ZTUpLoadEntity> success, Failure failure);
};
