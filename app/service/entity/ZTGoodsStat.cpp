/*
 * Maps the goods counters and the average score to one field table, built on the first call.
 */
#include "app/service/entity/ZTGoodsStat.h"

const entity::FieldTable& ZTGoodsStat::fields()
{
    static const entity::FieldTable table(&ZTBaseEntity::fields(), {
        PG_FIELD(favor_count),
        PG_FIELD(comment_count),
        PG_FIELD(topic_count),
        PG_FIELD(avg_score),
        PG_FIELD(score_count),
    });
    return table;
}
