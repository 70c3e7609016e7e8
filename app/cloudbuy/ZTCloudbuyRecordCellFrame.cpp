/*
 * Works out where each part of a purchase row goes, once, when the purchase is set. The rects
 * build on each other: the name is placed from the avatar, the number from the name, and the
 * date's height from the number, so their order matters.
 */
#include "app/cloudbuy/ZTCloudbuyRecordCellFrame.h"

#include "app/cloudbuy/ZTCloudbuyTexts.h"
#include "app/service/entity/ZTCloudbuyRecordEntity.h"
#include "app/shell/categories/NSString+Qen.h"

#include "platform/foundation/Strings.h"
#include "platform/ui/Font.h"
#include "platform/ui/Screen.h"

#include <limits>

namespace {

// The text's width on one line of the font's point size.
double widthOf(const std::string& text, double pointSize)
{
    // The width limit is far beyond any screen, so the text is not wrapped and its natural width
    // comes back.
    return NSStringQen::stringSizeWithFont(text, ui::Font::systemFont(pointSize), std::numeric_limits<float>::max(),
                                           pointSize, ui::LineBreakMode::WordWrap)
        .width;
}

} // namespace

std::string ZTCloudbuyRecordCellFrame::numberText(const ZTCloudbuyRecordEntity& record)
{
    return fnd::format("本次购买%d份", record.buy_copies);
}

std::string ZTCloudbuyRecordCellFrame::dateText(const ZTCloudbuyRecordEntity& record)
{
    return ZTCloudbuyTexts::shownTime(record.buy_time);
}

void ZTCloudbuyRecordCellFrame::setCloudbuyRecordEntity(std::shared_ptr<ZTCloudbuyRecordEntity> record)
{
    cloudbuyRecordEntity = std::move(record);
    const double W = ui::Screen::main().applicationFrame().width();
    avatarFrame = {10, 16, 30, 30};
    // The two 14-point lines and the gap of 10 are centred in the row: (62 - 28 - 10) / 2 puts the
    // name at y 12 and the number at 36. The avatar ends at x 40, so the name starts at 50 and is
    // W - 60 wide.
    nameFrame = {avatarFrame.maxX() + 10, (kHeight - 2 * kNameFontSize - 10) / 2, W - avatarFrame.maxX() - 20,
                 kNameFontSize};
    const auto* r = cloudbuyRecordEntity.get();
    numberFrame = {nameFrame.minX(), nameFrame.maxY() + 10, r ? widthOf(numberText(*r), kNameFontSize) : 0,
                   kNameFontSize};
    const double dateWidth = r ? widthOf(dateText(*r), kDateFontSize) : 0;
    // Half the difference of the font sizes lowers the date by 1, to y 37, which centres it on the
    // number's line.
    dateFrame = {W - 10 - dateWidth, numberFrame.minY() + (kNameFontSize - kDateFontSize) / 2, dateWidth,
                 kDateFontSize};
    cellHeight = kHeight;
}
