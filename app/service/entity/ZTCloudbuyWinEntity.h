#pragma once

#include "app/service/entity/ZTAccountEntity.h"
#include "app/service/entity/ZTBaseEntity.h"

// The draw of a cloud-buy issue and its winner.
struct ZTCloudbuyWinEntity : public ZTBaseEntity {
    PG_ENTITY(ZTCloudbuyWinEntity)
    std::optional<std::string> id;
    std::optional<std::string> good_id;
    std::int32_t cloud_num = 0;
    std::optional<std::string> create_time;
    std::optional<std::string> show_time;     // orders the latest announcements
    std::int32_t status = 0;                  // the prize: 1 to be claimed, 2 claimed, 3 shipped
    std::optional<std::string> announce_time;
    std::optional<std::string> buy_time;
    std::optional<std::string> user_id;       // the winner's member id
    std::shared_ptr<ZTAccountEntity> user;
    std::int32_t code = 0;                    // the winning lucky code
    std::int32_t user_total_copies = 0;       // shares the winner bought
    std::int32_t total_copies = 0;
    std::int32_t buy_time_int_sum = 0;
    std::int32_t buy_time_num = 0;
    std::int32_t remain_seconds = 0;          // until the announcement, while counting down
    std::optional<std::string> order_id;
};
