/*
 * Adds the suggested goods to the table taken from ZTDatasEntity.
 */
#include "app/service/entity/ZTGoodsRecomEntity.h"

const entity::FieldTable& ZTGoodsRecomEntity::fields()
{
    static const entity::FieldTable table(&ZTDatasEntity::fields(), {
        PG_FIELD(goods),
    });
    return table;
}
