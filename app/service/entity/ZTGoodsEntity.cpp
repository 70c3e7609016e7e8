/*
 * Describes the general fields of goods in one table, which hangs below the base entity's table
 * and is itself the parent of the ZTInnerGoodsEntity table.
 */
#include "app/service/entity/ZTGoodsEntity.h"

const entity::FieldTable& ZTGoodsEntity::fields()
{
    // A function-local static is built once, on the first call, even when threads race for it, so
    // the returned reference does not dangle after the call.
    static const entity::FieldTable table(&ZTBaseEntity::fields(), {
        PG_FIELD(id),
        PG_FIELD(hscode),
        PG_FIELD(name),
        PG_FIELD(category_id),
        PG_FIELD(details_url),
        PG_FIELD(image_ids),
        PG_FIELD(images),
        PG_FIELD(price),
        PG_FIELD(position),
        PG_FIELD(status),
        PG_FIELD(merchant),
        PG_FIELD(month_sales),
        PG_FIELD(market_price),
        PG_FIELD(taoke_url),
        PG_FIELD(is_favored),
        PG_FIELD(is_bought),
        PG_FIELD(is_score),
        PG_FIELD(stat),
        PG_FIELD(intro),
        PG_FIELD(small_poster),
    });
    return table;
}
