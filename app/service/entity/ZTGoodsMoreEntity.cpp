/*
 * Adds the goods, the store category, the sub-categories and their total to the ZTDatasEntity
 * table.
 */
#include "app/service/entity/ZTGoodsMoreEntity.h"

const entity::FieldTable& ZTGoodsMoreEntity::fields()
{
    static const entity::FieldTable table(&ZTDatasEntity::fields(), {
        PG_FIELD(goods),
        PG_FIELD(navigation),
        PG_FIELD(categories),
        PG_FIELD(category_total),
    });
    return table;
}
