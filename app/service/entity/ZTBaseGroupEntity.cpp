/*
 * Lists a group's fields on top of the base table. The counters, creator and logo are nested
 * records, and the ids beside them are entries of their own, so neither replaces the other.
 */
#include "app/service/entity/ZTBaseGroupEntity.h"

const entity::FieldTable& ZTBaseGroupEntity::fields()
{
    static const entity::FieldTable table(&ZTBaseEntity::fields(), {
        PG_FIELD(title),
        PG_FIELD(status),
        PG_FIELD(poster_id),
        PG_FIELD(is_official),
        PG_FIELD(intro),
        PG_FIELD(logo_id),
        PG_FIELD(update_time),
        PG_FIELD(create_time),
        PG_FIELD(creator_id),
        PG_FIELD(stat),
        PG_FIELD(id),
        PG_FIELD(is_joined),
        PG_FIELD(creator),
        PG_FIELD(logo),
    });
    return table;
}
