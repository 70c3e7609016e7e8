/*
 * Lists the fields of one activity on top of the base table; the static local is built on the
 * first call and shared by later ones.
 */
#include "app/service/entity/ZTActivityEntity.h"

const entity::FieldTable& ZTActivityEntity::fields()
{
    static const entity::FieldTable table(&ZTBaseEntity::fields(), {
        PG_FIELD(id),
        PG_FIELD(status),
        PG_FIELD(banner_id),
        PG_FIELD(banner),
        PG_FIELD(good_ids),
        PG_FIELD(goods),
        PG_FIELD(start_time),
        PG_FIELD(end_time),
        PG_FIELD(create_time),
        PG_FIELD(user_secbuy_infos),
    });
    return table;
}
