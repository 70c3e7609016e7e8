/*
 * Loads the partner's news and news-search pages and gathers them into growing lists. Each request
 * method builds a query, raises its list's generation for a page 1, and sends the query with a
 * callback that holds the client weakly. A reply of the current generation goes to
 * newsPageArrived() or searchPageArrived(), which stores it, makes or empties the array, appends
 * the items and then calls success. News and search keep separate generations and arrays, so
 * starting one afresh leaves the other's pending replies valid.
 */
#include "app/service/client/ZTNewsFeedClient.h"

#include "app/service/client/ZTPartnerQueries.h"
#include "app/service/request/ZTBaseRequest.h"
#include "platform/foundation/JsonFull.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/NotificationCenter.h"

namespace {

using fnd::Json;

// Returns a reference into the reply, so the caller must keep the reply alive while using it. A
// null reply, one that is not an object or one without "data" gives the shared static value, since
// a reference to a local would dangle.
const Json& dataOf(const net::JsonValue& reply)
{
    static const Json none;
    if (!reply || !reply->is_object())
        return none;
    auto it = reply->find("data");
    return it == reply->end() ? none : *it;
}

void notify(std::function<void()>& changed)
{
    if (changed)
        changed();
}

// Appends the items of `data` to `array`, keeping the order.
void append(Json& array, const Json& data)
{
    for (const Json& item : data)
        array.push_back(item);
}

const Json& replyOrNull(const net::JsonValue& reply)
{
    static const Json none;
    return reply ? *reply : none;
}

} // namespace

ZTNewsFeedClient::ZTNewsFeedClient() = default;

std::shared_ptr<ZTNewsFeedClient> ZTNewsFeedClient::create() { return std::shared_ptr<ZTNewsFeedClient>(new ZTNewsFeedClient()); }
ZTNewsFeedClient::~ZTNewsFeedClient() = default;

void ZTNewsFeedClient::cmsRequestForNewsFeedDataPage(std::int64_t page, Success success)
{
    Json parameters = Json::object();
    parameters["page"] = std::to_string(page);
    parameters["limit"] = kNewsPageLimit;
    const std::string request = severExchangeForRequest(ZTPartnerQuery::kNewsList, parameters);
    // Raised before the callback below captures it, so this request carries the new number. With a
    // page 3 pending under generation 4, asking for page 1 makes it 5, and the page 3 reply then
    // fails the comparison of 4 with 5.
    if (page == 1)
        ++newsGeneration_;
    std::weak_ptr<ZTNewsFeedClient> weak = weak_from_this();
    ZTBaseRequest::cmsRequestForGetWithRequestURL(
        request, false, false,
        [weak, page, generation = newsGeneration_, success = std::move(success)](net::JsonValue reply) {
            auto self = weak.lock();
            if (self && generation == self->newsGeneration_)
                self->newsPageArrived(page, std::move(reply), success);
        },
        nullptr);
}

void ZTNewsFeedClient::cmsRequestForSearchPage(std::int64_t page, const std::string& keywords, Success success)
{
    Json parameters = Json::object();
    parameters["search"] = keywords;
    parameters["page"] = std::to_string(page);
    parameters["limit"] = kSearchPageLimit;
    const std::string request = severExchangeForRequest(ZTPartnerQuery::kNewsSearch, parameters);
    if (page == 1)
        ++searchGeneration_;
    std::weak_ptr<ZTNewsFeedClient> weak = weak_from_this();
    ZTBaseRequest::cmsRequestForGetWithRequestURL(
        request, true, false,
        [weak, page, generation = searchGeneration_, success = std::move(success)](net::JsonValue reply) {
            auto self = weak.lock();
            if (self && generation == self->searchGeneration_)
                self->searchPageArrived(page, std::move(reply), success);
        },
        nullptr);
}

void ZTNewsFeedClient::setSearchItem(std::size_t index, Json item)
{
    // The null test comes first because there is no array before the first search reply.
    // searchArrayChanged is not called for a replaced hit.
    if (searchArray_ && index < searchArray_->size())
        (*searchArray_)[index] = std::move(item);
}

void ZTNewsFeedClient::newsPageArrived(std::int64_t page, net::JsonValue reply, const Success& success)
{
    dataList_ = reply;
    notify(dataListChanged);
    fnd::logDebug("news page " + std::to_string(page) + ": " + replyOrNull(reply).dump());
    if (!newsArray_) {
        newsArray_ = std::make_unique<Json>(Json::array());
        notify(newsArrayChanged);
    }
    // Emptied before "data" is checked, so a page 1 without a list leaves no old items behind.
    if (page == 1)
        newsArray_->clear();
    const Json& data = dataOf(reply);
    if (!data.is_array())
        return;
    append(*newsArray_, data);
    fnd::logDebug("news items: " + std::to_string(newsArray_->size()));
    if (success)
        success(replyOrNull(reply));
}

void ZTNewsFeedClient::searchPageArrived(std::int64_t page, net::JsonValue reply, const Success& success)
{
    searchList_ = reply;
    notify(searchListChanged);
    fnd::logDebug("news search page " + std::to_string(page) + ": " + replyOrNull(reply).dump());
    const Json& data = dataOf(reply);
    auto& center = fnd::NotificationCenter::defaultCenter();
    // This branch does not return: the empty text is no list either, so the same reply goes on to
    // empty the array and post "RELOADDATA", and success is not called.
    if (data.is_string() && data.get<std::string>().empty() && page == 1) {
        center.post(kShowMessageNotification);
        center.post(ZTBaseRequest::kHiddenLoadingViewNotification);
    }
    if (!searchArray_) {
        searchArray_ = std::make_unique<Json>(Json::array());
        notify(searchArrayChanged);
    }
    if (page == 1)
        searchArray_->clear();
    if (!data.is_array()) {
        center.post(kReloadDataNotification);
        return;
    }
    append(*searchArray_, data);
    fnd::logDebug("found news items: " + std::to_string(searchArray_->size()));
    if (success)
        success(replyOrNull(reply));
}
