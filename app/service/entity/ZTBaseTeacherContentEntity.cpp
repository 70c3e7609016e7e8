/*
 * Lists the fields shared by a star's content; derived records can chain their tables to this one.
 */
#include "app/service/entity/ZTBaseTeacherContentEntity.h"

const entity::FieldTable& ZTBaseTeacherContentEntity::fields()
{
    static const entity::FieldTable table(&ZTBaseEntity::fields(), {
        PG_FIELD(id),
        PG_FIELD(star_id),
        PG_FIELD(status),
        PG_FIELD(create_time),
    });
    return table;
}
