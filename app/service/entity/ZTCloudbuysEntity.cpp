/*
 * Adds the list of full issue records to the envelope's table.
 */
#include "app/service/entity/ZTCloudbuysEntity.h"

const entity::FieldTable& ZTCloudbuysEntity::fields()
{
    static const entity::FieldTable table(&ZTDatasEntity::fields(), {
        PG_FIELD(clouds),
    });
    return table;
}
