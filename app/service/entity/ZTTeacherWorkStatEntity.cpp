/*
 * Names a work's score count and average in a field table linked to the base entity's.
 */
#include "app/service/entity/ZTTeacherWorkStatEntity.h"

const entity::FieldTable& ZTTeacherWorkStatEntity::fields()
{
    static const entity::FieldTable table(&ZTBaseEntity::fields(), {
        PG_FIELD(score_count),
        PG_FIELD(avg_score),
    });
    return table;
}
