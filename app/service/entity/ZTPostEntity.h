#pragma once

#include "app/service/entity/ZTAccountEntity.h"
#include "app/service/entity/ZTBaseEntity.h"
#include "app/service/entity/ZTImageEntity.h"
#include "app/service/entity/ZTPostSubStatEntity.h"
#include "app/service/entity/ZTReliedEntity.h"
#include "app/service/entity/ZTRewardsEntity.h"
#include "app/service/entity/ZTTopicEntity.h"

// A floor of a topic.
struct ZTPostEntity : public ZTBaseEntity {
    PG_ENTITY(ZTPostEntity)
    std::optional<std::string> id;
    std::optional<std::string> content;
    std::int32_t floor = 0;                             // floor number
    std::optional<std::string> topic_id;
    std::optional<std::string> publisher_id;            // member id of the writer
    std::int32_t status = 0;
    std::optional<std::string> create_time;             // the sort value for paging floors
    std::vector<std::shared_ptr<ZTImageEntity>> images;
    entity::JsonList image_ids;
    std::optional<std::string> update_time;
    std::shared_ptr<ZTAccountEntity> publisher;
    std::int32_t comment_total = 0;
    std::int32_t replied_floor = 0;                     // the floor this one answers (0: none)
    std::shared_ptr<ZTReliedEntity> replied_post;
    std::shared_ptr<ZTRewardsEntity> rewards;
    std::shared_ptr<ZTTopicEntity> topic;               // where the reply carries it
    bool is_liked = false;
    std::shared_ptr<ZTPostSubStatEntity> stat;

    bool isPostwithPublisherId(const std::optional<std::string>& publisherId) const;
    // The floor label: floor 3 gives "3楼".
    std::string getFloor() const;
};
