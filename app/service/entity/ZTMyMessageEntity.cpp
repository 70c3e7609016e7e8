/*
 * Chains to ZTBaseEntity instead of ZTDatasEntity, and so lists code and message itself.
 */
#include "app/service/entity/ZTMyMessageEntity.h"

const entity::FieldTable& ZTMyMessageEntity::fields()
{
    static const entity::FieldTable table(&ZTBaseEntity::fields(), {
        PG_FIELD(code),
        PG_FIELD(message),
        PG_FIELD(messages),
        PG_FIELD(total),
    });
    return table;
}
