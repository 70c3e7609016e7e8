#include "app/service/entity/ZTThumbEntity.h"

#include "platform/foundation/NumberReading.h"

const entity::FieldTable& ZTThumbEntity::fields()
{
    static const entity::FieldTable table(&ZTBaseEntity::fields(), {
        PG_FIELD(pixel_size),
        PG_FIELD(size),
        PG_FIELD(url),
    });
    return table;
}

ui::Size ZTThumbEntity::getPixelSize() const
{
    if (!pixel_size)
        return {};
    const std::string_view text = *pixel_size;
    const auto cut = text.find('x');
    if (cut == std::string_view::npos || text.find('x', cut + 1) != std::string_view::npos)
        return {};
    return {fnd::floatValue(text.substr(0, cut)), fnd::floatValue(text.substr(cut + 1))};
}
