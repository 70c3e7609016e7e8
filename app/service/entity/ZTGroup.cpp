/*
 * Adds the group's title, creator, logo and default mark to the table of
 * ZTBaseTeacherContentEntity.
 */
#include "app/service/entity/ZTGroup.h"

const entity::FieldTable& ZTGroup::fields()
{
    static const entity::FieldTable table(&ZTBaseTeacherContentEntity::fields(), {
        PG_FIELD(is_star_default),
        PG_FIELD(title),
        PG_FIELD(creator_id),
        PG_FIELD(logo_id),
        PG_FIELD(logo),
    });
    return table;
}
