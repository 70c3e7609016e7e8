/*
 * Supplies the field table of the recommended-groups reply, linked to ZTDatasEntity's table.
 */
#include "app/service/entity/ZTRecomGroupsEntity.h"

const entity::FieldTable& ZTRecomGroupsEntity::fields()
{
    static const entity::FieldTable table(&ZTDatasEntity::fields(), {
        PG_FIELD(recommends),
    });
    return table;
}
