/*
 * Chains the three activity slots to the reply envelope's table, so its status fields are kept.
 */
#include "app/service/entity/ZTActivityDetailEntity.h"

const entity::FieldTable& ZTActivityDetailEntity::fields()
{
    static const entity::FieldTable table(&ZTDatasEntity::fields(), {
        PG_FIELD(current_activity),
        PG_FIELD(next_activity),
        PG_FIELD(last_activity),
    });
    return table;
}
