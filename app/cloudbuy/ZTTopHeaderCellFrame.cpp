/*
 * Computes the header row's rectangles in one pass from the issue's status, its title and the
 * screen width. The title is measured first, because the text block is placed by its height and
 * each later line hangs from the bottom edge of the one above. Nothing watches the issue, so a
 * changed name, number or status needs another call.
 */
#include "app/cloudbuy/ZTTopHeaderCellFrame.h"

#include "app/service/entity/ZTCloudbuyEntity.h"
#include "app/shell/categories/NSString+Qen.h"
#include "app/shell/kit/ZTCommonMethod.h"

#include "platform/foundation/Strings.h"
#include "platform/ui/Font.h"
#include "platform/ui/Screen.h"

void ZTTopHeaderCellFrame::setCloudbuyEntity(const std::shared_ptr<ZTCloudbuyEntity>& cloud)
{
    // Rectangles of the previous issue's status do not stay behind.
    *this = ZTTopHeaderCellFrame();
    cloud_ = cloud;
    if (!cloud)
        return;

    const double W = ui::Screen::main().applicationFrame().width();
    // 117 is kTextLeft plus 5 at the right edge: a width of 320 gives 203, and the text ends at
    // 315.
    const double T = W - 117;
    iconFrame = {5, 10, kIconSize, kIconSize};
    const ui::Size tip = ZTCommonMethod::imageNamed("zt_cloudbuy_tipbg").size();
    tipBgFrame = {0, 0, tip.width, tip.height};
    tipFrame = {0, 0, tip.width - 10, tip.height};
    cellHeight = static_cast<float>(iconFrame.height() + 10);

    const ui::Font titleFont = ui::Font::boldSystemFont(14);
    const ui::Size title =
        NSStringQen::stringSizeWithFont(fnd::format("【第%d云】%@", cloud->cloud_num, cloud->name.value_or("")),
                                        titleFont, T, 3 * titleFont.pointSize(), ui::LineBreakMode::WordWrap);
    if (cloud->status == 3) {
        const double L = ui::Font::systemFont(11).pointSize();
        // Two lines and two gaps of 8 under the title. A title 14 high gives 14 + 22 + 16 = 52, so
        // in a row of 112 it starts at 30, the winner at 52 and the time at 71.
        const double block = title.height + 2 * L + 16;
        nameFrame = {kTextLeft, (cellHeight - block) / 2, title.width, title.height};
        winnerFrame = {kTextLeft, nameFrame.maxY() + 8, T, L};
        annouceFrame = {kTextLeft, winnerFrame.maxY() + 8, T, L};
        return;
    }
    nameFrame = {kTextLeft, (cellHeight - (title.height + 40)) / 2, title.width, title.height};
    progressFrame = {kTextLeft, nameFrame.maxY() + 4, T, 8};
    // Three equal columns, each count above its caption: T = 300 puts them at 112, 212 and 312.
    const double C = T / 3;
    const double countsTop = progressFrame.maxY() + 4;
    readyCountFrame = {kTextLeft, countsTop, C, 12};
    allCountFrame = {kTextLeft + C, countsTop, C, 12};
    remainCountFrame = {kTextLeft + 2 * C, countsTop, C, 12};
    const double captionsTop = readyCountFrame.maxY() + 4;
    readybuyFrame = {kTextLeft, captionsTop, C, 12};
    allNeedFrame = {kTextLeft + C, captionsTop, C, 12};
    remainFrame = {kTextLeft + 2 * C, captionsTop, C, 12};
}
