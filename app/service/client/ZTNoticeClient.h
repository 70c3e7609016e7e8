#pragma once

// The messages tab's client. An instance pages through the partner's notices
// (content service) and keeps what arrived; class-level operations list,
// count, mark read and delete all of the member's own messages (community
// service, no indicator, no toasts).
//
// Who shows a refusal: the screen. The client shows nothing; a refused
// "clear" reaches the failure callback with the service's message for the
// screen to show, once; the other replies are judged by their callers.

#include "app/service/request/ZTBaseClient.h"
#include "platform/foundation/Error.h"
#include "platform/foundation/Json.h"
#include "platform/net/HTTPSessionManager.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct ZTMyMessageEntity;

class ZTNoticeClient : public ZTBaseClient, public std::enable_shared_from_this<ZTNoticeClient> {
public:
    using Failure = std::function<void(const fnd::Error&)>;
    // The reply as the wrapper delivers it (null for an empty body).
    using Reply = std::function<void(net::JsonValue)>;
    using Messages = std::function<void(std::shared_ptr<ZTMyMessageEntity>)>;

    static constexpr long kNoticePageSize = 10;
    static constexpr std::string_view kDisplayTypeMessage = "message";

    // ---- The notices (an instance made by create(): replies reach it weakly) ----

    enum class Property { MessageList, NoticeArray };

    // The only way to make one: replies reach the client through
    // weak_from_this(), which a client made by value would never answer.
    static std::shared_ptr<ZTNoticeClient> create();
    ~ZTNoticeClient();
    ZTNoticeClient(const ZTNoticeClient&) = delete;
    ZTNoticeClient& operator=(const ZTNoticeClient&) = delete;

    // Asks for one page of notices ("page" as decimal text, "limit" 10). On a
    // reply: keeps it as messageList, makes noticeArray when there is none,
    // empties it for page 1, then, when the reply's "data" is a list, appends
    // its items and calls success with the reply. Any other reply calls
    // nothing. A failed request changes nothing, so the same page can be
    // asked for again; it calls failure when one is given. A page 1 starts
    // the list afresh: the reply to a page asked before it is dropped whole
    // (nothing kept, emptied, appended or called), so no page of the older
    // list lands in the new one.
    void cmsRequestNoticeMessagePage(long page, Reply success, Failure failure = {});

    // The last notice reply, kept whole; null before the first.
    const net::JsonValue& messageList() const { return messageList_; }
    // Every notice since the last page 1, in arrival order; empty (and
    // hasNoticeArray() false) before the first reply.
    const std::vector<fnd::Json>& noticeArray() const;
    bool hasNoticeArray() const { return hasNoticeArray_; }
    // The number of the last page whose notices arrived; 0 before any, and
    // again after a page 1 that brought no list. The next page to ask for
    // is page() + 1.
    long page() const { return page_; }

    // Called after each change of a property: messageList first, then
    // noticeArray when it was made, emptied or grown by the same reply.
    void setChangeHandler(std::function<void(Property)> handler) { changeHandler_ = std::move(handler); }

    // ---- The member's messages ----

    // GET "message/list": "is_official" 1 or 0 always; "type", "subtype" and
    // "status" when not 0 (status 0 therefore asks for every status);
    // "last_sort" when given; "limit" when not 0.
    static void requestMessage(bool isOfficial, int type, int subtype, int status,
                               const std::optional<std::string>& lastSort, int limit, Messages success,
                               Failure failure);
    // The unread messages: "is_official" 0 and "status" 0.
    static void requestUnreadMessageSuccess(Messages success, Failure failure);
    // POST "message/set_status": "ids" when given, "status" 1. The caller
    // judges the reply.
    static void requestSetMessageStatus(const std::optional<std::string>& ids, Reply success, Failure failure);
    // POST "message/clear" with "display_type" "message". A reply with a
    // non-zero code deleted nothing: it goes to failure as an error of
    // ZTCommunityReply::kRefusedDomain (the caller shows its own text).
    static void requestDeleteAllMessage(Reply success, Failure failure);
    // POST "message/set_status_to_read" with no parameters: every message
    // read. The caller judges the reply.
    static void requestForSetMessageStatus(Reply success, Failure failure);

private:
    ZTNoticeClient();
    void noticeReplyArrived(long page, net::JsonValue reply, const Reply& success);
    void changed(Property property);

    net::JsonValue messageList_;
    std::vector<fnd::Json> noticeArray_;
    bool hasNoticeArray_ = false;
    long page_ = 0;
    // Raised by every request for page 1.
    std::uint64_t generation_ = 0;
    std::function<void(Property)> changeHandler_;
};
