#pragma once

#include "app/service/entity/ZTBaseEntity.h"

#include "platform/ui/Color.h"

// A member's level.
struct ZTGradeEntity : public ZTBaseEntity {
    PG_ENTITY(ZTGradeEntity)
    std::int32_t level = 0;
    std::optional<std::string> name;
    entity::JsonList points_range;   // where this level starts and where the next one starts

    // The level badge's colour as lower-case hexadecimal text: "d8d984" up to
    // level 3 (0 and below included) ... "ffce04" above 15.
    std::string_view levelColorHex() const;
    // The same colour, opaque.
    ui::Color levelColor() const;
};
