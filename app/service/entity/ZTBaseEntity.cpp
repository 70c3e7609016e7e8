/*
 * Gives community records a shared, empty link to the model's table.
 */
#include "app/service/entity/ZTBaseEntity.h"

const entity::FieldTable& ZTBaseEntity::fields()
{
    static const entity::FieldTable table(&entity::Model::fields(), {});
    return table;
}
