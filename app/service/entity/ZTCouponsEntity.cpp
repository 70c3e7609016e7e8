/*
 * Adds the list of coupon records to the envelope's table.
 */
#include "app/service/entity/ZTCouponsEntity.h"

const entity::FieldTable& ZTCouponsEntity::fields()
{
    static const entity::FieldTable table(&ZTDatasEntity::fields(), {
        PG_FIELD(coupons),
    });
    return table;
}
