/*
 * Adds the list of topics to the field table of ZTDatasEntity.
 */
#include "app/service/entity/ZTTopicHotEntity.h"

const entity::FieldTable& ZTTopicHotEntity::fields()
{
    static const entity::FieldTable table(&ZTDatasEntity::fields(), {
        PG_FIELD(topics),
    });
    return table;
}
