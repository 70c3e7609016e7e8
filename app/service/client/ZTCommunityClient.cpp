/*
 * Sends the community service's topic, reply, group, message and picture requests and shows the
 * toasts that go with them. Plain reads go through get with handOver, which parses the reply
 * whatever its code. Most changes go through change, which pairs a judge for the reply with a
 * handler for transport failures, both driven by one ChangeTexts. Creating a topic, replying and
 * uploading pictures have handlers of their own, because they return a record or choose their
 * messages differently. The loading indicator is shared by the whole app, so an operation that
 * shows it has to see that a toast or hideHudMessage removes it.
 */
#include "app/service/client/ZTCommunityClient.h"

#include "app/service/client/ZTCommunityPaths.h"
#include "app/service/client/ZTCommunityReply.h"
#include "app/service/entity/ZTGroupInfoEntity.h"
#include "app/service/entity/ZTPostsDataEntity.h"
#include "app/service/entity/ZTRecomGroupsEntity.h"
#include "app/service/entity/ZTTopicHotEntity.h"
#include "app/service/entity/ZTTopicInfoEntity.h"
#include "app/service/entity/ZTUpLoadEntity.h"
#include "app/service/entity/ZTV2HomeEntity.h"
#include "app/service/request/ZTBaseRequest.h"
#include "app/shell/kit/Tools.h"
#include "app/service/request/ReplyRecord.h"
#include "platform/foundation/JsonFull.h"
#include "platform/ui/Image.h"

