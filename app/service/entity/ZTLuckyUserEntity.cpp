/*
 * Lists a buyer row's texts and quantity in a table chained to the base entity's.
 */
#include "app/service/entity/ZTLuckyUserEntity.h"

const entity::FieldTable& ZTLuckyUserEntity::fields()
{
    static const entity::FieldTable table(&ZTBaseEntity::fields(), {
        PG_FIELD(style_name),
        PG_FIELD(nick),
        PG_FIELD(good_name),
        PG_FIELD(create_time),
        PG_FIELD(num),
    });
    return table;
}
