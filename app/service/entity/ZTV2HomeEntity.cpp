/*
 * Describes the hot-topic feed's reply, topics and carousel banners, in a table linked to
 * ZTDatasEntity's.
 */
#include "app/service/entity/ZTV2HomeEntity.h"

const entity::FieldTable& ZTV2HomeEntity::fields()
{
    static const entity::FieldTable table(&ZTDatasEntity::fields(), {
        PG_FIELD(topics),
        PG_FIELD(banner_recommends),
    });
    return table;
}
