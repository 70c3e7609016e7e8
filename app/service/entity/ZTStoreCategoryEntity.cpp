/*
 * Describes a store category and its banner goods in a static field table.
 */
#include "app/service/entity/ZTStoreCategoryEntity.h"

const entity::FieldTable& ZTStoreCategoryEntity::fields()
{
    // The postion entry follows the spelling of the key, so correcting it here or in the member
    // would lose the match.
    static const entity::FieldTable table(&ZTBaseEntity::fields(), {
        PG_FIELD(postion),
        PG_FIELD(status),
        PG_FIELD(id),
        PG_FIELD(name),
        PG_FIELD(create_time),
        PG_FIELD(update_time),
        PG_FIELD(banner_good),
    });
    return table;
}
