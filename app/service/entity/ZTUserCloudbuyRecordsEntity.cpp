/*
 * Adds the list of a member's cloud-buy records to the field table of ZTDatasEntity.
 */
#include "app/service/entity/ZTUserCloudbuyRecordsEntity.h"

const entity::FieldTable& ZTUserCloudbuyRecordsEntity::fields()
{
    static const entity::FieldTable table(&ZTDatasEntity::fields(), {
        PG_FIELD(user_clouds),
    });
    return table;
}
