/*
 * Adds the list of hits to the field table of ZTDatasEntity.
 */
#include "app/service/entity/ZTSearchRsEntity.h"

const entity::FieldTable& ZTSearchRsEntity::fields()
{
    static const entity::FieldTable table(&ZTDatasEntity::fields(), {
        PG_FIELD(hits),
    });
    return table;
}
