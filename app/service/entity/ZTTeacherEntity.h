/*
 * Gathers a star's profile in one object. The avatar, photo and group appear twice, as an optional
 * id and as a shared pointer to the entity; nothing here ties the two, so one may be set without
 * the other.
 */
#pragma once

#include "app/service/entity/ZTBaseEntity.h"
#include "app/service/entity/ZTGroup.h"
#include "app/service/entity/ZTImageEntity.h"
#include "app/service/entity/ZTPhoto.h"

// A star (老师).
struct ZTTeacherEntity : public ZTBaseEntity {
    PG_ENTITY(ZTTeacherEntity)
    std::optional<std::string> id;
    std::optional<std::string> names;            // joined by ","
    std::optional<std::string> create_time;
    std::optional<std::string> avatar_id;
    std::shared_ptr<ZTImageEntity> avatar;
    std::optional<std::string> nicks;
    std::optional<std::string> intro;
    // A JSON list, unlike names, which packs its parts into one text.
    entity::JsonList tags;
    std::optional<std::string> birthday;
    std::optional<std::string> constellation;
    std::optional<std::string> birthplace;
    std::optional<std::string> blood;
    // 0 is the default, so it also stands for a height that was not set; weight and shoe work
    // alike.
    double height = 0;                           // centimetres
    double weight = 0;                           // kilograms
    std::optional<std::string> bwh;
    std::optional<std::string> interest;
    double shoe = 0;
    std::optional<std::string> active_year;
    std::int32_t status = 0;
    std::optional<std::string> update_time;
    bool is_favored = false;
    std::optional<std::string> photo_id;
    std::optional<std::string> group_id;
    std::shared_ptr<ZTPhoto> photo;
    std::shared_ptr<ZTGroup> group;
    std::shared_ptr<ZTImageEntity> small_poster;
};
