#pragma once

#include "app/service/entity/ZTBaseEntity.h"
#include "app/service/entity/ZTCloudbuyRecordEntity.h"
#include "app/service/entity/ZTCloudbuyWinEntity.h"
#include "app/service/entity/ZTImageEntity.h"

// One issue of a cloud-buy goods.
struct ZTCloudbuyEntity : public ZTBaseEntity {
    PG_ENTITY(ZTCloudbuyEntity)
    std::optional<std::string> id;                                    // the cloud-buy goods id, sent as "good_id"
    std::int32_t cloud_num = 0;                                       // issue number
    std::int32_t max_cloud_num = 0;
    std::optional<std::string> name;
    std::optional<std::string> image_id;
    std::shared_ptr<ZTImageEntity> image;
    std::int32_t status = 0;                                          // ZTCloudbuyStatus: 1 selling, 2 counting down, 3 announced
    std::optional<std::string> create_time;
    std::optional<std::string> update_time;
    std::optional<std::string> start_time;
    std::int32_t closing_days = 0;
    std::optional<std::string> closing_time;
    std::optional<std::string> intro;
    bool is_auto_cloud = false;
    std::int32_t max_copies = 0;                                      // all shares of the issue
    std::int32_t remain_copies = 0;                                   // shares not yet paid for
    std::int32_t book_remain_copies = 0;                              // shares still free to buy
    std::int32_t copies_total = 0;
    std::int32_t user_limit_copies = 0;                               // shares one member may buy
    std::shared_ptr<ZTCloudbuyWinEntity> cloud_reward;
    std::vector<std::shared_ptr<ZTCloudbuyRecordEntity>> user_clouds; // the member's purchases in this issue

    // Shares bought ("已购"): all shares less those still free.
    std::int32_t boughtCopies() const;
    // What every share bar shows: bought / all shares, 0 for an issue without
    // shares, within 0...1.
    float boughtProgress() const;
    // Every share is booked, though some may still be unpaid (remain_copies).
    bool isFullyBooked() const;
};
