#include "app/service/entity/ZTOrderDetailEntity.h"

const entity::FieldTable& ZTOrderDetailEntity::fields()
{
    static const entity::FieldTable table(&ZTBaseEntity::fields(), {
        PG_FIELD(extern_good_id),
        PG_FIELD(good_id),
        PG_FIELD(price),
        PG_FIELD(num),
        PG_FIELD(good),
        PG_FIELD(style_index),
    });
    return table;
}
