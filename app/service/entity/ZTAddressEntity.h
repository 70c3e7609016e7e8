#pragma once

#include "app/service/entity/ZTBaseEntity.h"

// A delivery address.
struct ZTAddressEntity : public ZTBaseEntity {
    PG_ENTITY(ZTAddressEntity)
    std::optional<std::string> id;
    std::optional<std::string> user_id;
    std::optional<std::string> detailed_address; // street and house
    std::optional<std::string> mobile;
    bool is_default = false;
    std::optional<std::string> consignee;        // receiver's name
    std::optional<std::string> create_time;
    entity::JsonList city_codes;                 // region codes, province first, then city and district
};
