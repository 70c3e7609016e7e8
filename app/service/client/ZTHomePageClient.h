#pragma once

// The partner's games and the home page's content tiles. An instance keeps
// the last software list for its owner (the home page model), with a change
// callback; the game information and the tiles are class-level requests that
// hand over the reply.

#include "app/service/request/ZTBaseClient.h"
#include "platform/foundation/Error.h"
#include "platform/foundation/Json.h"
#include "platform/net/HTTPSessionManager.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>

class ZTHomePageClient : public ZTBaseClient, public std::enable_shared_from_this<ZTHomePageClient> {
public:
    // Posted with no object once a software list arrived.
    static constexpr std::string_view kRefreshEndNotification = "refreshEnd";

    using Success = std::function<void(const fnd::Json& reply)>;
    using Failure = std::function<void(const fnd::Error&)>;

    // The only way to make one: replies reach the client through
    // weak_from_this(), which a client made by value would never answer.
    static std::shared_ptr<ZTHomePageClient> create();
    ~ZTHomePageClient();
    ZTHomePageClient(const ZTHomePageClient&) = delete;
    ZTHomePageClient& operator=(const ZTHomePageClient&) = delete;

    // The partner's games for the signed-in member: "from" = "ios", "id" and
    // "name" of the archived session. Without a signed-in id or name nothing
    // is sent. The reply replaces softwareData, then "refreshEnd" is posted;
    // a failure changes nothing. A reply that arrives after the client is
    // gone is dropped.
    void cmsRequestForSoftwareData();
    // One game's information: "download_id". Its "data" list's first element
    // is the game (ZTGameInfo::fromDictionary).
    static void cmsRequestForGameInfo(const std::string& downloadId, Success success, Failure failure);
    // The home page's content tiles: the query alone, no parameters.
    static void cmsRequestForItemsSuccess(Success success, Failure failure);

    // The last software-list reply (none before one).
    const net::JsonValue& softwareData() const { return softwareData_; }
    // Change callback (standing in for observing softwareData), called after
    // it was replaced.
    std::function<void()> softwareDataChanged;

private:
    ZTHomePageClient();
    net::JsonValue softwareData_;
};
