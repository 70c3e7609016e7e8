/*
 * Holds the fields of several kinds of target in one flat struct, with nested records behind
 * shared pointers and loosely shaped parts kept as JSON. Fields that don't belong to the kind at
 * hand stay at their defaults: an empty optional, a null pointer, 0 or false. The struct has no
 * field of its own that names the kind, so a reader has to know it from elsewhere before trusting
 * a value.
 */
#pragma once

#include "app/service/entity/ZTAccountEntity.h"
#include "app/service/entity/ZTBaseEntity.h"
#include "app/service/entity/ZTBaseGroupEntity.h"
#include "app/service/entity/ZTGradeEntity.h"
#include "app/service/entity/ZTImageEntity.h"
#include "app/service/entity/ZTInnerGoodsEntity.h"
#include "app/service/entity/ZTReliedEntity.h"
#include "app/service/entity/ZTRewardsEntity.h"
#include "app/service/entity/ZTTeacherEntity.h"
#include "app/service/entity/ZTTopicEntity.h"
#include "app/service/entity/ZTWorkCommentEntity.h"

// The one target record of banners and search hits: the fields of a member,
// a star, a work, a photo, a group, a topic, a floor and goods side by side.
// A target is opened by mapping toDictionary() again as the target's own
// record (ZTTopicEntity, ZTInnerGoodsEntity...).
struct ZTAdContentEntity : public ZTBaseEntity {
    PG_ENTITY(ZTAdContentEntity)
    std::shared_ptr<ZTImageEntity> poster;
    std::optional<std::string> id;
    std::optional<std::string> username;
    std::optional<std::string> nick;
    std::optional<std::string> gender;
    std::int32_t points = 0;
    std::shared_ptr<ZTGradeEntity> grade;
    std::int32_t coins = 0;
    // One status serves whichever kind the record holds, so its numbers can't be read without
    // knowing that kind.
    std::int32_t status = 0;
    std::optional<std::string> create_time;
    std::optional<std::string> avatar_id;
    // The id and the nested record are separate members, here as with the poster, photo, logo and
    // others; one can be set while the other is empty, so test the pointer before use.
    std::shared_ptr<ZTImageEntity> avatar;
    std::optional<std::string> intro;
    std::optional<std::string> email;
    bool email_verified = false;
    bool is_internal = false;
    std::optional<std::string> home_bg_image_id;
    std::shared_ptr<ZTImageEntity> home_bg_image;
    bool is_following = false;
    std::optional<std::string> update_time;
    std::optional<std::string> names;
    std::optional<std::string> nicks;
    entity::JsonList tags;
    std::optional<std::string> birthday;
    std::optional<std::string> constellation;
    std::optional<std::string> birthplace;
    std::optional<std::string> blood;
    // 0 is also the unset value here, as it is for weight and shoe.
    float height = 0;
    float weight = 0;
    std::optional<std::string> bwh;
    std::optional<std::string> interest;
    std::int32_t shoe = 0;
    std::optional<std::string> active_year;
    std::optional<std::string> poster_id;
    std::optional<std::string> small_poster_id;
    std::shared_ptr<ZTImageEntity> small_poster;
    std::optional<std::string> photo_id;
    std::shared_ptr<ZTImageEntity> photo;
    std::optional<std::string> group_id;
    std::shared_ptr<ZTBaseGroupEntity> group;
    bool is_favored = false;
    std::optional<std::string> title;
    std::optional<std::string> issue_no;
    entity::JsonList star_ids;
    std::int32_t position = 0;
    std::optional<std::string> cover_id;
    // A text, unlike the bool is_image_sexy below: has_value() only tells that something was set,
    // not that the answer is yes.
    std::optional<std::string> is_cover_sexy;
    std::optional<std::string> release_date;
    // Kept as a JSON list, while the single star below is a typed record.
    entity::JsonList stars;
    entity::JsonList cover;
    entity::JsonDict stat;                              // kept as sent, so the target's own record reads its counters
    bool is_wanted = false;
    std::shared_ptr<ZTWorkCommentEntity> wanted;
    bool is_watched = false;
    std::optional<std::string> star_id;
    std::optional<std::string> image_id;
    bool is_image_sexy = false;
    std::shared_ptr<ZTTeacherEntity> star;
    std::shared_ptr<ZTImageEntity> image;
    std::optional<std::string> creator_id;
    std::optional<std::string> logo_id;
    std::shared_ptr<ZTImageEntity> logo;
    bool is_joined = false;
    std::shared_ptr<ZTAccountEntity> creator;
    std::optional<std::string> content;
    // Not to be confused with floor below, a separate number with the same default.
    std::int32_t floors = 0;
    std::optional<std::string> latest_post_time;
    entity::JsonList image_ids;
    std::vector<std::shared_ptr<ZTImageEntity>> images;
    bool is_liked = false;
    bool is_joined_group = false;
    bool is_following_user = false;
    // Nested goods; the flat name, price and merchant below are separate members, and setting one
    // side doesn't fill the other.
    std::shared_ptr<ZTInnerGoodsEntity> good;
    std::int32_t floor = 0;
    std::optional<std::string> topic_id;
    std::optional<std::string> publisher_id;
    std::shared_ptr<ZTTopicEntity> topic;
    std::shared_ptr<ZTAccountEntity> publisher;
    std::int32_t replied_floor = 0;
    std::shared_ptr<ZTReliedEntity> replied_post;
    std::shared_ptr<ZTRewardsEntity> rewards;
    std::int32_t platform = 0;
    std::optional<std::string> hscode;
    std::optional<std::string> name;
    std::optional<std::string> category_id;
    // A float keeps about seven significant digits, so amounts such as 0.1 are inexact and
    // shouldn't be compared for equality.
    float price = 0;
    std::optional<std::string> details_url;
    std::optional<std::string> merchant;
    std::int32_t month_sales = 0;
    std::optional<std::string> taoke_url;
    bool is_bought = false;
};
