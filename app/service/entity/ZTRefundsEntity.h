/*
 * Holds a charge's refunds, with the entries kept as a JSON list rather than as typed entities.
 */
#pragma once

#include "app/service/entity/ZTBaseEntity.h"

// A charge's refund list.
struct ZTRefundsEntity : public ZTBaseEntity {
    PG_ENTITY(ZTRefundsEntity)
    std::optional<std::string> object;
    entity::JsonList data;
    std::optional<std::string> url;
    bool has_more = false;
};
