#pragma once

#include "app/service/entity/ZTActivityEntity.h"
#include "app/service/entity/ZTAdEntity.h"
#include "app/service/entity/ZTDatasEntity.h"
#include "app/service/entity/ZTStoreCategoryDetailEntity.h"

// The reply of the store home.
struct ZTStoreHomeEntity : public ZTDatasEntity {
    PG_ENTITY(ZTStoreHomeEntity)
    std::vector<std::shared_ptr<ZTAdEntity>> ad_recommends;                       // the carousel's banners
    std::shared_ptr<ZTActivityEntity> activity;                                   // the current flash sale
    std::vector<std::shared_ptr<ZTAdEntity>> good_topic_recommends;               // recommended experience reports
    std::vector<std::shared_ptr<ZTStoreCategoryDetailEntity>> navigation_details; // one section per store category
};
