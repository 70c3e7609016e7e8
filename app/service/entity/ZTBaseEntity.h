#pragma once

#include "app/service/entity/EntityMapper.h"

// The base of every community record: no fields and no operations of its own.
struct ZTBaseEntity : public entity::Model {
    PG_ENTITY(ZTBaseEntity)
};
