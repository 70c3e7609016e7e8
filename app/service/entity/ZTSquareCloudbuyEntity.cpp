/*
 * Supplies the field table of the cloud-buy strip, one list linked to ZTDatasEntity's table.
 */
#include "app/service/entity/ZTSquareCloudbuyEntity.h"

const entity::FieldTable& ZTSquareCloudbuyEntity::fields()
{
    static const entity::FieldTable table(&ZTDatasEntity::fields(), {
        PG_FIELD(recommends),
    });
    return table;
}