namespace {

using fnd::Json;
using Failure = ZTCommunityClient::Failure;
using Done = ZTCommunityClient::Done;
using OptionalText = ZTCommunityClient::OptionalText;
namespace Path = ZTCommunityPath;

// Absent and empty differ: an absent value sends no key, while an empty text is sent as it is.
void putText(Json& parameters, const char* key, const OptionalText& value)
{
    if (value)
        parameters[key] = *value;
}
// Zero stands for "not given", so a caller cannot send an explicit 0 through this. Negative values
// are sent.
void putNonZero(Json& parameters, const char* key, int value)
{
    if (value != 0)
        parameters[key] = value;
}
// False sends no key at all. Flags the service must receive either way are written directly as 1
// or 0 by their methods.
void putFlagWhenSet(Json& parameters, const char* key, bool value)
{
    if (value)
        parameters[key] = 1;
}

// A GET counts as a read unless the caller says otherwise; a change sent this way must pass
// Effect::Change.
void get(const Json& parameters, std::string_view path, ZTHTTPRequest::Success success, Failure failure,
         ZTHTTPRequest::Effect effect = ZTHTTPRequest::Effect::Read)
{
    ZTBaseRequest::communityRequestForGetWithParameters(&parameters, path, false, false, std::move(success),
                                                        std::move(failure), effect);
}
void post(const Json& parameters, std::string_view path, ZTHTTPRequest::Success success, Failure failure)
{
    ZTBaseRequest::communityRequestForPostWithParameters(&parameters, path, false, false, std::move(success),
                                                         std::move(failure));
}

// A record of the whole reply to the caller, whatever its "code".
template <class R>
ZTHTTPRequest::Success handOver(ZTCommunityClient::Record<R> success)
{
    // R is deduced from the callback's type, so the record named in a method's signature decides
    // how its reply is parsed. Without a callback the reply is not parsed.
    return [success = std::move(success)](net::JsonValue reply) {
        if (success)
            success(replyRecord<R>(reply));
    };
}

// Shows why a change was refused. Without a text there is nothing to say,
// but an indicator this operation showed must still go.
void showRefusal(const std::string& text, bool showedIndicator)
{
    // A toast takes the loading message's place, so the indicator needs hiding only when no toast
    // follows. With no text and no indicator of its own, the operation leaves the screen alone and
    // so does not remove an indicator that belongs to another.
    if (!text.empty())
        Tools::showToastWithMessage(text);
    else if (showedIndicator)
        Tools::hideHudMessage();
}

// How one change reports itself; the default {} is silent on success, shows the reply's message on
// a refusal and passes a transport failure on without a toast. The texts are views that the reply
// handlers keep until the answer arrives, so they must point to constants and not to temporary
// strings. An operation that sets showsIndicator also needs an accepted text, because on success
// nothing but that toast removes the indicator.
struct ChangeTexts {
    std::string_view accepted;  // toast on success, none when empty
    std::string_view refused;   // toast on a refusal or a transport failure; the reply's message when empty
    bool showsIndicator = false;
    bool callerShowsRefusal = false; // the screen shows its own text; nothing here
};

// The reply to a change: code 0 succeeds, anything else is refused and
// leaves everything as it was.
ZTHTTPRequest::Success judged(ChangeTexts texts, Done success, Failure failure)
{
    return [texts, success = std::move(success), failure = std::move(failure)](net::JsonValue reply) {
        if (!ZTCommunityReply::isAccepted(reply.get())) {
            // A fixed text wins over the service's own message, which is read only when refused is
            // empty. Should the reply have no message either, the text stays empty and showRefusal
            // decides what is left to do.
            const std::string text = texts.refused.empty()
                                         ? ZTCommunityReply::message(reply.get()).value_or("")
                                         : std::string(texts.refused);
            // Silences the toast only; the failure callback below still runs with the refusal.
            // Skipping showRefusal also skips hiding the indicator, so this flag does not go
            // together with showsIndicator.
            if (!texts.callerShowsRefusal)
                showRefusal(text, texts.showsIndicator);
            if (failure)
                failure(ZTCommunityReply::refusal(reply.get()));
            return;
        }
        // The toast comes before the callback, so a message the callback shows itself is the later
        // one.
        if (!texts.accepted.empty())
            Tools::showToastWithMessage(texts.accepted);
        if (success)
            success();
    };
}

// A transport failure of a change that has a failure text of its own.
Failure failedWithText(std::string_view text, Failure failure)
{
    // With no fixed text the callback is returned unwrapped and a transport failure causes no
    // toast here.
    if (text.empty())
        return failure;
    // Captures the view and not the characters, so the text must outlive the request.
    return [text, failure = std::move(failure)](const fnd::Error& error) {
        Tools::showToastWithMessage(text);
        if (failure)
            failure(error);
    };
}

// Runs a change from indicator to outcome. The same refused text serves both ways of failing, a
// reply with another code and a transport error, so the user sees one wording for both.
void change(std::string_view path, const Json& parameters, ChangeTexts texts, Done success, Failure failure,
            bool viaGet = false)
{
    if (texts.showsIndicator)
        Tools::showRequestHud();
    // Takes a copy of failure and must stay ahead of the next line, which moves it away; in the
    // other order the transport handler would wrap an empty callback.
    auto onFailure = failedWithText(texts.refused, failure);
    auto onReply = judged(texts, std::move(success), std::move(failure));
    // Effect::Change is passed because get would otherwise mark the request as a read.
    if (viaGet)
        get(parameters, path, std::move(onReply), std::move(onFailure), ZTHTTPRequest::Effect::Change);
    else
        post(parameters, path, std::move(onReply), std::move(onFailure));
}

// The toast for a topic the service did not take, chosen from its message.
std::string_view createRefusalText(const std::optional<std::string>& message)
{
    // The length texts are about titles only: "content too long" has no "title" in it and gives
    // kSendFailedText. The search is case-sensitive, so "Title too long" ends here as well.
    if (!message || message->find("title") == std::string::npos)
        return ZTCommunityClient::kSendFailedText;
    // "title too long" gives kTitleTooLongText and "title too short" the other one; a message
    // about the title with neither phrase falls through to the general text. A message holding
    // both phrases counts as too long.
    if (message->find("too long") != std::string::npos)
        return ZTCommunityClient::kTitleTooLongText;
    if (message->find("too short") != std::string::npos)
        return ZTCommunityClient::kTitleTooShortText;
    return ZTCommunityClient::kSendFailedText;
}

// {"topics": value} as a list of topics.
std::shared_ptr<ZTTopicHotEntity> topicList(const fnd::Json* topics)
{
    // A missing list stays null instead of becoming an empty record, so receivers have to check
    // the pointer.
    if (!topics)
        return nullptr;
    // The bare value is wrapped under "topics" because the entity reads a dictionary; that lets
    // pinned and ordinary topics share one parser.
    return ZTTopicHotEntity::fromDictionary(Json{{"topics", *topics}});
}

} // namespace

