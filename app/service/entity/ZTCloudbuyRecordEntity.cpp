/*
 * Lists one purchase's fields for the mapper, chained to the base table; the buyer is a nested
 * record beside user_id, and the codes stay a JSON list.
 */
#include "app/service/entity/ZTCloudbuyRecordEntity.h"

const entity::FieldTable& ZTCloudbuyRecordEntity::fields()
{
    static const entity::FieldTable table(&ZTBaseEntity::fields(), {
        PG_FIELD(id),
        PG_FIELD(good_id),
        PG_FIELD(extern_order_id),
        PG_FIELD(pingpp_charge_id),
        PG_FIELD(buy_time),
        PG_FIELD(user_id),
        PG_FIELD(cloud_num),
        PG_FIELD(status),
        PG_FIELD(buy_copies),
        PG_FIELD(codes),
        PG_FIELD(create_time),
        PG_FIELD(user),
    });
    return table;
}
