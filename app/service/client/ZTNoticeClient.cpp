/*
 * Pages through notices for one instance and sends the member's message requests through static
 * methods that keep no state. A notice request carries the current generation; its reply, if the
 * client still lives and no later page 1 was asked, reaches noticeReplyArrived(), which updates
 * messageList_, noticeArray_ and page_ and reports through changed(). The static methods hand
 * replies straight to their callbacks, except that message lists are first turned into a record
 * and a clear is first judged by its code.
 */
#include "app/service/client/ZTNoticeClient.h"

#include "app/service/client/ZTCommunityPaths.h"
#include "app/service/client/ZTCommunityReply.h"
#include "app/service/entity/ZTMyMessageEntity.h"
#include "app/service/request/ZTBaseRequest.h"
#include "app/service/request/ReplyRecord.h"
#include "platform/foundation/JsonFull.h"
#include "platform/foundation/Log.h"

namespace {

using fnd::Json;

// Notices and messages are personal: debug level only.
void logReply(std::string_view prefix, const net::JsonValue& reply)
{
    // Tested here because dump() builds the whole text before logDebug() could discard it.
    if (fnd::logThreshold() > fnd::LogLevel::Debug)
        return;
    fnd::logDebug(std::string(prefix) + (reply ? reply->dump(2) : std::string("(none)")));
}

// The record goes to success without a look at the reply's "code", so callers must be ready for a
// refused reply here too.
ZTHTTPRequest::Success messagesOf(ZTNoticeClient::Messages success, bool logs)
{
    return [success = std::move(success), logs](net::JsonValue reply) {
        if (logs)
            logReply("", reply);
        if (success)
            success(replyRecord<ZTMyMessageEntity>(reply));
    };
}

} // namespace

ZTNoticeClient::ZTNoticeClient() = default;

std::shared_ptr<ZTNoticeClient> ZTNoticeClient::create() { return std::shared_ptr<ZTNoticeClient>(new ZTNoticeClient()); }
ZTNoticeClient::~ZTNoticeClient() = default;

const std::vector<fnd::Json>& ZTNoticeClient::noticeArray() const { return noticeArray_; }

void ZTNoticeClient::changed(Property property)
{
    if (changeHandler_)
        changeHandler_(property);
}

void ZTNoticeClient::cmsRequestNoticeMessagePage(long page, Reply success, Failure failure)
{
    Json parameters = Json::object();
    parameters["page"] = std::to_string(page);
    parameters["limit"] = kNoticePageSize;
    const std::string query = severExchangeForRequest(ZTContentQuery::kNoticeList, parameters);
    if (page == 1)
        ++generation_;
    std::weak_ptr<ZTNoticeClient> weak = weak_from_this();
    ZTBaseRequest::cmsRequestForGetWithRequestURL(
        query, false, false,
        [weak, page, generation = generation_, success = std::move(success)](net::JsonValue reply) {
            // The locked pointer keeps the client alive until noticeReplyArrived() returns, even
            // if a handler or success drops the owner's last reference.
            auto self = weak.lock();
            if (self && generation == self->generation_)
                self->noticeReplyArrived(page, std::move(reply), success);
        },
        [failure = std::move(failure)](const fnd::Error& error) {
            // Tests neither the client nor the generation, so a failure is reported even after the
            // client is gone or a newer page 1 was asked.
            if (failure)
                failure(error);
        });
}

