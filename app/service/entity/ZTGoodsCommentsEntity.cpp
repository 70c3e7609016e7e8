/*
 * Adds the comment list to the table taken from ZTDatasEntity.
 */
#include "app/service/entity/ZTGoodsCommentsEntity.h"

const entity::FieldTable& ZTGoodsCommentsEntity::fields()
{
    static const entity::FieldTable table(&ZTDatasEntity::fields(), {
        PG_FIELD(comments),
    });
    return table;
}
