/*
 * Lists a style's fields; style_index is the value ZTOrderDetailEntity::chosenStyle() compares to
 * find an order line's style.
 */
#include "app/service/entity/ZTGoodsStyleEntity.h"

const entity::FieldTable& ZTGoodsStyleEntity::fields()
{
    static const entity::FieldTable table(&ZTBaseEntity::fields(), {
        PG_FIELD(image_ids),
        PG_FIELD(images),
        PG_FIELD(price),
        PG_FIELD(num),
        PG_FIELD(name),
        PG_FIELD(style_index),
        PG_FIELD(is_secbuy),
        PG_FIELD(max_discount),
        PG_FIELD(status),
    });
    return table;
}
