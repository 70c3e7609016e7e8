/*
 * Adds the search words to the table taken from ZTDatasEntity.
 */
#include "app/service/entity/ZTKeyWordsEntity.h"

const entity::FieldTable& ZTKeyWordsEntity::fields()
{
    static const entity::FieldTable table(&ZTDatasEntity::fields(), {
        PG_FIELD(items),
    });
    return table;
}
