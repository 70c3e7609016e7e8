/*
 * Makes the single topic of a topic page's reply a table field.
 */
#include "app/service/entity/ZTTopicInfoEntity.h"

const entity::FieldTable& ZTTopicInfoEntity::fields()
{
    static const entity::FieldTable table(&ZTDatasEntity::fields(), {
        PG_FIELD(topic),
    });
    return table;
}
