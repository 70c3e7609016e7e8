/*
 * Adds the group to the table taken from ZTDatasEntity.
 */
#include "app/service/entity/ZTGroupInfoEntity.h"

const entity::FieldTable& ZTGroupInfoEntity::fields()
{
    static const entity::FieldTable table(&ZTDatasEntity::fields(), {
        PG_FIELD(group),
    });
    return table;
}
