#pragma once

// The records that a recommendation carries in its `object`: the object
// turned into its dictionary and read back as the record of its kind.

#include <memory>

struct ZTAdEntity;
struct ZTInnerGoodsEntity;
struct ZTTopicEntity;

namespace ZTRecommendedRecords {

// None without a recommendation or an object.
std::shared_ptr<ZTInnerGoodsEntity> goodsOf(const ZTAdEntity* recommendation);
std::shared_ptr<ZTTopicEntity> topicOf(const ZTAdEntity* recommendation);

} // namespace ZTRecommendedRecords