// ---- Topics and floors ----

void ZTCommunityClient::requestForGetHomeHotTopicsWithIsHasBanner(bool isHasBanner, int skip, int limit,
                                                                  Record<ZTV2HomeEntity> success, Failure failure)
{
    Json parameters = Json::object();
    // Sent as 1 or 0 in both cases, unlike the flags that go through putFlagWhenSet.
    parameters["is_contain_banner_topics"] = isHasBanner ? 1 : 0;
    putNonZero(parameters, "skip", skip);
    putNonZero(parameters, "limit", limit);
    get(parameters, Path::kHomeHotTopics, handOver(std::move(success)), std::move(failure));
}

void ZTCommunityClient::requestForGetTopicInfo(const OptionalText& topicId, Record<ZTTopicInfoEntity> success,
                                               Failure failure)
{
    // Without an id no request goes out and neither callback runs, so a caller must not wait for
    // an answer then.
    if (!topicId)
        return;
    Json parameters = Json::object();
    parameters["id"] = *topicId;
    get(parameters, Path::kTopicInfo, handOver(std::move(success)), std::move(failure));
}

void ZTCommunityClient::requestForTopTopicInGroup(const std::string& topicId, bool isTop, Done success,
                                                  Failure failure)
{
    Json parameters = Json::object();
    // The service reads the pin flag under "skip".
    parameters["skip"] = isTop ? 1 : 0;
    parameters["topic_id"] = topicId;
    // The final true sends the pin as a GET, still marked as a change. The empty texts mean no
    // toast on success and the service's message on a refusal.
    change(Path::kTopicPin, parameters, {}, std::move(success), std::move(failure), true);
}

void ZTCommunityClient::requestForDeleteTopic(const std::string& topicId, Done success, Failure failure)
{
    Json parameters = Json::object();
    parameters["id"] = topicId;
    change(Path::kTopicDelete, parameters, {}, std::move(success), std::move(failure));
}

// Does not use change, because success delivers the new topic and the refusal text is derived from
// the reply. A refusal is told by toast only; the failure callback is handed to the transport path
// alone.
void ZTCommunityClient::requestForCreateTopic(const OptionalText& groupId, const OptionalText& starId,
                                              const OptionalText& goodsId, const OptionalText& orderId,
                                              const std::string& title, const std::string& content,
                                              const OptionalText& imageIds, Record<ZTTopicEntity> success,
                                              Failure failure)
{
    Json parameters = Json::object();
    putText(parameters, "group_id", groupId);
    putText(parameters, "star_id", starId);
    putText(parameters, "good_id", goodsId);
    putText(parameters, "order_id", orderId);
    parameters["title"] = title;
    parameters["content"] = content;
    putText(parameters, "image_ids", imageIds);
    // Each branch of the reply handler below ends in a toast, which takes this indicator away.
    Tools::showRequestHud();
    post(
        parameters, Path::kTopicCreate,
        [success = std::move(success)](net::JsonValue reply) {
            const fnd::Json* topic = ZTCommunityReply::member(reply.get(), "topic");
            // Both conditions are needed: an accepted reply without a "topic" dictionary has
            // nothing to hand over and is treated like a refusal.
            if (topic && topic->is_object() && ZTCommunityReply::isAccepted(reply.get())) {
                auto record = ZTTopicEntity::fromDictionary(*topic);
                Tools::showToastWithMessage(kTopicCreatedText);
                if (success)
                    success(std::move(record));
                return;
            }
            // The service's message is used only to choose among fixed texts and is not itself
            // shown.
            Tools::showToastWithMessage(createRefusalText(ZTCommunityReply::message(reply.get())));
        },
        std::move(failure));
}

