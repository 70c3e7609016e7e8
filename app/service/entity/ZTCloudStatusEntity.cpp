/*
 * Lists an issue's status, goods id and number for the mapper, above the base table.
 */
#include "app/service/entity/ZTCloudStatusEntity.h"

const entity::FieldTable& ZTCloudStatusEntity::fields()
{
    static const entity::FieldTable table(&ZTBaseEntity::fields(), {
        PG_FIELD(status),
        PG_FIELD(id),
        PG_FIELD(cloud_num),
    });
    return table;
}
