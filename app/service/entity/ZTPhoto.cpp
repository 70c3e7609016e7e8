/*
 * Builds, on first use, the field table of a star's photo, continuing the table of its
 * teacher-content base.
 */
#include "app/service/entity/ZTPhoto.h"

const entity::FieldTable& ZTPhoto::fields()
{
    static const entity::FieldTable table(&ZTBaseTeacherContentEntity::fields(), {
        PG_FIELD(position),
        PG_FIELD(image_id),
        PG_FIELD(update_time),
        PG_FIELD(image),
        PG_FIELD(indexTag),
    });
    return table;
}
