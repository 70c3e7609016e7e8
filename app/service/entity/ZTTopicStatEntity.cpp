/*
 * Names a topic's four counters in a field table; ZTTopicEntity reaches them through its stat
 * pointer.
 */
#include "app/service/entity/ZTTopicStatEntity.h"

const entity::FieldTable& ZTTopicStatEntity::fields()
{
    static const entity::FieldTable table(&ZTBaseEntity::fields(), {
        PG_FIELD(comment_count),
        PG_FIELD(like_count),
        PG_FIELD(post_count),
        PG_FIELD(view_count),
    });
    return table;
}
