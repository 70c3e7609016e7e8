/*
 * Lists the credential's parts for the mapper: a text, a typed Alipay record and raw UnionPay
 * JSON.
 */
#include "app/service/entity/ZTCredentialEntity.h"

const entity::FieldTable& ZTCredentialEntity::fields()
{
    static const entity::FieldTable table(&ZTBaseEntity::fields(), {
        PG_FIELD(object),
        PG_FIELD(alipay),
        PG_FIELD(upacp),
    });
    return table;
}
