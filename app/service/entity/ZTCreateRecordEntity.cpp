/*
 * Adds one purchase record to the envelope; the purchase page uses user_clouds instead.
 */
#include "app/service/entity/ZTCreateRecordEntity.h"

const entity::FieldTable& ZTCreateRecordEntity::fields()
{
    static const entity::FieldTable table(&ZTDatasEntity::fields(), {
        PG_FIELD(user_cloud),
    });
    return table;
}
