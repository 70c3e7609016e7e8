/*
 * Computes the classic row's rectangles from the top down: each block starts 8 points below the
 * one before it, and the running y carries the last lower edge on. A row without images skips the
 * picture block, so its text moves up under the title. setTopicEntity does this in one pass over
 * the topic's title, images and content.
 */
#include "app/community/classic/ZTBaseCellFrame.h"

#include "app/community/ZTV2TopicCellFrame.h"
#include "app/service/entity/ZTTopicEntity.h"
#include "app/shell/categories/NSString+Qen.h"

#include "platform/ui/Font.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Text.h"

#include <algorithm>

double ZTBaseCellFrame::pictureHeight()
{
    // The shorter side keeps the height the same in portrait and landscape; a 320 x 480 screen
    // gives 320 * 120 / 375 = 102.4.
    const ui::Rect bounds = ui::Screen::main().bounds();
    return std::min(bounds.width(), bounds.height()) * 120 / 375;
}

double ZTBaseCellFrame::rowWidth() { return ui::Screen::main().applicationFrame().width() - 14; }

void ZTBaseCellFrame::setTopicEntity(std::shared_ptr<ZTTopicEntity> topic)
{
    topicEntity_ = std::move(topic);
    // A null topic is laid out as this blank one, with empty texts and no picture area.
    static const ZTTopicEntity none;
    const ZTTopicEntity& t = topicEntity_ ? *topicEntity_ : none;
    const double textWidth = ui::Screen::main().applicationFrame().width() - 30;

    const ui::Size titleSize = NSStringQen::stringSizeWithFont(t.title.value_or(""), ui::Font::boldSystemFont(kTitleFontSize),
                                                               textWidth, ui::kUnboundedSize, ui::LineBreakMode::WordWrap);
    titleLbFrame = {{8, initHeight_ + 8}, titleSize};
    double y = titleLbFrame.maxY();

    if (!t.images.empty()) {
        imageViewListFrame = {0.5, y + 8, rowWidth(), pictureHeight()};
        y = imageViewListFrame.maxY();
    } else {
        imageViewListFrame = {};
    }

    const ui::Font detailFont = ui::Font::systemFont(kDetailFontSize);
    const ui::Size textSize =
        NSStringQen::stringSizeWithFont(ZTV2TopicCellFrame::shownText(t.content.value_or("")), detailFont, textWidth,
                                        kDetailLines * detailFont.lineHeight(), ui::LineBreakMode::WordWrap);
    detailsLbFrame = {{8, y + 8}, textSize};

    homeDockFrame = {0, detailsLbFrame.maxY() + 8, rowWidth(), kDockHeight};
    cellHeight = homeDockFrame.maxY() + 8 + 7;
}
