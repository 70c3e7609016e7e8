/*
 * Lists the two sets of floors and the hot total in a table linked to ZTDatasEntity's.
 */
#include "app/service/entity/ZTPostsDataEntity.h"

const entity::FieldTable& ZTPostsDataEntity::fields()
{
    static const entity::FieldTable table(&ZTDatasEntity::fields(), {
        PG_FIELD(posts),
        PG_FIELD(hot_posts),
        PG_FIELD(hot_posts_total),
    });
    return table;
}
