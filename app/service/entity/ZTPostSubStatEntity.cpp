/*
 * Puts a floor's like counter into a field table linked to the base entity's.
 */
#include "app/service/entity/ZTPostSubStatEntity.h"

const entity::FieldTable& ZTPostSubStatEntity::fields()
{
    static const entity::FieldTable table(&ZTBaseEntity::fields(), {
        PG_FIELD(like_count),
    });
    return table;
}
