/*
 * Extends the table of ZTDatasEntity with the single favourite of the reply.
 */
#include "app/service/entity/ZTGoodsFavorReturnEntity.h"

const entity::FieldTable& ZTGoodsFavorReturnEntity::fields()
{
    static const entity::FieldTable table(&ZTDatasEntity::fields(), {
        PG_FIELD(favor),
    });
    return table;
}
