#pragma once

#include "app/service/entity/ZTActivityEntity.h"
#include "app/service/entity/ZTDatasEntity.h"

// The reply of the flash sales: this, next and last.
struct ZTActivityDetailEntity : public ZTDatasEntity {
    PG_ENTITY(ZTActivityDetailEntity)
    std::shared_ptr<ZTActivityEntity> current_activity;
    std::shared_ptr<ZTActivityEntity> next_activity;
    std::shared_ptr<ZTActivityEntity> last_activity;
};
