/*
 * Extends the ZTGoodsEntity table with the own store's fields, so the chain runs from here through
 * ZTGoodsEntity to ZTBaseEntity.
 */
#include "app/service/entity/ZTInnerGoodsEntity.h"

const entity::FieldTable& ZTInnerGoodsEntity::fields()
{
    static const entity::FieldTable table(&ZTGoodsEntity::fields(), {
        PG_FIELD(styles),
        PG_FIELD(deliver_price),
        PG_FIELD(secbuy_num),
        PG_FIELD(is_secbuy),
        PG_FIELD(platform),
        PG_FIELD(details_html),
        PG_FIELD(audio),
    });
    return table;
}
