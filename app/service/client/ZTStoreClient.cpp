#include "app/service/client/ZTStoreClient.h"

#include "app/service/client/ZTCommunityReply.h"
#include "app/service/client/ZTStorePaths.h"
#include "app/service/entity/ZTGoodsMoreEntity.h"
#include "app/service/entity/ZTGoodsRecomEntity.h"
#include "app/service/entity/ZTStoreHomeEntity.h"
#include "app/service/request/ZTBaseRequest.h"
#include "platform/foundation/JsonFull.h"

namespace {

using fnd::Json;
using Failure = ZTStoreClient::Failure;
using OptionalText = ZTStoreClient::OptionalText;
namespace Path = ZTStorePath;

struct Flags {
    bool loadingView = false;
    bool error = false;
};
constexpr Flags kQuiet{false, false};
constexpr Flags kReported{false, true};
constexpr Flags kLoading{true, true};

void putText(Json& parameters, const char* key, const OptionalText& value)
{
    if (value)
        parameters[key] = *value;
}
void putNonZero(Json& parameters, const char* key, std::int32_t value)
{
    if (value != 0)
        parameters[key] = value;
}
void putFlag(Json& parameters, const char* key, bool value)
{
    if (value)
        parameters[key] = 1;
}

// An operation without parameters hands the wrapper none.
const Json* orNone(const Json& parameters) { return parameters.empty() ? nullptr : &parameters; }

void get(const Json& parameters, std::string_view path, Flags flags, ZTHTTPRequest::Success success,
         Failure failure)
{
    ZTBaseRequest::communityRequestForGetWithParameters(orNone(parameters), path, flags.loadingView, flags.error,
                                                        std::move(success), std::move(failure));
}

template <class R>
std::shared_ptr<R> mapped(const Json* value)
{
    return value ? R::fromDictionary(*value) : nullptr;
}

// The record of the whole reply, or of its member `key`, whatever its "code".
template <class R>
ZTHTTPRequest::Success handOver(ZTStoreClient::Record<R> success, std::string_view key = {})
{
    return [success = std::move(success), key](net::JsonValue reply) {
        if (!success)
            return;
        const Json* value = key.empty() ? reply.get() : ZTCommunityReply::member(reply.get(), key);
        success(mapped<R>(value));
    };
}

} // namespace

// ---- Store home and goods lists ----

void ZTStoreClient::requestForGetStoreHomeInfo(Record<ZTStoreHomeEntity> success, Failure failure)
{
    get(Json::object(), Path::kStoreHome, kReported, handOver(std::move(success)), std::move(failure));
}

void ZTStoreClient::requestForGetGoodsListWithNavigationId(const std::string& navigationId, bool containCategories,
                                                           const OptionalText& categoryId, std::int32_t skip,
                                                           std::int32_t limit, const OptionalText& sort,
                                                           Record<ZTGoodsMoreEntity> success, Failure failure)
{
    Json parameters = Json::object();
    parameters["navigation_id"] = navigationId;
    putFlag(parameters, "contain_categories", containCategories);
    putText(parameters, "category_id", categoryId);
    putNonZero(parameters, "skip", skip);
    putNonZero(parameters, "limit", limit);
    putText(parameters, "sort", sort);
    get(parameters, Path::kGoodsList, kLoading, handOver(std::move(success)), std::move(failure));
}

void ZTStoreClient::requestForGetGoodsListUserLikeWithSkip(std::int32_t skip, std::int32_t limit,
                                                           Record<ZTGoodsRecomEntity> succcess, Failure failure)
{
    Json parameters = Json::object();
    putNonZero(parameters, "skip", skip);
    putNonZero(parameters, "limit", limit);
    get(parameters, Path::kGuessLikeGoods, kQuiet, handOver(std::move(succcess)), std::move(failure));
}
