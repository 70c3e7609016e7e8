#pragma once

#include "app/service/entity/ZTAccountEntity.h"
#include "app/service/entity/ZTBaseEntity.h"
#include "app/service/entity/ZTContextEntity.h"

// One message of the signed-in member.
struct ZTMessagesEntity : public ZTBaseEntity {
    PG_ENTITY(ZTMessagesEntity)
    std::optional<std::string> id;            // the value of "ids" when marked read or deleted
    std::optional<std::string> receiver_id;
    std::optional<std::string> sender_id;
    std::int32_t type = 0;
    std::int32_t subtype = 0;                 // one of ZTMessageSubtype
    std::int32_t status = 0;                  // 0 unread, 1 read
    std::optional<std::string> create_time;   // the sort value for paging
    std::shared_ptr<ZTAccountEntity> sender;
    std::shared_ptr<ZTContextEntity> context;
};
