#pragma once

#include "app/service/entity/ZTBaseEntity.h"

// One buyer row of a flash sale.
struct ZTLuckyUserEntity : public ZTBaseEntity {
    PG_ENTITY(ZTLuckyUserEntity)
    std::optional<std::string> style_name;  // "型号"
    std::optional<std::string> nick;        // "买家"
    std::optional<std::string> good_name;
    std::optional<std::string> create_time; // "成交时间"
    std::int32_t num = 0;                   // "数量"
};
