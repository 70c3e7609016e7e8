#pragma once

#include "app/service/entity/ZTBaseEntity.h"
#include "app/service/entity/ZTGradeEntity.h"
#include "app/service/entity/ZTImageEntity.h"
#include "app/service/entity/ZTPointsDetail.h"
#include "app/service/entity/ZTUserStatEntity.h"

// A community member.
struct ZTAccountEntity : public ZTBaseEntity {
    PG_ENTITY(ZTAccountEntity)
    std::optional<std::string> id;
    std::optional<std::string> username;
    std::optional<std::string> nick;
    std::optional<std::string> gender;             // "m", "f" or "i"
    std::int32_t status = 0;
    std::optional<std::string> create_time;
    std::optional<std::string> last_ip;
    std::optional<std::string> update_time;
    std::optional<std::string> avatar_id;
    std::optional<std::string> intro;
    std::optional<std::string> email;
    bool email_verified = false;
    float points = 0;                              // decide the level
    std::shared_ptr<ZTPointsDetail> points_detail;
    std::shared_ptr<ZTGradeEntity> grade;
    std::shared_ptr<ZTImageEntity> avatar;
    std::shared_ptr<ZTImageEntity> home_bg_image;
    std::shared_ptr<ZTUserStatEntity> stat;
    std::optional<std::string> home_bg_image_id;
    bool is_internal = false;
    std::int32_t coins = 0;
    bool is_following = false;
    bool is_shielding = false;
    std::optional<std::string> mobile;
    std::optional<std::string> last_access_time;

    // How far the points are into the level, 0 to 1.
    float getProgress() const;
    // Whether this is the signed-in member's own record: both ids present,
    // not empty and the same text.
    bool isCurrentAccount() const;
    bool isCurrentAccount(const std::optional<std::string>& memberId) const;
};
