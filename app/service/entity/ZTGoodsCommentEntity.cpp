/*
 * Ties a goods comment's members to one field table, with the goods and the publisher as nested
 * entities beside their ids.
 */
#include "app/service/entity/ZTGoodsCommentEntity.h"

const entity::FieldTable& ZTGoodsCommentEntity::fields()
{
    static const entity::FieldTable table(&ZTBaseEntity::fields(), {
        PG_FIELD(id),
        PG_FIELD(good_id),
        PG_FIELD(publisher_id),
        PG_FIELD(content),
        PG_FIELD(create_time),
        PG_FIELD(update_time),
        PG_FIELD(score),
        PG_FIELD(good),
        PG_FIELD(publisher),
    });
    return table;
}
