/*
 * Paints the cell's background red once, at construction, whatever its frame.
 */
#include "app/community/compose/ZTChooseGroupCollectionCell.h"

ZTChooseGroupCollectionCell::ZTChooseGroupCollectionCell(const ui::Rect& frame) : ui::CollectionViewCell(frame)
{
    setBackgroundColor(ui::Color::red());
}
