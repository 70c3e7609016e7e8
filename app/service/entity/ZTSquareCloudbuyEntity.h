#pragma once

#include "app/service/entity/ZTCloudbuyContentEntity.h"
#include "app/service/entity/ZTDatasEntity.h"

// The store home's cloud-buy strip; no reply fills it.
struct ZTSquareCloudbuyEntity : public ZTDatasEntity {
    PG_ENTITY(ZTSquareCloudbuyEntity)
    std::vector<std::shared_ptr<ZTCloudbuyContentEntity>> recommends;
};
