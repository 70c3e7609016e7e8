/*
 * Names the fields of a preview line in a table built on the first call and kept.
 */
#include "app/service/entity/ZTGoodsBuyEntity.h"

const entity::FieldTable& ZTGoodsBuyEntity::fields()
{
    static const entity::FieldTable table(&ZTBaseEntity::fields(), {
        PG_FIELD(style_index),
        PG_FIELD(num),
        PG_FIELD(good_id),
        PG_FIELD(good),
    });
    return table;
}
