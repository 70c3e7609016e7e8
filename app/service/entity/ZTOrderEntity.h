#pragma once

#include "app/service/entity/ZTBaseEntity.h"
#include "app/service/entity/ZTOrderDetailEntity.h"

// An order.
struct ZTOrderEntity : public ZTBaseEntity {
    PG_ENTITY(ZTOrderEntity)
    std::optional<std::string> id;
    std::optional<std::string> create_time;
    std::optional<std::string> extern_order_id;                // the number shown to the member and handed to the pay screen
    std::optional<std::string> user_id;
    std::optional<std::string> status_message;                 // shown on the order card
    std::int32_t platform = 0;                                 // ZTGoodsPlatform: 1 outside shop, 2 own store
    std::int32_t status = 0;                                   // ZTOrderStatus
    std::vector<std::shared_ptr<ZTOrderDetailEntity>> details; // the goods lines
};
