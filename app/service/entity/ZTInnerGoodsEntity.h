#pragma once

#include "app/service/entity/ZTGoodsEntity.h"
#include "app/service/entity/ZTGoodsStyleEntity.h"

// Goods as every reply carries them, with the own store's fields.
struct ZTInnerGoodsEntity : public ZTGoodsEntity {
    PG_ENTITY(ZTInnerGoodsEntity)
    std::vector<std::shared_ptr<ZTGoodsStyleEntity>> styles; // in server order
    std::int32_t deliver_price = 0;
    std::int32_t secbuy_num = 0;
    bool is_secbuy = false;
    std::int32_t platform = 0;                               // ZTGoodsPlatform: 1 outside shop, 2 own store
    std::optional<std::string> details_html;
    entity::JsonValue audio;                                 // the audio item as sent; the play button shows only when present
};
