/*
 * Converts a recommendation's object into a typed record by way of its dictionary, with one shared
 * template behind both functions. Nothing is cached, so each call converts again.
 */
#include "app/store/home/ZTRecommendedRecords.h"

#include "app/service/entity/ZTAdEntity.h"
#include "app/service/entity/ZTInnerGoodsEntity.h"
#include "app/service/entity/ZTTopicEntity.h"

#include "platform/foundation/JsonFull.h"

namespace ZTRecommendedRecords {
namespace {

template <class R>
std::shared_ptr<R> recordOf(const ZTAdEntity* recommendation)
{
    // Both levels are checked, so callers may pass the raw pointer of an expired recommendation.
    if (!recommendation || !recommendation->object)
        return nullptr;
    return entity::make<R>(recommendation->object->toDictionary());
}

} // namespace

std::shared_ptr<ZTInnerGoodsEntity> goodsOf(const ZTAdEntity* recommendation)
{
    return recordOf<ZTInnerGoodsEntity>(recommendation);
}

std::shared_ptr<ZTTopicEntity> topicOf(const ZTAdEntity* recommendation)
{
    return recordOf<ZTTopicEntity>(recommendation);
}

} // namespace ZTRecommendedRecords
