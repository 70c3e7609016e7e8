/*
 * Halves the height by which a font's line box exceeds its point size.
 */
#include "app/shell/categories/UIFont+height.h"

namespace UIFontHeight {

float repairHeightForYEdge(const ui::Font& font)
{
    return static_cast<float>((font.lineHeight() - font.pointSize()) / 2);
}

} // namespace UIFontHeight
