#pragma once

#include "app/service/entity/ZTAccountEntity.h"
#include "app/service/entity/ZTBaseEntity.h"
#include "app/service/entity/ZTInnerGoodsEntity.h"

// A comment on goods.
struct ZTGoodsCommentEntity : public ZTBaseEntity {
    PG_ENTITY(ZTGoodsCommentEntity)
    std::optional<std::string> id;
    std::optional<std::string> good_id;
    std::optional<std::string> publisher_id;
    std::optional<std::string> content;
    std::optional<std::string> create_time;     // the last-sort value of the next page
    std::optional<std::string> update_time;
    std::int32_t score = 0;                     // 1 to 5 stars; 0 without a score
    std::shared_ptr<ZTInnerGoodsEntity> good;
    std::shared_ptr<ZTAccountEntity> publisher;
};
