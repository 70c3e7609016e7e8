/*
 * Describes an upload's reply, linked straight to ZTBaseEntity's table rather than to
 * ZTDatasEntity's.
 */
#include "app/service/entity/ZTUpLoadEntity.h"

const entity::FieldTable& ZTUpLoadEntity::fields()
{
    static const entity::FieldTable table(&ZTBaseEntity::fields(), {
        PG_FIELD(code),
        PG_FIELD(message),
        PG_FIELD(files),
    });
    return table;
}
