#pragma once

#include "app/service/entity/ZTDatasEntity.h"
#include "app/service/entity/ZTSearchEntity.h"

// One page of search results.
struct ZTSearchRsEntity : public ZTDatasEntity {
    PG_ENTITY(ZTSearchRsEntity)
    std::vector<std::shared_ptr<ZTSearchEntity>> hits; // in server order
};
