/*
 * Adds the list of topics to the table taken from ZTDatasEntity.
 */
#include "app/service/entity/ZTGoodsTopicsEntity.h"

const entity::FieldTable& ZTGoodsTopicsEntity::fields()
{
    static const entity::FieldTable table(&ZTDatasEntity::fields(), {
        PG_FIELD(topics),
    });
    return table;
}
