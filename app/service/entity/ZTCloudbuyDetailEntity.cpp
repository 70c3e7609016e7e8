/*
 * Chains to the plain base rather than the reply envelope, so code and message must be listed here
 * themselves.
 */
#include "app/service/entity/ZTCloudbuyDetailEntity.h"

const entity::FieldTable& ZTCloudbuyDetailEntity::fields()
{
    static const entity::FieldTable table(&ZTBaseEntity::fields(), {
        PG_FIELD(last_cloud),
        PG_FIELD(cloud),
        PG_FIELD(cloud_topic_count),
        PG_FIELD(code),
        PG_FIELD(user_cloud_count),
        PG_FIELD(message),
    });
    return table;
}
