/*
 * Describes one search hit: its score, the index and kind it belongs to, and the object found.
 */
#include "app/service/entity/ZTSearchEntity.h"

const entity::FieldTable& ZTSearchEntity::fields()
{
    static const entity::FieldTable table(&ZTBaseEntity::fields(), {
        PG_FIELD(score),
        PG_FIELD(index),
        PG_FIELD(type),
        PG_FIELD(id),
        PG_FIELD(object),
    });
    return table;
}
