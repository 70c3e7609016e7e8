#pragma once

#include "app/service/entity/ZTBaseEntity.h"

// A delivery option.
struct ZTDeliverEntity : public ZTBaseEntity {
    PG_ENTITY(ZTDeliverEntity)
    float price = 0;                 // the fee
    std::int32_t type = 0;           // sent back as "deliver_type"
    std::optional<std::string> name;
};
