#pragma once

#include "app/service/entity/ZTDatasEntity.h"
#include "app/service/entity/ZTOrderGoodsEntity.h"

// The cart: reply of the cart detail and of adding to it.
struct ZTShoppingCartEntity : public ZTDatasEntity {
    PG_ENTITY(ZTShoppingCartEntity)
    std::vector<std::shared_ptr<ZTOrderGoodsEntity>> shoppingcart; // in server order
};
