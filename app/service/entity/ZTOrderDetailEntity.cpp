/*
 * Maps an order line's fields and finds the chosen style among the styles of its goods.
 */
#include "app/service/entity/ZTOrderDetailEntity.h"

const entity::FieldTable& ZTOrderDetailEntity::fields()
{
    static const entity::FieldTable table(&ZTBaseEntity::fields(), {
        PG_FIELD(extern_good_id),
        PG_FIELD(good_id),
        PG_FIELD(price),
        PG_FIELD(num),
        PG_FIELD(good),
        PG_FIELD(style_index),
    });
    return table;
}

std::shared_ptr<ZTGoodsStyleEntity> ZTOrderDetailEntity::chosenStyle() const
{
    if (!good)
        return nullptr;
    // Matches the style_index value, not the position: with styles indexed 3 and 5, a line holding
    // 5 gets the second entry. Null entries are skipped.
    for (const auto& style : good->styles)
        if (style && style->style_index == style_index)
            return style;
    return nullptr;
}
