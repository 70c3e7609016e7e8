#pragma once

#include "app/service/entity/ZTBaseEntity.h"

// A recommendation: an item the service places in a list of its choosing.
struct ZTRecomBaseEntity : public ZTBaseEntity {
    PG_ENTITY(ZTRecomBaseEntity)
    std::optional<std::string> id;
    std::optional<std::string> type;        // kind of recommendation list
    std::optional<std::string> object_type;
    std::optional<std::string> object_id;
    std::int32_t position = 0;
    std::optional<std::string> create_time;
    std::optional<std::string> show_words;  // caption shown with a banner
};
