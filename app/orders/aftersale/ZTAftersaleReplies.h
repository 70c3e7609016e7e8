#pragma once

// What the return and refund screens do with the service's answer to their
// request.

#include "app/service/client/ZTOrderClient.h"

#include <functional>
#include <memory>
#include <string_view>

class BaseViewController;
struct ZTInnerOrderEntity;

namespace ZTAftersaleReplies {

// Taken: the toast (which clears the heads-up), the order changed by `mark`
// and posted under `notification`, and the screen gone back. An order or a
// screen gone by then is skipped.
ZTOrderClient::Done accepted(std::string_view toast, std::string_view notification,
                             std::weak_ptr<ZTInnerOrderEntity> order, std::weak_ptr<BaseViewController> screen,
                             std::function<void(ZTInnerOrderEntity&)> mark = {});

// Refused: the service's text of an error of `refusedDomain` (an empty one
// only clears the heads-up); after a transport failure, which the request
// layer answered, the heads-up goes.
ZTOrderClient::Failure refused(std::string_view refusedDomain);

} // namespace ZTAftersaleReplies
