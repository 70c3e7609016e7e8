#pragma once

#include "app/service/entity/ZTBaseEntity.h"

// The community service's reply envelope and the base of its list replies.
struct ZTDatasEntity : public ZTBaseEntity {
    PG_ENTITY(ZTDatasEntity)
    std::int32_t total = 0; // size of the whole list on the server
    std::int32_t code = 0;  // the reply's status number
    std::optional<std::string> message;
};
