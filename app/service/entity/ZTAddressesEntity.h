#pragma once

#include "app/service/entity/ZTAddressEntity.h"
#include "app/service/entity/ZTDatasEntity.h"

// The reply of the address list.
struct ZTAddressesEntity : public ZTDatasEntity {
    PG_ENTITY(ZTAddressesEntity)
    std::vector<std::shared_ptr<ZTAddressEntity>> addresses;
};
