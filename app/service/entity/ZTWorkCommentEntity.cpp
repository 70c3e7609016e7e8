/*
 * Builds the static table of the record's own members once, chained to the base's table, and
 * returns the same table afterwards.
 */
#include "app/service/entity/ZTWorkCommentEntity.h"

const entity::FieldTable& ZTWorkCommentEntity::fields()
{
    static const entity::FieldTable table(&ZTBaseEntity::fields(), {
        PG_FIELD(work),
        PG_FIELD(type),
        PG_FIELD(publisher),
        PG_FIELD(create_time),
        PG_FIELD(content),
        PG_FIELD(id),
        PG_FIELD(work_id),
        PG_FIELD(publisher_id),
    });
    return table;
}
