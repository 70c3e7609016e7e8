/*
 * Measures text by passing everything on to NSStringQen, so a change in the measuring there shows
 * here too.
 */
#include "app/shell/categories/NSString+Size.h"

#include "app/shell/categories/NSString+Qen.h"

namespace NSStringSize {

ui::Size sizeWithFont(std::string_view text, const ui::Font& font, float maxWidth, float maxHeight,
                      ui::LineBreakMode breakMode)
{
    return NSStringQen::stringSizeWithFont(text, font, maxWidth, maxHeight, breakMode);
}

} // namespace NSStringSize
