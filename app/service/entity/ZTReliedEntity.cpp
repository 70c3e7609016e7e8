/*
 * Describes the short form of an answered floor; ZTPostEntity holds one in replied_post, beside
 * the number in replied_floor.
 */
#include "app/service/entity/ZTReliedEntity.h"

const entity::FieldTable& ZTReliedEntity::fields()
{
    static const entity::FieldTable table(&ZTBaseEntity::fields(), {
        PG_FIELD(content),
        PG_FIELD(create_time),
        PG_FIELD(floor),
        PG_FIELD(group_id),
        PG_FIELD(id),
        PG_FIELD(publisher_id),
        PG_FIELD(status),
        PG_FIELD(topic_id),
    });
    return table;
}
