#pragma once

// The member's delivery addresses on the community service: the default
// address, the list, creation, editing (making one the default included) and
// deletion. Class-level operations only, no common parameters, never the
// wrappers' loading indicator; the client shows nothing itself.
//
// Reads (default address, list) hand over what the reply holds whatever its
// "code"; the caller judges it. Changes (create, edit, delete) succeed only
// when the service accepted them: a reply whose "code" is not 0 reaches the
// failure callback as an error of ZTCommunityReply::kRefusedDomain with the
// service's code and message (the text to show), and the success callback is
// not called. Transport and offline failures reach the failure callback
// unchanged. A callback not given is skipped.
//
// Who shows a refusal: the screen. This client shows nothing for a refused
// change; the screen shows the error's message (or its own text), once.

#include "platform/foundation/Error.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

struct ZTAddressEntity;
struct ZTAddressesEntity;

class ZTAddressClient {
public:
    ZTAddressClient() = delete;

    using Failure = std::function<void(const fnd::Error&)>;
    template <class R>
    using Record = std::function<void(std::shared_ptr<R>)>;
    using OptionalText = std::optional<std::string>;

    // GET "mall/default_address", no parameters. Success: the address made
    // from the reply's "default_address" (none when the member has none).
    static void requestForGetDefaultAddress(Record<ZTAddressEntity> success, Failure failure);
    // POST "mall/address_create": "consignee", "mobile", "detailed_address"
    // and "city_code" (the last region code chosen), all four always.
    // Success: the address made from the reply's "address".
    static void requestForCreateAddressWithconsignee(const std::string& consignee, const std::string& mobile,
                                                     const std::string& city_code,
                                                     const std::string& detailed_address,
                                                     Record<ZTAddressEntity> success, Failure failure);
    // GET "mall/address_list": "sort", "last_sort" when given, "limit" when
    // not 0. Success: the list made from the whole reply.
    static void requestForGetAddressListWithSort(const OptionalText& sort, const OptionalText& last_sort, int limit,
                                                 Record<ZTAddressesEntity> success, Failure failure);
    // POST "mall/address_edit": "id", "consignee", "mobile",
    // "detailed_address" when given; "is_default" = 1 when set; "city_code"
    // when given. Success: the address made from the whole reply.
    static void requestForEditAddressWithAddressID(const OptionalText& id, const OptionalText& consignee,
                                                   const OptionalText& mobile, const OptionalText& city_code,
                                                   const OptionalText& detailed_address, bool is_default,
                                                   Record<ZTAddressEntity> success, Failure failure);
    // POST "mall/address_delete": "id". Success receives true, and only when
    // the service deleted the address.
    static void requestForDeleteAddressWithAddressID(const std::string& id, std::function<void(bool)> success,
                                                     Failure failure);
};
