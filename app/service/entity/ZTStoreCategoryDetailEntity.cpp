/*
 * Describes one section of the store home, with the category itself, its goods and its
 * recommendations, in a table linked to the base entity's.
 */
#include "app/service/entity/ZTStoreCategoryDetailEntity.h"

const entity::FieldTable& ZTStoreCategoryDetailEntity::fields()
{
    static const entity::FieldTable table(&ZTBaseEntity::fields(), {
        PG_FIELD(total),
        PG_FIELD(navigation),
        PG_FIELD(goods),
        PG_FIELD(navigation_id),
        PG_FIELD(good_recommends),
    });
    return table;
}
