#pragma once

#include "app/service/entity/ZTAdContentEntity.h"
#include "app/service/entity/ZTBaseEntity.h"

// One search hit.
struct ZTSearchEntity : public ZTBaseEntity {
    PG_ENTITY(ZTSearchEntity)
    float score = 0;
    std::optional<std::string> index;          // the index name
    std::optional<std::string> type;           // the kind of object hit
    std::optional<std::string> id;
    std::shared_ptr<ZTAdContentEntity> object; // the object; a goods hit holds the goods' fields
};
