/*
 * Lists the general fields of an order, its goods lines among them; ZTInnerOrderEntity chains its
 * own table to this one.
 */
#include "app/service/entity/ZTOrderEntity.h"

const entity::FieldTable& ZTOrderEntity::fields()
{
    static const entity::FieldTable table(&ZTBaseEntity::fields(), {
        PG_FIELD(id),
        PG_FIELD(create_time),
        PG_FIELD(extern_order_id),
        PG_FIELD(user_id),
        PG_FIELD(status_message),
        PG_FIELD(platform),
        PG_FIELD(status),
        PG_FIELD(details),
    });
    return table;
}
