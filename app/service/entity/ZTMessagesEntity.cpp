/*
 * Lists a message's fields, with the sender and the context as nested entities, in a table chained
 * to the base entity's.
 */
#include "app/service/entity/ZTMessagesEntity.h"

const entity::FieldTable& ZTMessagesEntity::fields()
{
    static const entity::FieldTable table(&ZTBaseEntity::fields(), {
        PG_FIELD(id),
        PG_FIELD(receiver_id),
        PG_FIELD(sender_id),
        PG_FIELD(type),
        PG_FIELD(subtype),
        PG_FIELD(status),
        PG_FIELD(create_time),
        PG_FIELD(sender),
        PG_FIELD(context),
    });
    return table;
}
