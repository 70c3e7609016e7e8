/*
 * Lists a delivery option's fee, type and name for the mapper, above the base table.
 */
#include "app/service/entity/ZTDeliverEntity.h"

const entity::FieldTable& ZTDeliverEntity::fields()
{
    static const entity::FieldTable table(&ZTBaseEntity::fields(), {
        PG_FIELD(price),
        PG_FIELD(type),
        PG_FIELD(name),
    });
    return table;
}