// Texts, flags and numbers at their "not given" values are left out, so a call with everything
// absent, false or zero sends an empty parameter object.
void ZTCommunityClient::requestForGetPostsWithIsContainGroup(bool isContainGroup, bool isContainHotPosts,
                                                             const OptionalText& topicId,
                                                             const OptionalText& publishedBy,
                                                             const OptionalText& sort, const OptionalText& lastSort,
                                                             int beginFloor, int skip, int limit,
                                                             Record<ZTPostsDataEntity> success, Failure failure)
{
    Json parameters = Json::object();
    putFlagWhenSet(parameters, "is_contain_group", isContainGroup);
    putFlagWhenSet(parameters, "is_contain_hot_posts", isContainHotPosts);
    putText(parameters, "topic_id", topicId);
    putText(parameters, "published_by", publishedBy);
    putText(parameters, "sort", sort);
    putText(parameters, "last_sort", lastSort);
    putNonZero(parameters, "begin_floor", beginFloor);
    putNonZero(parameters, "skip", skip);
    putNonZero(parameters, "limit", limit);
    get(
        parameters, Path::kTopicPosts,
        [success = std::move(success)](net::JsonValue reply) {
            // Runs for whatever reply comes, before the callback; the other way round it would
            // take away a message the callback had just shown.
            Tools::hideHudMessage();
            if (success)
                success(replyRecord<ZTPostsDataEntity>(reply));
        },
        std::move(failure));
}

// Favours a topic at the fixed floor 1 and sends its id under "topic_id". The overload below takes
// the floor from the caller and uses "topic_ids"; path, toasts and indicator are the same.
void ZTCommunityClient::requestForFavorWithTopicIds(const std::string& topicId, Done success, Failure failure)
{
    Json parameters = Json::object();
    parameters["topic_id"] = topicId;
    parameters["floor"] = 1;
    change(Path::kTopicFavor, parameters, {kFavorSucceededText, kFavorFailedText, true}, std::move(success),
           std::move(failure));
}

// The floor is sent as given, 0 included, since it does not pass through putNonZero.
void ZTCommunityClient::requestForFavorWithTopicIds(const std::string& topicId, int floor, Done success,
                                                    Failure failure)
{
    Json parameters = Json::object();
    parameters["topic_ids"] = topicId;
    parameters["floor"] = floor;
    change(Path::kTopicFavor, parameters, {kFavorSucceededText, kFavorFailedText, true}, std::move(success),
           std::move(failure));
}

// Sends no floor, only the id. The fixed texts replace the service's message on a refusal, and the
// indicator goes away with whichever toast ends the call.
void ZTCommunityClient::requestForUnFavorWithTopicIds(const std::string& topicId, Done success, Failure failure)
{
    Json parameters = Json::object();
    parameters["topic_ids"] = topicId;
    change(Path::kTopicUnfavor, parameters, {kUnfavorSucceededText, kUnfavorFailedText, true}, std::move(success),
           std::move(failure));
}

// Silent on success, so the screen must show the new state from its success callback. A refusal
// shows the service's message, when it has one.
void ZTCommunityClient::requestForLikeWithTopicIds(const std::string& topicId, Done success, Failure failure)
{
    Json parameters = Json::object();
    parameters["topic_id"] = topicId;
    change(Path::kTopicLike, parameters, {}, std::move(success), std::move(failure));
}

void ZTCommunityClient::requestForUnLikeWithTopicIds(const std::string& topicId, Done success, Failure failure)
{
    Json parameters = Json::object();
    parameters["topic_id"] = topicId;
    change(Path::kTopicUnlike, parameters, {}, std::move(success), std::move(failure));
}

// Goes to the like path for a single post, despite the "favor" in its name, and like the topic
// like it has no success toast and no indicator.
void ZTCommunityClient::requestForFavorWithPostIds(const std::string& postId, Done success, Failure failure)
{
    Json parameters = Json::object();
    parameters["post_id"] = postId;
    change(Path::kPostLike, parameters, {}, std::move(success), std::move(failure));
}

void ZTCommunityClient::requestForUnFavorWithPostIds(const std::string& postId, Done success, Failure failure)
{
    Json parameters = Json::object();
    parameters["post_id"] = postId;
    change(Path::kPostUnlike, parameters, {}, std::move(success), std::move(failure));
}

