/*
 * Names the fields of a search word in a table built on first use.
 */
#include "app/service/entity/ZTKeyWordEntity.h"

const entity::FieldTable& ZTKeyWordEntity::fields()
{
    static const entity::FieldTable table(&ZTBaseEntity::fields(), {
        PG_FIELD(id),
        PG_FIELD(object_type),
        PG_FIELD(object_id),
        PG_FIELD(score),
    });
    return table;
}
