/*
 * Lists the envelope fields that reply records inherit by chaining to this table.
 */
#include "app/service/entity/ZTDatasEntity.h"

const entity::FieldTable& ZTDatasEntity::fields()
{
    static const entity::FieldTable table(&ZTBaseEntity::fields(), {
        PG_FIELD(total),
        PG_FIELD(code),
        PG_FIELD(message),
    });
    return table;
}
