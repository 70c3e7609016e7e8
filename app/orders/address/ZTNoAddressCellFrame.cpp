/*
 * Lays out the prompt row from the font, the image sizes and the screen width at construction. The
 * text is placed first because its bottom edge decides the height in which both images are
 * centred.
 */
#include "app/orders/address/ZTNoAddressCellFrame.h"

#include "app/orders/address/ZTAddressCellFrame.h"
#include "app/shell/categories/NSString+Qen.h"
#include "app/shell/kit/ZTCommonMethod.h"

#include "platform/ui/Font.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Text.h"

ZTNoAddressCellFrame::ZTNoAddressCellFrame()
{
    constexpr double space = ZTAddressCellFrame::kSpace;
    const ui::Font font = ui::Font::systemFont(kTipFontSize);
    const double lineHeight = font.lineHeight();
    const float top = static_cast<float>((kCellHeight - lineHeight) * 0.5);
    const ui::Size icon = ZTCommonMethod::imageNamed(ZTAddressCellFrame::kPositionImage).size();
    const ui::Size arrow = ZTCommonMethod::imageNamed(ZTAddressCellFrame::kArrowImage).size();
    const ui::Size tip = NSStringQen::stringSizeWithFont(kTip, font, ui::kUnboundedSize, lineHeight,
                                                         ui::LineBreakMode::WordWrap);
    // The icon gets the same space on both sides, so the text starts at its width plus twice that
    // space.
    tipLabelFrame = {space + icon.width + space, top, tip.width, tip.height};
    // This can differ from kCellHeight: a line height of 16 but a measured text of 17 gives 14 +
    // 31 = 45.
    cellHeight = static_cast<float>(top + tipLabelFrame.maxY());
    const double W = ui::Screen::main().applicationFrame().width();
    signViewFrame = {space, (cellHeight - icon.height) * 0.5, icon.width, icon.height};
    arrowViewFrame = {W - space - arrow.width, (cellHeight - arrow.height) * 0.5, arrow.width, arrow.height};
}
