/*
 * Adds the orders to the table taken from ZTDatasEntity.
 */
#include "app/service/entity/ZTOrderListEntity.h"

const entity::FieldTable& ZTOrderListEntity::fields()
{
    static const entity::FieldTable table(&ZTDatasEntity::fields(), {
        PG_FIELD(orders),
    });
    return table;
}
