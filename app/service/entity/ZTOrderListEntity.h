#pragma once

#include "app/service/entity/ZTDatasEntity.h"
#include "app/service/entity/ZTInnerOrderEntity.h"

// The reply of the order list.
struct ZTOrderListEntity : public ZTDatasEntity {
    PG_ENTITY(ZTOrderListEntity)
    std::vector<std::shared_ptr<ZTInnerOrderEntity>> orders;
};
