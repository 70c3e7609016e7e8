/*
 * Describes a charge's refund list, its entries and its has_more flag, through a static field
 * table.
 */
#include "app/service/entity/ZTRefundsEntity.h"

const entity::FieldTable& ZTRefundsEntity::fields()
{
    static const entity::FieldTable table(&ZTBaseEntity::fields(), {
        PG_FIELD(object),
        PG_FIELD(data),
        PG_FIELD(url),
        PG_FIELD(has_more),
    });
    return table;
}
