/*
 * Names the favourite's fields, the goods itself included, in a table built on first use.
 */
#include "app/service/entity/ZTGoodsFavorEntity.h"

const entity::FieldTable& ZTGoodsFavorEntity::fields()
{
    static const entity::FieldTable table(&ZTBaseEntity::fields(), {
        PG_FIELD(good),
        PG_FIELD(create_time),
        PG_FIELD(good_id),
        PG_FIELD(id),
        PG_FIELD(user_id),
    });
    return table;
}
