/*
 * Adds the favourites to the envelope, as favour records, not bare goods.
 */
#include "app/service/entity/ZTCollectedGoodsEntity.h"

const entity::FieldTable& ZTCollectedGoodsEntity::fields()
{
    static const entity::FieldTable table(&ZTDatasEntity::fields(), {
        PG_FIELD(favors),
    });
    return table;
}
