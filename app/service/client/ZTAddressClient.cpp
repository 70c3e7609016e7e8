/*
 * Builds the parameters of the address calls and leaves sending, judging and record making to the
 * ZTMallCalls helpers. Reads go through get with record; changes go through post with judgedRecord
 * or judged, which also take the failure callback so that a refused reply can reach it. List and
 * edit leave out optional texts that are absent, while create and delete send their parameters
 * unconditionally.
 */
#include "app/service/client/ZTAddressClient.h"

#include "app/service/client/ZTMallCalls.h"
#include "app/service/client/ZTOrderPaths.h"
#include "app/service/entity/ZTAddressEntity.h"
#include "app/service/entity/ZTAddressesEntity.h"

namespace {

using namespace ZTMallCalls;
namespace Path = ZTOrderPath;

} // namespace

void ZTAddressClient::requestForGetDefaultAddress(Record<ZTAddressEntity> success, Failure failure)
{
    const Json parameters = Json::object();
    get(parameters, Path::kDefaultAddress, record<ZTAddressEntity>(std::move(success), "default_address"),
        std::move(failure));
}

void ZTAddressClient::requestForCreateAddressWithconsignee(const std::string& consignee, const std::string& mobile,
                                                           const std::string& city_code,
                                                           const std::string& detailed_address,
                                                           Record<ZTAddressEntity> success, Failure failure)
{
    Json parameters = Json::object();
    parameters["consignee"] = consignee;
    parameters["mobile"] = mobile;
    parameters["detailed_address"] = detailed_address;
    parameters["city_code"] = city_code;
    // The failure callback goes to two places, the judge of the reply and the transport path. It
    // is copied to both because the evaluation order of arguments is unspecified: a std::move in
    // the last one could empty it before judgedRecord takes its copy.
    post(parameters, Path::kAddressCreate, judgedRecord<ZTAddressEntity>(std::move(success), failure, "address"),
         failure);
}

void ZTAddressClient::requestForGetAddressListWithSort(const OptionalText& sort, const OptionalText& last_sort,
                                                       int limit, Record<ZTAddressesEntity> success, Failure failure)
{
    Json parameters = Json::object();
    putText(parameters, "sort", sort);
    putText(parameters, "last_sort", last_sort);
    putNonZero(parameters, "limit", limit);
    get(parameters, Path::kAddressList, record<ZTAddressesEntity>(std::move(success)), std::move(failure));
}

void ZTAddressClient::requestForEditAddressWithAddressID(const OptionalText& id, const OptionalText& consignee,
                                                         const OptionalText& mobile, const OptionalText& city_code,
                                                         const OptionalText& detailed_address, bool is_default,
                                                         Record<ZTAddressEntity> success, Failure failure)
{
    Json parameters = Json::object();
    putText(parameters, "id", id);
    putText(parameters, "consignee", consignee);
    putText(parameters, "mobile", mobile);
    putText(parameters, "detailed_address", detailed_address);
    // False sends no key: this call can make an address the default but carries no request to undo
    // that.
    putFlag(parameters, "is_default", is_default);
    putText(parameters, "city_code", city_code);
    post(parameters, Path::kAddressEdit, judgedRecord<ZTAddressEntity>(std::move(success), failure), failure);
}

void ZTAddressClient::requestForDeleteAddressWithAddressID(const std::string& id, std::function<void(bool)> success,
                                                           Failure failure)
{
    Json parameters = Json::object();
    parameters["id"] = id;
    // The reply's content is not needed: judged runs this only for an accepted change, so the
    // argument is a constant true and false is never passed.
    auto accepted = [success = std::move(success)](const Json*) {
        if (success)
            success(true);
    };
    post(parameters, Path::kAddressDelete, judged(std::move(accepted), failure), failure);
}
