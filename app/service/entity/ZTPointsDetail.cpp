/*
 * Registers the avatar, gender and nick of a points detail in its field table.
 */
#include "app/service/entity/ZTPointsDetail.h"

const entity::FieldTable& ZTPointsDetail::fields()
{
    static const entity::FieldTable table(&ZTBaseEntity::fields(), {
        PG_FIELD(avatar),
        PG_FIELD(gender),
        PG_FIELD(nick),
    });
    return table;
}
