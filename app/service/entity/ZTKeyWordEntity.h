#pragma once

#include "app/service/entity/ZTBaseEntity.h"

// One hot search word, or a stored history entry (only object_id set).
struct ZTKeyWordEntity : public ZTBaseEntity {
    PG_ENTITY(ZTKeyWordEntity)
    std::optional<std::string> id;
    std::optional<std::string> object_type; // "good_keyword" for the store's hot words
    std::optional<std::string> object_id;   // the keyword itself
    std::int32_t score = 0;
};
