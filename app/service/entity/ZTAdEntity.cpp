/*
 * Adds the target record to the table of the recommendation base.
 */
#include "app/service/entity/ZTAdEntity.h"

const entity::FieldTable& ZTAdEntity::fields()
{
    static const entity::FieldTable table(&ZTRecomBaseEntity::fields(), {
        PG_FIELD(object),
    });
    return table;
}
