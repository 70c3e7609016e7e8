/*
 * Describes a star's profile, from names and measurements to pictures and forum group, in one
 * field table.
 */
#include "app/service/entity/ZTTeacherEntity.h"

const entity::FieldTable& ZTTeacherEntity::fields()
{
    // The base table's address is an argument here, so ZTBaseEntity::fields() has returned before
    // this table is built. Later calls skip both steps and return the finished table.
    static const entity::FieldTable table(&ZTBaseEntity::fields(), {
        PG_FIELD(id),
        PG_FIELD(names),
        PG_FIELD(create_time),
        PG_FIELD(avatar_id),
        PG_FIELD(avatar),
        PG_FIELD(nicks),
        PG_FIELD(intro),
        PG_FIELD(tags),
        PG_FIELD(birthday),
        PG_FIELD(constellation),
        PG_FIELD(birthplace),
        PG_FIELD(blood),
        PG_FIELD(height),
        PG_FIELD(weight),
        PG_FIELD(bwh),
        PG_FIELD(interest),
        PG_FIELD(shoe),
        PG_FIELD(active_year),
        PG_FIELD(status),
        PG_FIELD(update_time),
        PG_FIELD(is_favored),
        PG_FIELD(photo_id),
        PG_FIELD(group_id),
        PG_FIELD(photo),
        PG_FIELD(group),
        PG_FIELD(small_poster),
    });
    return table;
}
