/*
 * Makes the cart's goods list a field of a reply based on ZTDatasEntity.
 */
#include "app/service/entity/ZTShoppingCartEntity.h"

const entity::FieldTable& ZTShoppingCartEntity::fields()
{
    static const entity::FieldTable table(&ZTDatasEntity::fields(), {
        PG_FIELD(shoppingcart),
    });
    return table;
}
