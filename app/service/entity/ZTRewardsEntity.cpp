/*
 * Describes the list of tips and their total in a table linked to ZTDatasEntity's.
 */
#include "app/service/entity/ZTRewardsEntity.h"

const entity::FieldTable& ZTRewardsEntity::fields()
{
    static const entity::FieldTable table(&ZTDatasEntity::fields(), {
        PG_FIELD(rewards),
        PG_FIELD(amount),
    });
    return table;
}
