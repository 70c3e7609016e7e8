#pragma once

#include "app/service/entity/ZTDatasEntity.h"
#include "app/service/entity/ZTGoodsCommentEntity.h"

// The reply of a goods' comments.
struct ZTGoodsCommentsEntity : public ZTDatasEntity {
    PG_ENTITY(ZTGoodsCommentsEntity)
    std::vector<std::shared_ptr<ZTGoodsCommentEntity>> comments; // in server order
};
