/*
 * Extends the ZTOrderEntity table with delivery, address and settlement; the general order fields
 * are listed there and not repeated here.
 */
#include "app/service/entity/ZTInnerOrderEntity.h"

const entity::FieldTable& ZTInnerOrderEntity::fields()
{
    static const entity::FieldTable table(&ZTOrderEntity::fields(), {
        PG_FIELD(deliver_type),
        PG_FIELD(address),
        PG_FIELD(settlement_detail),
        PG_FIELD(expire_time),
        PG_FIELD(message),
        PG_FIELD(is_deleted),
        PG_FIELD(deliver_id),
    });
    return table;
}
