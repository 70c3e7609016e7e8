/*
 * Describes a forum topic in a field table and answers whether the bound member, or one given by
 * id, wrote it.
 */
#include "app/service/entity/ZTTopicEntity.h"

#include "app/service/entity/EntityContext.h"

const entity::FieldTable& ZTTopicEntity::fields()
{
    static const entity::FieldTable table(&ZTBaseEntity::fields(), {
        PG_FIELD(content),
        PG_FIELD(create_time),
        PG_FIELD(creator_id),
        PG_FIELD(floors),
        PG_FIELD(group_id),
        PG_FIELD(id),
        PG_FIELD(image_ids),
        PG_FIELD(latest_post_time),
        PG_FIELD(status),
        PG_FIELD(title),
        PG_FIELD(update_time),
        PG_FIELD(images),
        PG_FIELD(group),
        PG_FIELD(stat),
        PG_FIELD(creator),
        PG_FIELD(good),
        PG_FIELD(is_favored),
        PG_FIELD(is_liked),
        PG_FIELD(favor_floor),
        PG_FIELD(is_top),
    });
    return table;
}

// Asks for the bound member id on each call instead of keeping a copy, then hands it to the
// overload below.
bool ZTTopicEntity::isMeCreateTopic() const { return isMeCreateTopic(entity::boundMemberId()); }

// Takes the id as an argument, for a check against a member other than the bound one.
bool ZTTopicEntity::isMeCreateTopic(const std::optional<std::string>& memberId) const
{
    return entity::sameMember(creator_id, memberId);
}
