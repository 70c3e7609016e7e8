/*
 * Lists the draw's fields for the mapper, chained to the base table. The winner appears both as
 * user_id and as a nested record, and the counters are plain numbers whose unset value is 0, code
 * included.
 */
#include "app/service/entity/ZTCloudbuyWinEntity.h"

const entity::FieldTable& ZTCloudbuyWinEntity::fields()
{
    static const entity::FieldTable table(&ZTBaseEntity::fields(), {
        PG_FIELD(id),
        PG_FIELD(good_id),
        PG_FIELD(cloud_num),
        PG_FIELD(create_time),
        PG_FIELD(show_time),
        PG_FIELD(status),
        PG_FIELD(announce_time),
        PG_FIELD(buy_time),
        PG_FIELD(user_id),
        PG_FIELD(user),
        PG_FIELD(code),
        PG_FIELD(user_total_copies),
        PG_FIELD(total_copies),
        PG_FIELD(buy_time_int_sum),
        PG_FIELD(buy_time_num),
        PG_FIELD(remain_seconds),
        PG_FIELD(order_id),
    });
    return table;
}
