/*
 * Lists a floor's members in a field table and adds two helpers over them: a check of who wrote
 * the floor and the text of its label.
 */
#include "app/service/entity/ZTPostEntity.h"

#include "app/service/entity/EntityContext.h"

const entity::FieldTable& ZTPostEntity::fields()
{
    // A member left out of this list is not part of the table, so a new one needs its own entry.
    static const entity::FieldTable table(&ZTBaseEntity::fields(), {
        PG_FIELD(id),
        PG_FIELD(content),
        PG_FIELD(floor),
        PG_FIELD(topic_id),
        PG_FIELD(publisher_id),
        PG_FIELD(status),
        PG_FIELD(create_time),
        PG_FIELD(images),
        PG_FIELD(image_ids),
        PG_FIELD(update_time),
        PG_FIELD(publisher),
        PG_FIELD(comment_total),
        PG_FIELD(replied_floor),
        PG_FIELD(replied_post),
        PG_FIELD(rewards),
        PG_FIELD(topic),
        PG_FIELD(is_liked),
        PG_FIELD(stat),
    });
    return table;
}

// Leaves the comparison to entity::sameMember, which ZTTopicEntity's author check also uses, so
// both judge ids by the same rule.
bool ZTPostEntity::isPostwithPublisherId(const std::optional<std::string>& publisherId) const
{
    return entity::sameMember(publisher_id, publisherId);
}

// A floor left at its default 0 is labelled "0楼".
std::string ZTPostEntity::getFloor() const { return std::to_string(floor) + "楼"; }
