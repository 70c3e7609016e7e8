#pragma once

#include "app/service/entity/ZTAccountEntity.h"
#include "app/service/entity/ZTBaseEntity.h"
#include "app/service/entity/ZTBaseGroupEntity.h"
#include "app/service/entity/ZTImageEntity.h"
#include "app/service/entity/ZTInnerGoodsEntity.h"
#include "app/service/entity/ZTTopicStatEntity.h"

// A topic of the forum.
struct ZTTopicEntity : public ZTBaseEntity {
    PG_ENTITY(ZTTopicEntity)
    std::optional<std::string> content;
    std::optional<std::string> create_time;
    std::optional<std::string> creator_id;              // member id of the author
    std::int32_t floors = 0;
    std::optional<std::string> group_id;
    std::optional<std::string> id;
    entity::JsonList image_ids;
    std::optional<std::string> latest_post_time;        // the sort value for paging topic lists
    std::int32_t status = 0;
    std::optional<std::string> title;
    std::optional<std::string> update_time;
    std::vector<std::shared_ptr<ZTImageEntity>> images;
    std::shared_ptr<ZTBaseGroupEntity> group;
    std::shared_ptr<ZTTopicStatEntity> stat;
    std::shared_ptr<ZTAccountEntity> creator;
    std::shared_ptr<ZTInnerGoodsEntity> good;           // the goods an experience report is about
    std::int32_t is_favored = 0;                        // non-zero when favoured
    bool is_liked = false;
    std::int32_t favor_floor = 0;                       // the floor at which it was favoured (0: none)
    bool is_top = false;                                // pinned in its group

    // Whether the signed-in member wrote the topic; NO when either id is absent.
    bool isMeCreateTopic() const;
    bool isMeCreateTopic(const std::optional<std::string>& memberId) const;
};
