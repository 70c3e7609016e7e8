/*
 * Lists the settlement's sums and the coupon ids for the mapper; it computes nothing, so the sums
 * aren't checked against each other.
 */
#include "app/service/entity/ZTAmountEntity.h"

const entity::FieldTable& ZTAmountEntity::fields()
{
    static const entity::FieldTable table(&ZTBaseEntity::fields(), {
        PG_FIELD(total_price),
        PG_FIELD(discount),
        PG_FIELD(deliver_price),
        PG_FIELD(pay_amount),
        PG_FIELD(max_discount),
        PG_FIELD(coupons_discount),
        PG_FIELD(coupon_ids),
    });
    return table;
}
