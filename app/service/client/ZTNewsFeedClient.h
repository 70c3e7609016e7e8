#pragma once

// The partner's news pages and news search. An instance keeps the replies
// for its owner (the news list model): the last page and the last search
// reply, and every item loaded since the last first page. Change callbacks
// tell the owner when a property was replaced (for the arrays: first made;
// emptying and appending change them in place).
//
// Made only by create() (replies reach it weakly): a reply that arrives
// after the client is gone is dropped. A failed request changes nothing and calls nothing (the
// content wrapper posts "REQUESTFAILURE"), so the owner asks for the same
// page again to retry; a page that arrived is appended once.
//
// Every request for a page 1 starts the list afresh: the reply to a request
// of the same list asked before it (a pull-up, or an earlier search) is
// dropped whole when it comes: nothing is kept, emptied, appended, posted or
// called, so no page of an older list lands in the new one. The later
// request's own answer (or its failure) ends the owner's refreshing.

#include "app/service/request/ZTBaseClient.h"
#include "platform/foundation/Json.h"
#include "platform/net/HTTPSessionManager.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

class ZTNewsFeedClient : public ZTBaseClient, public std::enable_shared_from_this<ZTNewsFeedClient> {
public:
    // Posted with no object by a first search page that found nothing (before
    // "hiddenLoadingView"), and by any search reply without a list.
    static constexpr std::string_view kShowMessageNotification = "KNotification_showMessage";
    static constexpr std::string_view kReloadDataNotification = "RELOADDATA";

    static constexpr int kNewsPageLimit = 10;
    static constexpr int kSearchPageLimit = 5;

    using Success = std::function<void(const fnd::Json& reply)>;

    // The only way to make one: replies reach the client through
    // weak_from_this(), which a client made by value would never answer.
    static std::shared_ptr<ZTNewsFeedClient> create();
    ~ZTNewsFeedClient();
    ZTNewsFeedClient(const ZTNewsFeedClient&) = delete;
    ZTNewsFeedClient& operator=(const ZTNewsFeedClient&) = delete;

    // A page of news: "page" as decimal text, "limit" 10. The reply replaces
    // dataList; page 1 empties newsArray; a reply whose "data" is a list has
    // its items appended and goes to success, any other reply stops there.
    void cmsRequestForNewsFeedDataPage(std::int64_t page, Success success);
    // A page of found news: "search" = the keywords (each value encoded on
    // its own, so "&" or "=" stay inside it), "page" as decimal text, "limit"
    // 5. The reply replaces searchList; a first page whose "data" is the
    // empty text posts "KNotification_showMessage" then "hiddenLoadingView";
    // page 1 empties searchArray; a list is appended and goes to success,
    // anything else posts "RELOADDATA".
    void cmsRequestForSearchPage(std::int64_t page, const std::string& keywords, Success success);

    // The last news-page reply and the last search reply (none before one).
    const net::JsonValue& dataList() const { return dataList_; }
    const net::JsonValue& searchList() const { return searchList_; }
    // The items loaded since the last first page (none before the first reply).
    const fnd::Json* newsArray() const { return newsArray_.get(); }
    const fnd::Json* searchArray() const { return searchArray_.get(); }
    // Replaces the hit at `index` (nothing past the hits).
    void setSearchItem(std::size_t index, fnd::Json item);

    // Change callbacks (standing in for observing the properties), called on
    // the main run loop after the change.
    std::function<void()> dataListChanged;
    std::function<void()> searchListChanged;
    std::function<void()> newsArrayChanged;
    std::function<void()> searchArrayChanged;

private:
    ZTNewsFeedClient();
    void newsPageArrived(std::int64_t page, net::JsonValue reply, const Success& success);
    void searchPageArrived(std::int64_t page, net::JsonValue reply, const Success& success);

    // Raised by every request for a page 1 of the news, of a search.
    std::uint64_t newsGeneration_ = 0;
    std::uint64_t searchGeneration_ = 0;
    net::JsonValue dataList_;
    net::JsonValue searchList_;
    std::unique_ptr<fnd::Json> newsArray_;
    std::unique_ptr<fnd::Json> searchArray_;
};
