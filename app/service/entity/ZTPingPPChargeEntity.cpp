/*
 * Lists the members of a payment charge in a field table that is linked to the base entity's
 * table.
 */
#include "app/service/entity/ZTPingPPChargeEntity.h"

const entity::FieldTable& ZTPingPPChargeEntity::fields()
{
    // Being a function-local static, the table is built on the first call and shared by later
    // callers; that lifetime is what lets the method return a reference.
    static const entity::FieldTable table(&ZTBaseEntity::fields(), {
        PG_FIELD(id),
        PG_FIELD(channel),
        PG_FIELD(amount_settle),
        PG_FIELD(amount),
        PG_FIELD(livemode),
        PG_FIELD(object),
        PG_FIELD(app),
        PG_FIELD(extra),
        PG_FIELD(subject),
        PG_FIELD(client_ip),
        PG_FIELD(currency),
        PG_FIELD(body),
        PG_FIELD(paid),
        PG_FIELD(amount_refunded),
        PG_FIELD(order_no),
        PG_FIELD(refunded),
        PG_FIELD(metadata),
        PG_FIELD(created),
        PG_FIELD(credential),
        PG_FIELD(refunds),
        PG_FIELD(time_expire),
    });
    return table;
}
