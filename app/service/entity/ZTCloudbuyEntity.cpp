/*
 * Maps one issue and derives its share figures from max_copies and book_remain_copies alone.
 */
#include "app/service/entity/ZTCloudbuyEntity.h"

#include <algorithm>

const entity::FieldTable& ZTCloudbuyEntity::fields()
{
    static const entity::FieldTable table(&ZTBaseEntity::fields(), {
        PG_FIELD(id),
        PG_FIELD(cloud_num),
        PG_FIELD(max_cloud_num),
        PG_FIELD(name),
        PG_FIELD(image_id),
        PG_FIELD(image),
        PG_FIELD(status),
        PG_FIELD(create_time),
        PG_FIELD(update_time),
        PG_FIELD(start_time),
        PG_FIELD(closing_days),
        PG_FIELD(closing_time),
        PG_FIELD(intro),
        PG_FIELD(is_auto_cloud),
        PG_FIELD(max_copies),
        PG_FIELD(remain_copies),
        PG_FIELD(book_remain_copies),
        PG_FIELD(copies_total),
        PG_FIELD(user_limit_copies),
        PG_FIELD(cloud_reward),
        PG_FIELD(user_clouds),
    });
    return table;
}

std::int32_t ZTCloudbuyEntity::boughtCopies() const
{
    // Widened to 64 bits so the subtraction can't overflow. With 100 shares and 30 free it gives
    // 70; with 10 and 15 it gives -5, returned as 0.
    const std::int64_t bought = std::int64_t{max_copies} - book_remain_copies;
    return bought < 0 ? 0 : static_cast<std::int32_t>(bought > INT32_MAX ? INT32_MAX : bought);
}

float ZTCloudbuyEntity::boughtProgress() const
{
    // Keeps the division below away from zero.
    if (max_copies <= 0)
        return 0;
    // 70 of 100 gives 0.7; a negative free count can push the quotient above 1, hence the clamp.
    return std::clamp(static_cast<float>(boughtCopies()) / static_cast<float>(max_copies), 0.0f, 1.0f);
}

// Also true for a default-built record.
bool ZTCloudbuyEntity::isFullyBooked() const { return book_remain_copies <= 0; }
