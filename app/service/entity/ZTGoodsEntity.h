#pragma once

#include "app/service/entity/ZTBaseEntity.h"
#include "app/service/entity/ZTGoodsStat.h"
#include "app/service/entity/ZTImageEntity.h"

// An item of goods; replies are always read as ZTInnerGoodsEntity.
struct ZTGoodsEntity : public ZTBaseEntity {
    PG_ENTITY(ZTGoodsEntity)
    std::optional<std::string> id;
    std::optional<std::string> hscode;                  // quoted to customer service with the name
    std::optional<std::string> name;
    std::optional<std::string> category_id;             // the sub-category
    std::optional<std::string> details_url;             // the outside shop's page (platform 1)
    entity::JsonList image_ids;
    std::vector<std::shared_ptr<ZTImageEntity>> images;
    float price = 0;                                    // yuan
    std::int32_t position = 0;
    std::int32_t status = 0;
    std::optional<std::string> merchant;
    std::int32_t month_sales = 0;
    float market_price = 0;                             // yuan
    std::optional<std::string> taoke_url;
    bool is_favored = false;                            // flipped by the goods page after a favour or unfavour
    bool is_bought = false;                             // only then may the member write an experience report
    bool is_score = false;                              // already rated
    std::shared_ptr<ZTGoodsStat> stat;
    std::optional<std::string> intro;
    std::shared_ptr<ZTImageEntity> small_poster;        // the list picture
};
