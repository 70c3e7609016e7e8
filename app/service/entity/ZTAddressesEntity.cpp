/*
 * Adds the list of address records to the reply envelope's table.
 */
#include "app/service/entity/ZTAddressesEntity.h"

const entity::FieldTable& ZTAddressesEntity::fields()
{
    static const entity::FieldTable table(&ZTDatasEntity::fields(), {
        PG_FIELD(addresses),
    });
    return table;
}
