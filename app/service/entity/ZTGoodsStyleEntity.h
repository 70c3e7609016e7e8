#pragma once

#include "app/service/entity/ZTBaseEntity.h"
#include "app/service/entity/ZTImageEntity.h"

// One style (variant) of own-store goods.
struct ZTGoodsStyleEntity : public ZTBaseEntity {
    PG_ENTITY(ZTGoodsStyleEntity)
    entity::JsonList image_ids;
    std::vector<std::shared_ptr<ZTImageEntity>> images;
    float price = 0;                                    // yuan
    std::int32_t num = 0;                               // stock
    std::optional<std::string> name;
    std::int32_t style_index = 0;                       // sent as "style_index" with cart and order requests
    bool is_secbuy = false;
    float max_discount = 0;                             // the most that may be deducted, in yuan
    std::int32_t status = 0;
};
