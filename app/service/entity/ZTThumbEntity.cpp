/*
 * Describes a scaled image copy in a field table and turns its size text into a ui::Size.
 */
#include "app/service/entity/ZTThumbEntity.h"

#include "app/shell/categories/MathTool.h"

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
    // Without a pixel_size text there is nothing to parse, so the zero size is returned and the
    // empty optional is not read.
    return pixel_size ? MathTool::sizeConvertWithSizeString(*pixel_size) : ui::Size{};
}
