/*
 * Adds clouds to the envelope, here holding short status records.
 */
#include "app/service/entity/ZTCloudsEntity.h"

const entity::FieldTable& ZTCloudsEntity::fields()
{
    static const entity::FieldTable table(&ZTDatasEntity::fields(), {
        PG_FIELD(clouds),
    });
    return table;
}
