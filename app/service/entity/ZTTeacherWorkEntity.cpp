/*
 * Describes a star's work with its cover, stars and scores; nested types such as
 * ZTTeacherWorkStatEntity bring field tables of their own.
 */
#include "app/service/entity/ZTTeacherWorkEntity.h"

const entity::FieldTable& ZTTeacherWorkEntity::fields()
{
    static const entity::FieldTable table(&ZTBaseEntity::fields(), {
        PG_FIELD(id),
        PG_FIELD(stat),
        PG_FIELD(cover_id),
        PG_FIELD(stars),
        PG_FIELD(title),
        PG_FIELD(is_watched),
        PG_FIELD(status),
        PG_FIELD(create_time),
        PG_FIELD(is_wanted),
        PG_FIELD(issue_no),
        PG_FIELD(star_ids),
        PG_FIELD(cover),
    });
    return table;
}
