/*
 * Turns one purchase record into the rectangles of its list row. setRecordEntity() stores the
 * record, clears the old rectangles, measures the title and then follows one of two layouts,
 * chosen by the issue's status. The title and the share count are measured from the strings that
 * titleText() and boughtText() return, so the sizes fit only if the row shows those same strings.
 * The result is a snapshot: a later change to the record or the screen width needs another call.
 */
#include "app/cloudbuy/ZTUserCloudbuyCellFrame.h"

#include "app/service/entity/ZTUserCloudbuyRecordEntity.h"
#include "app/shell/categories/NSString+Qen.h"
#include "app/shell/kit/ZTCommonMethod.h"

#include "platform/foundation/Strings.h"
#include "platform/ui/Font.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Text.h"

std::string ZTUserCloudbuyCellFrame::titleText(const ZTUserCloudbuyRecordEntity& record)
{
    // Without an issue or a name, the title is just its number part, such as 【第12云】.
    const std::string name = record.cloud ? record.cloud->name.value_or("") : std::string();
    return fnd::format("【第%d云】", record.cloud_num) + name;
}

std::string ZTUserCloudbuyCellFrame::boughtText(const ZTUserCloudbuyRecordEntity& record)
{
    return fnd::format("已购买%d份", record.total_copies);
}

void ZTUserCloudbuyCellFrame::setRecordEntity(std::shared_ptr<ZTUserCloudbuyRecordEntity> record)
{
    recordEntity_ = std::move(record);
    // The layouts below fill different rectangles and the first one returns early, so the previous
    // record's values must be cleared here.
    for (ui::Rect* rect : {&iconFrame, &tipBgFrame, &tipFrame, &nameFrame, &winnerFrame, &annouceFrame, &progressFrame,
                           &readyCountFrame, &allCountFrame, &remainCountFrame, &readybuyFrame, &allNeedFrame,
                           &remainFrame, &countFrame, &operabtnFrame, &fieldFrame})
        *rect = {};
    // A default record stands in for null, so the layout still runs and cellHeight is still set.
    static const ZTUserCloudbuyRecordEntity none;
    const ZTUserCloudbuyRecordEntity& r = recordEntity_ ? *recordEntity_ : none;
    const double W = ui::Screen::main().applicationFrame().width();
    // 117 is the text's left edge, 112, plus a right margin of 5; a width of 320 leaves 203.
    const double T = static_cast<float>(W - 117);

    iconFrame = {5, 10, kIconSize, kIconSize};
    cellHeight = static_cast<float>(iconFrame.maxY() + 10);
    const ui::Size tip = ZTCommonMethod::imageNamed(kTipImage).size();
    tipBgFrame = {0, 0, tip.width, tip.height};
    tipFrame = {0, 0, tip.width - 10, tip.height};

    const ui::Size title = NSStringQen::stringSizeWithFont(titleText(r), ui::Font::boldSystemFont(kTitleFontSize), T,
                                                           3 * kTitleFontSize, ui::LineBreakMode::WordWrap);
    if (r.cloud && r.cloud->status == 3) {
        const double K = ui::Font::systemFont(kLineFontSize).pointSize();
        // Centres the title, three lines and three gaps of 8: a title 17 high with lines of 11
        // gives (122 - 74) / 2 = 24.
        const double top = static_cast<float>((cellHeight - (title.height + 3 * K + 24)) / 2);
        nameFrame = {kTextLeft, top, title.width, title.height};
        winnerFrame = {kTextLeft, nameFrame.maxY() + 8, T, K};
        annouceFrame = {kTextLeft, winnerFrame.maxY() + 8, T, K};
        countFrame = {kTextLeft, annouceFrame.maxY() + 8, T, K};
        operabtnFrame = {kTextLeft + T - kButtonWidth, countFrame.y() - (kButtonHeight - K) / 2, kButtonWidth,
                         kButtonHeight};
        return;
    }
    // 64 is set aside under the title: the gaps, the bar and two caption lines take 48, which
    // leaves 16 for the count line.
    const double top = static_cast<float>((cellHeight - (title.height + 40 + 4 + 20)) / 2);
    const double C = static_cast<float>(T / 3);
    nameFrame = {kTextLeft, top, title.width, title.height};
    progressFrame = {kTextLeft, nameFrame.maxY() + 4, T, 8};
    const double y1 = progressFrame.maxY() + 4;
    readyCountFrame = {kTextLeft, y1, C, 12};
    allCountFrame = {kTextLeft + C, y1, C, 12};
    remainCountFrame = {kTextLeft + 2 * C, y1, C, 12};
    const double y2 = y1 + 12 + 4;
    readybuyFrame = {kTextLeft, y2, C, 12};
    allNeedFrame = {kTextLeft + C, y2, C, 12};
    remainFrame = {kTextLeft + 2 * C, y2, C, 12};
    const ui::Size count = NSStringQen::stringSizeWithFont(boughtText(r), ui::Font::systemFont(kLineFontSize),
                                                           ui::kUnboundedSize, kLineFontSize,
                                                           ui::LineBreakMode::WordWrap);
    countFrame = {kTextLeft, y2 + 12 + 4, count.width, count.height};
    // Centred vertically on the count line; the field then ends 6 to the left of the button and
    // shares its top.
    operabtnFrame = {kTextLeft + T - kButtonWidth, countFrame.y() - (kButtonHeight - count.height) / 2, kButtonWidth,
                     kButtonHeight};
    fieldFrame = {operabtnFrame.x() - 6 - kFieldWidth, operabtnFrame.y(), kFieldWidth, kButtonHeight};
}
