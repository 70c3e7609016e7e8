/*
 * Describes the members shared by recommendations; ZTRecomGroupEntity links its own table to this
 * one and adds the recommended object.
 */
#include "app/service/entity/ZTRecomBaseEntity.h"

const entity::FieldTable& ZTRecomBaseEntity::fields()
{
    static const entity::FieldTable table(&ZTBaseEntity::fields(), {
        PG_FIELD(id),
        PG_FIELD(type),
        PG_FIELD(object_type),
        PG_FIELD(object_id),
        PG_FIELD(position),
        PG_FIELD(create_time),
        PG_FIELD(show_words),
    });
    return table;
}
