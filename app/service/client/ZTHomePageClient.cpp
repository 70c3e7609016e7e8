/*
 * Builds partner queries with severExchangeForRequest and sends them as GETs through
 * ZTBaseRequest. The game information and the tiles pass their reply to the caller's callback
 * through handOver. The software list is stored on the instance first, then announced by
 * softwareDataChanged and after it by the notification, so a listener to either reads the new
 * list.
 */
#include "app/service/client/ZTHomePageClient.h"

#include "app/account/User.h"
#include "app/service/client/ZTPartnerQueries.h"
#include "app/service/request/ZTBaseRequest.h"
#include "platform/foundation/JsonFull.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/NotificationCenter.h"

namespace {

using fnd::Json;

// Adapts a callback taking a reference to the request's reply, which may be empty: an empty one
// arrives as a null Json, and an unset callback is skipped.
ZTHTTPRequest::Success handOver(ZTHomePageClient::Success success)
{
    return [success = std::move(success)](net::JsonValue reply) {
        static const Json none;
        if (success)
            success(reply ? *reply : none);
    };
}

} // namespace

ZTHomePageClient::ZTHomePageClient() = default;

// The constructor is private, which std::make_shared cannot reach, hence the plain new.
std::shared_ptr<ZTHomePageClient> ZTHomePageClient::create() { return std::shared_ptr<ZTHomePageClient>(new ZTHomePageClient()); }
ZTHomePageClient::~ZTHomePageClient() = default;

void ZTHomePageClient::cmsRequestForSoftwareData()
{
    const auto user = User::defauleUser()->unarchiverUserInfo();
    // Both texts are dereferenced below, so this check must stay ahead of them.
    if (!user || !user->userId || !user->userName)
        return;
    Json parameters = Json::object();
    parameters["from"] = "ios";
    parameters["id"] = *user->userId;
    parameters["name"] = *user->userName;
    const std::string request = severExchangeForRequest(ZTPartnerQuery::kSoftwareList, parameters);
    std::weak_ptr<ZTHomePageClient> weak = weak_from_this();
    ZTBaseRequest::cmsRequestForGetWithRequestURL(
        request, false, false,
        [weak](net::JsonValue reply) {
            // The locked pointer keeps the client alive to the end of the handler, even if
            // softwareDataChanged releases the last outside owner.
            auto self = weak.lock();
            if (!self)
                return;
            self->softwareData_ = std::move(reply);
            if (self->softwareDataChanged)
                self->softwareDataChanged();
            fnd::logDebug("software list: " + (self->softwareData_ ? self->softwareData_->dump() : std::string()));
            fnd::NotificationCenter::defaultCenter().post(kRefreshEndNotification);
        },
        nullptr);
}

void ZTHomePageClient::cmsRequestForGameInfo(const std::string& downloadId, Success success, Failure failure)
{
    Json parameters = Json::object();
    parameters["download_id"] = downloadId;
    ZTBaseRequest::cmsRequestForGetWithRequestURL(severExchangeForRequest(ZTPartnerQuery::kGameInfo, parameters), true,
                                                  true, handOver(std::move(success)), std::move(failure));
}

void ZTHomePageClient::cmsRequestForItemsSuccess(Success success, Failure failure)
{
    const std::string request = severExchangeForRequest(ZTPartnerQuery::kContentTiles, Json::object());
    ZTBaseRequest::cmsRequestForGetWithRequestURL(request, false, false, handOver(std::move(success)),
                                                  std::move(failure));
}
