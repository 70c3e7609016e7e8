/*
 * Lists the sub-category's fields, the two pictures among them, in one table.
 */
#include "app/service/entity/ZTGoodsCategoryEntity.h"

const entity::FieldTable& ZTGoodsCategoryEntity::fields()
{
    // The address argument is evaluated first, so ZTBaseEntity::fields() has run before this table
    // is built.
    static const entity::FieldTable table(&ZTBaseEntity::fields(), {
        PG_FIELD(id),
        PG_FIELD(name),
        PG_FIELD(navigation_id),
        PG_FIELD(image_id),
        PG_FIELD(poster_id),
        PG_FIELD(image),
        PG_FIELD(poster),
        PG_FIELD(is_recommend),
        PG_FIELD(position),
        PG_FIELD(status),
    });
    return table;
}
