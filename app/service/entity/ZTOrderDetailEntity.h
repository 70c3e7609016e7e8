#pragma once

#include "app/service/entity/ZTBaseEntity.h"
#include "app/service/entity/ZTInnerGoodsEntity.h"

// One goods line of an order.
struct ZTOrderDetailEntity : public ZTBaseEntity {
    PG_ENTITY(ZTOrderDetailEntity)
    std::optional<std::string> extern_good_id;
    std::optional<std::string> good_id;
    float price = 0;                           // yuan
    std::int32_t num = 0;
    std::shared_ptr<ZTInnerGoodsEntity> good;
    std::int32_t style_index = 0;              // the chosen style

    // The first of the goods' styles with the line's style index; none when
    // the goods has no such style.
    std::shared_ptr<ZTGoodsStyleEntity> chosenStyle() const;
};
