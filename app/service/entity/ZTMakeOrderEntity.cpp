/*
 * Adds the address, coupons, delivery types, priced lines and order of a preview to the
 * ZTDatasEntity table.
 */
#include "app/service/entity/ZTMakeOrderEntity.h"

const entity::FieldTable& ZTMakeOrderEntity::fields()
{
    static const entity::FieldTable table(&ZTDatasEntity::fields(), {
        PG_FIELD(default_address),
        PG_FIELD(coupons),
        PG_FIELD(deliver_types),
        PG_FIELD(shoppingcart),
        PG_FIELD(order),
        PG_FIELD(deliver_free_total_price),
    });
    return table;
}
