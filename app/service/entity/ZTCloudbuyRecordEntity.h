#pragma once

#include "app/service/entity/ZTAccountEntity.h"
#include "app/service/entity/ZTBaseEntity.h"

// One purchase of cloud-buy shares.
struct ZTCloudbuyRecordEntity : public ZTBaseEntity {
    PG_ENTITY(ZTCloudbuyRecordEntity)
    std::optional<std::string> id;
    std::optional<std::string> good_id;
    std::optional<std::string> extern_order_id;  // the order number handed to the pay screen
    std::optional<std::string> pingpp_charge_id;
    std::optional<std::string> buy_time;
    std::optional<std::string> user_id;
    std::int32_t cloud_num = 0;
    std::int32_t status = 0;
    std::int32_t buy_copies = 0;
    entity::JsonList codes;                      // the lucky codes, as sent
    std::optional<std::string> create_time;
    std::shared_ptr<ZTAccountEntity> user;
};
