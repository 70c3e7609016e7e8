/*
 * Keeps the text, ids and floor number of an answered floor, without the images, publisher object
 * or counters that the full ZTPostEntity has.
 */
#pragma once

#include "app/service/entity/ZTBaseEntity.h"

// The floor another floor answers, in short.
struct ZTReliedEntity : public ZTBaseEntity {
    PG_ENTITY(ZTReliedEntity)
    std::optional<std::string> content;
    std::optional<std::string> create_time;
    std::int32_t floor = 0;
    std::optional<std::string> group_id;
    std::optional<std::string> id;
    std::optional<std::string> publisher_id;
    std::int32_t status = 0;
    std::optional<std::string> topic_id;
};
