/*
 * Names a group's member and topic counters in its field table.
 */
#include "app/service/entity/ZTStat.h"

const entity::FieldTable& ZTStat::fields()
{
    static const entity::FieldTable table(&ZTBaseEntity::fields(), {
        PG_FIELD(member_count),
        PG_FIELD(topic_count),
    });
    return table;
}
