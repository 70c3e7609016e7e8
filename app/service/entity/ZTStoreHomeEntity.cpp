/*
 * Describes the store home's reply, whose sections are ZTStoreCategoryDetailEntity objects with a
 * field table of their own.
 */
#include "app/service/entity/ZTStoreHomeEntity.h"

const entity::FieldTable& ZTStoreHomeEntity::fields()
{
    static const entity::FieldTable table(&ZTDatasEntity::fields(), {
        PG_FIELD(ad_recommends),
        PG_FIELD(activity),
        PG_FIELD(good_topic_recommends),
        PG_FIELD(navigation_details),
    });
    return table;
}
