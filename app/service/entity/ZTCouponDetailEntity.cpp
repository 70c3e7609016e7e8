/*
 * Registers the coupon's value as a table entry above the base's.
 */
#include "app/service/entity/ZTCouponDetailEntity.h"

const entity::FieldTable& ZTCouponDetailEntity::fields()
{
    static const entity::FieldTable table(&ZTBaseEntity::fields(), {
        PG_FIELD(value),
    });
    return table;
}
