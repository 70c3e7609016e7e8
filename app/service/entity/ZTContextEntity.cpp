/*
 * Lists a message's possible subjects side by side; mapping doesn't choose among them, so readers
 * must check for null.
 */
#include "app/service/entity/ZTContextEntity.h"

const entity::FieldTable& ZTContextEntity::fields()
{
    static const entity::FieldTable table(&ZTBaseEntity::fields(), {
        PG_FIELD(topic),
        PG_FIELD(post),
        PG_FIELD(grade),
        PG_FIELD(good),
        PG_FIELD(amount),
        PG_FIELD(good_id),
        PG_FIELD(users),
    });
    return table;
}
