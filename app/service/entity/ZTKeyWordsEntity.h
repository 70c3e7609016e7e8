#pragma once

#include "app/service/entity/ZTDatasEntity.h"
#include "app/service/entity/ZTKeyWordEntity.h"

// The hot search words.
struct ZTKeyWordsEntity : public ZTDatasEntity {
    PG_ENTITY(ZTKeyWordsEntity)
    std::vector<std::shared_ptr<ZTKeyWordEntity>> items; // in server order
};
