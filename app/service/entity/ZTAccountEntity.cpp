/*
 * Lists the member record's JSON fields for the mapper and answers two questions from the filled
 * record: how far its points reach into the grade's range, and whether it belongs to a given
 * member.
 */
#include "app/service/entity/ZTAccountEntity.h"

#include "app/service/entity/EntityContext.h"

#include "platform/foundation/JsonFull.h"

const entity::FieldTable& ZTAccountEntity::fields()
{
    // Built on the first call and then shared; a member left out of this list is neither read from
    // a reply nor written back.
    static const entity::FieldTable table(&ZTBaseEntity::fields(), {
        PG_FIELD(id),
        PG_FIELD(username),
        PG_FIELD(nick),
        PG_FIELD(gender),
        PG_FIELD(status),
        PG_FIELD(create_time),
        PG_FIELD(last_ip),
        PG_FIELD(update_time),
        PG_FIELD(avatar_id),
        PG_FIELD(intro),
        PG_FIELD(email),
        PG_FIELD(email_verified),
        PG_FIELD(points),
        PG_FIELD(points_detail),
        PG_FIELD(grade),
        PG_FIELD(avatar),
        PG_FIELD(home_bg_image),
        PG_FIELD(stat),
        PG_FIELD(home_bg_image_id),
        PG_FIELD(is_internal),
        PG_FIELD(coins),
        PG_FIELD(is_following),
        PG_FIELD(is_shielding),
        PG_FIELD(mobile),
        PG_FIELD(last_access_time),
    });
    return table;
}

float ZTAccountEntity::getProgress() const
{
    // Without a usable range the bar is drawn empty; outside it, empty or full.
    const fnd::Json* range = grade ? grade->points_range.get() : nullptr;
    if (!range || !range->is_array() || range->size() < 2)
        return 0.0f;
    const auto start = static_cast<float>(entity::doubleOf((*range)[0]));
    const auto next = static_cast<float>(entity::doubleOf((*range)[1]));
    // An empty or reversed range would make the division below meaningless, so the bar is full
    // once points reach start: for 100 to 100, 100 points give 1.
    if (!(next > start))
        return points >= start ? 1.0f : 0.0f;
    // 150 points in a range of 100 to 300 give 50 / 200 = 0.25.
    const float progress = (points - start) / (next - start);
    // Written as a negated test so that NaN also ends as 0.
    if (!(progress > 0.0f))
        return 0.0f;
    return progress < 1.0f ? progress : 1.0f;
}

// Asks for the bound id on each call, so nothing about it is kept in the record.
bool ZTAccountEntity::isCurrentAccount() const { return isCurrentAccount(entity::boundMemberId()); }

bool ZTAccountEntity::isCurrentAccount(const std::optional<std::string>& memberId) const
{
    return entity::sameMember(id, memberId);
}
