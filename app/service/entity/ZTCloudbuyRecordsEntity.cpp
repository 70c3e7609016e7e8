/*
 * Adds the page's purchase records to the reply envelope's table.
 */
#include "app/service/entity/ZTCloudbuyRecordsEntity.h"

const entity::FieldTable& ZTCloudbuyRecordsEntity::fields()
{
    static const entity::FieldTable table(&ZTDatasEntity::fields(), {
        PG_FIELD(user_clouds),
    });
    return table;
}
