/*
 * Lists a delivery address's fields for the mapper, chained to the base table; the region codes
 * stay one JSON list.
 */
#include "app/service/entity/ZTAddressEntity.h"

const entity::FieldTable& ZTAddressEntity::fields()
{
    static const entity::FieldTable table(&ZTBaseEntity::fields(), {
        PG_FIELD(id),
        PG_FIELD(user_id),
        PG_FIELD(detailed_address),
        PG_FIELD(mobile),
        PG_FIELD(is_default),
        PG_FIELD(consignee),
        PG_FIELD(create_time),
        PG_FIELD(city_codes),
    });
    return table;
}
