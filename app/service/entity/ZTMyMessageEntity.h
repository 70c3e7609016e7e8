#pragma once

#include "app/service/entity/ZTBaseEntity.h"
#include "app/service/entity/ZTMessagesEntity.h"

// The reply of the message list; it declares its own envelope.
struct ZTMyMessageEntity : public ZTBaseEntity {
    PG_ENTITY(ZTMyMessageEntity)
    std::int32_t code = 0;                                   // 0 = success
    std::optional<std::string> message;
    std::vector<std::shared_ptr<ZTMessagesEntity>> messages; // in the order the service sends them
    std::int32_t total = 0;
};
