/*
 * Describes one record of a member's shares; its id and cloud are nested entities, while the rest
 * are plain values.
 */
#include "app/service/entity/ZTUserCloudbuyRecordEntity.h"

const entity::FieldTable& ZTUserCloudbuyRecordEntity::fields()
{
    static const entity::FieldTable table(&ZTBaseEntity::fields(), {
        PG_FIELD(id),
        PG_FIELD(buy_time),
        PG_FIELD(cloud),
        PG_FIELD(cloud_num),
        PG_FIELD(good_id),
        PG_FIELD(total_copies),
    });
    return table;
}
