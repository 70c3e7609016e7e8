/*
 * Lists a coupon's fields for the mapper; its value isn't among them but sits in the nested data
 * record.
 */
#include "app/service/entity/ZTCouponEntity.h"

const entity::FieldTable& ZTCouponEntity::fields()
{
    static const entity::FieldTable table(&ZTBaseEntity::fields(), {
        PG_FIELD(id),
        PG_FIELD(user_id),
        PG_FIELD(name),
        PG_FIELD(valid_begin_time),
        PG_FIELD(valid_end_time),
        PG_FIELD(type),
        PG_FIELD(data),
    });
    return table;
}
