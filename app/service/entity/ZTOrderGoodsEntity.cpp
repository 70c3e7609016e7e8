/*
 * Lists the cart line's goods, style, quantity and goods id in a table built once.
 */
#include "app/service/entity/ZTOrderGoodsEntity.h"

const entity::FieldTable& ZTOrderGoodsEntity::fields()
{
    static const entity::FieldTable table(&ZTBaseEntity::fields(), {
        PG_FIELD(good),
        PG_FIELD(style_index),
        PG_FIELD(num),
        PG_FIELD(good_id),
    });
    return table;
}