void ZTNoticeClient::noticeReplyArrived(long page, net::JsonValue reply, const Reply& success)
{
    messageList_ = reply;
    // The handler runs here while noticeArray() and page() still hold the state from before this
    // reply.
    changed(Property::MessageList);

    // Gathers making, emptying and growing into at most one NoticeArray call. A first page 1 with
    // 10 notices makes and fills the array but reports once; a page 2 with an empty list reports
    // nothing, yet still sets page_ to 2 and calls success.
    bool arrayChanged = false;
    if (!hasNoticeArray_) {
        hasNoticeArray_ = true;
        arrayChanged = true;
    }
    if (page == 1 && !noticeArray_.empty()) {
        noticeArray_.clear();
        arrayChanged = true;
    }

    const Json* data = ZTCommunityReply::member(reply.get(), "data");
    if (!data || !data->is_array()) {
        // The list of a page 1 is gone: the next page to ask for is 1 again.
        if (page == 1)
            page_ = 0;
        if (arrayChanged)
            changed(Property::NoticeArray);
        return;
    }
    for (const auto& notice : *data)
        noticeArray_.push_back(notice);
    if (!data->empty())
        arrayChanged = true;
    // Set before the handler runs, so a handler that asks for page() + 1 gets the following page.
    // A page 2 without a list returns above, so page_ stays 1 and page 2 is asked for again.
    page_ = page;
    if (arrayChanged)
        changed(Property::NoticeArray);
    logReply("messageList = ", reply);
    if (success)
        success(reply);
}

// ---- The member's messages ----

void ZTNoticeClient::requestMessage(bool isOfficial, int type, int subtype, int status,
                                    const std::optional<std::string>& lastSort, int limit, Messages success,
                                    Failure failure)
{
    Json parameters = Json::object();
    parameters["is_official"] = isOfficial ? 1 : 0;
    if (type != 0)
        parameters["type"] = type;
    if (subtype != 0)
        parameters["subtype"] = subtype;
    if (status != 0)
        parameters["status"] = status;
    if (lastSort)
        parameters["last_sort"] = *lastSort;
    if (limit != 0)
        parameters["limit"] = limit;
    ZTBaseRequest::communityRequestForGetWithParameters(&parameters, ZTCommunityPath::kMessageList, false, false,
                                                        messagesOf(std::move(success), true), std::move(failure));
}

void ZTNoticeClient::requestUnreadMessageSuccess(Messages success, Failure failure)
{
    Json parameters = Json::object();
    parameters["is_official"] = 0;
    // requestMessage() leaves out a status of 0, so the filter for unread messages has to be put
    // here directly.
    parameters["status"] = 0;
    ZTBaseRequest::communityRequestForGetWithParameters(&parameters, ZTCommunityPath::kMessageList, false, false,
                                                        messagesOf(std::move(success), false), std::move(failure));
}

void ZTNoticeClient::requestSetMessageStatus(const std::optional<std::string>& ids, Reply success, Failure failure)
{
    Json parameters = Json::object();
    if (ids)
        parameters["ids"] = *ids;
    parameters["status"] = 1;
    ZTBaseRequest::communityRequestForPostWithParameters(&parameters, ZTCommunityPath::kMessageSetStatus, false,
                                                         false, std::move(success), std::move(failure));
}

void ZTNoticeClient::requestDeleteAllMessage(Reply success, Failure failure)
{
    Json parameters = Json::object();
    parameters["display_type"] = kDisplayTypeMessage;
    // The callback is needed twice: for a refused reply and for a failed request. It is copied
    // first because the lambda moves from failure, and the order in which the arguments are
    // evaluated is not fixed.
    auto onFailure = failure;
    ZTBaseRequest::communityRequestForPostWithParameters(
        &parameters, ZTCommunityPath::kMessageClear, false, false,
        [success = std::move(success), failure = std::move(failure)](net::JsonValue reply) {
            if (!ZTCommunityReply::isAccepted(reply.get())) {
                if (failure)
                    failure(ZTCommunityReply::refusal(reply.get()));
                return;
            }
            if (success)
                success(std::move(reply));
        },
        std::move(onFailure));
}

void ZTNoticeClient::requestForSetMessageStatus(Reply success, Failure failure)
{
    ZTBaseRequest::communityRequestForPostWithParameters(nullptr, ZTCommunityPath::kMessageSetAllRead, false, false,
                                                         std::move(success), std::move(failure));
}
