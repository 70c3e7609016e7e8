#pragma once

#include "app/service/entity/ZTAccountEntity.h"
#include "app/service/entity/ZTBaseEntity.h"
#include "app/service/entity/ZTGradeEntity.h"
#include "app/service/entity/ZTInnerGoodsEntity.h"
#include "app/service/entity/ZTPostEntity.h"
#include "app/service/entity/ZTTopicEntity.h"

// What a message is about; the subtype decides which fields are filled.
struct ZTContextEntity : public ZTBaseEntity {
    PG_ENTITY(ZTContextEntity)
    std::shared_ptr<ZTTopicEntity> topic;
    std::shared_ptr<ZTPostEntity> post;
    std::shared_ptr<ZTGradeEntity> grade;                // the level reached
    std::shared_ptr<ZTInnerGoodsEntity> good;
    std::int32_t amount = 0;                             // acorns of a reward
    std::optional<std::string> good_id;
    std::vector<std::shared_ptr<ZTAccountEntity>> users; // the members who liked
};
