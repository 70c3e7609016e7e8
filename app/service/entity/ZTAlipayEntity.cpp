/*
 * Registers the single order text, chained to the base table.
 */
#include "app/service/entity/ZTAlipayEntity.h"

const entity::FieldTable& ZTAlipayEntity::fields()
{
    static const entity::FieldTable table(&ZTBaseEntity::fields(), {
        PG_FIELD(orderInfo),
    });
    return table;
}