// Sends a reply to a topic and returns the new post. As with creating a topic, a refusal ends in a
// toast, and the failure callback is given only to the transport path.
void ZTCommunityClient::requestForReplyWithTopicId(const std::string& topicId, const std::string& content,
                                                   const OptionalText& imageIds, int repliedFloor,
                                                   Record<ZTPostEntity> success, Failure failure)
{
    // Stops an empty reply when the picture list is given but empty too. It returns before the
    // indicator goes up, so there is nothing to take down, and neither callback runs.
    if (imageIds && imageIds->empty() && content.empty()) {
        Tools::showToastWithMessage(kEmptyReplyText);
        return;
    }
    Json parameters = Json::object();
    // A repliedFloor of 0 sends no key, so the request then names no floor being answered.
    putNonZero(parameters, "replied_floor", repliedFloor);
    parameters["content"] = content;
    putText(parameters, "image_ids", imageIds);
    parameters["topic_id"] = topicId;
    Tools::showRequestHud();
    post(
        parameters, Path::kPostReply,
        [success = std::move(success)](net::JsonValue reply) {
            if (!ZTCommunityReply::isAccepted(reply.get())) {
                // No message: the toast only takes the loading message away.
                Tools::showToastWithMessage(ZTCommunityReply::message(reply.get()).value_or(""));
                return;
            }
            Tools::showToastWithMessage(kTopicCreatedText);
            // The record is made from the reply's "post" member, not from the whole reply as in
            // the reads.
            if (success)
                success(replyRecord<ZTPostEntity>(reply, "post"));
        },
        std::move(failure));
}

// Both outcomes have a fixed toast, so the service's own message is not shown for a refused
// deletion; the failure callback still receives the refusal. No indicator is shown.
void ZTCommunityClient::requestForDeleteReplyWithPostID(const std::string& postId, Done success, Failure failure)
{
    Json parameters = Json::object();
    parameters["id"] = postId;
    change(Path::kPostDelete, parameters, {kPostDeletedText, kPostDeleteFailedText, false}, std::move(success),
           std::move(failure));
}

// ---- Groups, a member's topics, messages, pictures ----

void ZTCommunityClient::requestRecommendColumnsWithSkip(int skip, int limit, Record<ZTRecomGroupsEntity> success,
                                                        Failure failure)
{
    Json parameters = Json::object();
    putNonZero(parameters, "skip", skip);
    putNonZero(parameters, "limit", limit);
    parameters["type"] = "hot_group";
    // Copied before the reply handler's capture moves failure away, because a reply that cannot be
    // parsed and a transport failure both have to reach the caller.
    auto onFailure = failure;
    get(
        parameters, Path::kRecommendList,
        [success = std::move(success), failure = std::move(failure)](net::JsonValue reply) {
            fnd::Error error;
            // Unlike the reads through handOver, this one reports a reply that gives no record as
            // a failure, with the parser's error. The reply's code is not looked at.
            auto record = reply ? ZTRecomGroupsEntity::fromDictionary(*reply, &error) : nullptr;
            if (!record) {
                // With no reply the parser never ran and error is still blank, so it is filled in
                // here.
                if (!reply)
                    error = entity::notADictionaryError();
                if (failure)
                    failure(error);
                return;
            }
            if (success)
                success(std::move(record));
        },
        std::move(onFailure));
}

void ZTCommunityClient::requestForGetGroupInfo(const std::string& groupId, Record<ZTGroupInfoEntity> success,
                                               Failure failure)
{
    Json parameters = Json::object();
    parameters["id"] = groupId;
    get(parameters, Path::kGroupInfo, handOver(std::move(success)), std::move(failure));
}

