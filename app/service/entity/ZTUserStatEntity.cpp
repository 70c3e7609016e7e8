/*
 * Names a member's counters, covering groups, topics, works, followers, goods and posts, in one
 * static field table linked to the base entity's.
 */
#include "app/service/entity/ZTUserStatEntity.h"

const entity::FieldTable& ZTUserStatEntity::fields()
{
    static const entity::FieldTable table(&ZTBaseEntity::fields(), {
        PG_FIELD(joined_group_count),
        PG_FIELD(created_topic_count),
        PG_FIELD(wanted_work_count),
        PG_FIELD(watched_work_count),
        PG_FIELD(following_count),
        PG_FIELD(follower_count),
        PG_FIELD(favored_good_count),
        PG_FIELD(user_post_count),
    });
    return table;
}
