/*
 * Describes the two-part key that ZTUserCloudbuyRecordEntity holds as its id.
 */
#include "app/service/entity/ZTUserBuyIdEntity.h"

const entity::FieldTable& ZTUserBuyIdEntity::fields()
{
    static const entity::FieldTable table(&ZTBaseEntity::fields(), {
        PG_FIELD(cloud_num),
        PG_FIELD(good_id),
    });
    return table;
}