// Delivers two lists from one reply, the pinned topics first and the ordinary ones second. The
// reply's code is not checked, so a refused reply still reaches the success callback, with null
// for each list it lacks.
void ZTCommunityClient::requestForGetGroupTopics(const std::string& groupId, int limit,
                                                 const OptionalText& selectType, const OptionalText& lastSort,
                                                 const OptionalText& sort, int skip, bool isHome,
                                                 GroupTopics success, Failure failure)
{
    Json parameters = Json::object();
    parameters["group_id"] = groupId;
    putText(parameters, "last_sort", lastSort);
    putText(parameters, "sort", sort);
    putText(parameters, "select_type", selectType);
    putNonZero(parameters, "limit", limit);
    putNonZero(parameters, "skip", skip);
    putFlagWhenSet(parameters, "is_home", isHome);
    get(
        parameters, Path::kGroupTopics,
        [success = std::move(success)](net::JsonValue reply) {
            // Each list is looked up separately, so a group without pinned topics gives a null
            // first list while the second is still delivered.
            auto pinned = topicList(ZTCommunityReply::member(reply.get(), "top_topics"));
            auto topics = topicList(ZTCommunityReply::member(reply.get(), "topics"));
            if (success)
                success(std::move(pinned), std::move(topics));
        },
        [failure = std::move(failure)](const fnd::Error& error) {
            // An error without a text has nothing to add to what the request layer showed.
            if (!error.message.empty())
                Tools::showToastWithMessage(error.message);
            // Runs whether or not a toast was shown, so the caller should not show the same
            // message again.
            if (failure)
                failure(error);
        });
}

// The order is fixed by this method and cannot be chosen by the caller. The path constant is the
// one used for creating a topic; here it is read with GET.
void ZTCommunityClient::requestForGetUserCreateTopics(const std::string& userId, const OptionalText& lastSort,
                                                      int limit, Record<ZTTopicHotEntity> success, Failure failure)
{
    Json parameters = Json::object();
    parameters["user_id"] = userId;
    putText(parameters, "last_sort", lastSort);
    // Written directly, so a limit of 0 is sent as 0 and not left out as in the other lists.
    parameters["limit"] = limit;
    parameters["sort"] = kLatestPostTimeDesc;
    get(parameters, Path::kTopicCreate, handOver(std::move(success)), std::move(failure));
}

void ZTCommunityClient::requsetForDeleteMessageByID(const std::string& messageId, Done success, Failure failure)
{
    Json parameters = Json::object();
    parameters["ids"] = messageId;
    // Only the one flag is named; the remaining members keep their defaults, so there are no texts
    // and no indicator. The screen must therefore report a refusal or a transport failure from its
    // failure callback.
    change(Path::kMessageDelete, parameters, {.callerShowsRefusal = true}, std::move(success), std::move(failure));
}

// Uploads pictures together with their parameters. In contrast to creating a topic, a refused
// upload also reaches the failure callback, so a caller learns of every reply that was not
// accepted.
void ZTCommunityClient::requestForUploadImages(const std::vector<ui::Image>& images, const OptionalText& place,
                                               const OptionalText& bucket, bool isShowHud, bool isWatermark,
                                               Record<ZTUpLoadEntity> success, Failure failure)
{
    Json parameters = Json::object();
    putText(parameters, "place", place);
    putText(parameters, "bucket", bucket);
    parameters["is_watermark"] = isWatermark ? 1 : 0;
    // The flag governs showing only; both handlers hide the loading message regardless, which also
    // removes one that the caller put up before the call.
    if (isShowHud)
        Tools::showHudWithMessage(std::string(kUploadingText));
    ZTBaseRequest::communityRequestForUpLoadImage(
        images, Path::kStorageUpload, &parameters,
        [success = std::move(success), failure](net::JsonValue reply) {
            // Has to come before the refusal toast below, since hiding afterwards could take the
            // toast away.
            Tools::hideHudMessage();
            if (!ZTCommunityReply::isAccepted(reply.get())) {
                // False, because the indicator has just been hidden; a refusal without a message
                // then shows nothing.
                showRefusal(ZTCommunityReply::message(reply.get()).value_or(""), false);
                if (failure)
                    failure(ZTCommunityReply::refusal(reply.get()));
                return;
            }
            if (success)
                success(replyRecord<ZTUpLoadEntity>(reply));
        },
        [failure](const fnd::Error& error) {
            // No toast is shown here for a transport failure: the loading message goes and the
            // error is left to the callback.
            Tools::hideHudMessage();
            if (failure)
                failure(error);
        });
}
