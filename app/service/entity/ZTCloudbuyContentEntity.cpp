/*
 * Adds the cloud-buy record to the table of the recommendation base.
 */
#include "app/service/entity/ZTCloudbuyContentEntity.h"

const entity::FieldTable& ZTCloudbuyContentEntity::fields()
{
    static const entity::FieldTable table(&ZTRecomBaseEntity::fields(), {
        PG_FIELD(object),
    });
    return table;
}
