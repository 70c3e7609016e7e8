/*
 * Computes the row's geometry in one pass and keeps it in one shared object. The text position
 * comes first, the row height follows from it, and the icon and arrow are centred last because
 * they need that height.
 */
#include "app/orders/address/ZTNewAddressCellFrame.h"

#include "app/shell/categories/NSString+Qen.h"
#include "app/shell/kit/ZTCommonMethod.h"

#include "platform/ui/Font.h"
#include "platform/ui/Screen.h"

#include <limits>

const std::shared_ptr<ZTNewAddressCellFrame>& ZTNewAddressCellFrame::cellFrame()
{
    // Callers of this function get the same mutable object, so a change to its frames is seen by
    // all of them.
    static const auto shared = std::make_shared<ZTNewAddressCellFrame>();
    return shared;
}

ZTNewAddressCellFrame::ZTNewAddressCellFrame()
{
    const ui::Font font = ui::Font::systemFont(kFontSize);
    const double lineHeight = font.lineHeight();
    const float top = static_cast<float>((kBandHeight - lineHeight) * 0.5);

    const ui::Size sign = ZTCommonMethod::imageNamed(kSignImage).size();
    // y stays 0 until the row height is known; the tip needs only the right edge of this frame.
    signViewFrame = {kMargin, 0, sign.width, sign.height};

    const ui::Size tip = NSStringQen::stringSizeWithFont(kTipText, font, std::numeric_limits<float>::max(),
                                                         lineHeight, ui::LineBreakMode::WordWrap);
    tipLabelFrame = {signViewFrame.maxX() + kMargin, top, tip.width, tip.height};

    const ui::Size arrow = ZTCommonMethod::imageNamed(kArrowImage).size();
    arrowViewFrame = {ui::Screen::main().applicationFrame().width() - kMargin - arrow.width, 0, arrow.width,
                      arrow.height};

    // The gap above the text is repeated below it: a text and line height of 16 give top 14, a tip
    // ending at 30 and a row of 44.
    cellHeight = static_cast<float>(top + tipLabelFrame.maxY());
    signViewFrame.origin.y = (cellHeight - sign.height) * 0.5;
    arrowViewFrame.origin.y = (cellHeight - arrow.height) * 0.5;
}
