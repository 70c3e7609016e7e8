/*
 * Adds the recommended group to the field table of the recommendation base.
 */
#include "app/service/entity/ZTRecomGroupEntity.h"

const entity::FieldTable& ZTRecomGroupEntity::fields()
{
    static const entity::FieldTable table(&ZTRecomBaseEntity::fields(), {
        PG_FIELD(object),
    });
    return table;
}
