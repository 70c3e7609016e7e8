/*
 * Describes one tip, including the account of the member who gave it, in a static field table.
 */
#include "app/service/entity/ZTRewardEntity.h"

const entity::FieldTable& ZTRewardEntity::fields()
{
    static const entity::FieldTable table(&ZTBaseEntity::fields(), {
        PG_FIELD(total),
        PG_FIELD(amount),
        PG_FIELD(user_id),
        PG_FIELD(create_time),
        PG_FIELD(user),
    });
    return table;
}
