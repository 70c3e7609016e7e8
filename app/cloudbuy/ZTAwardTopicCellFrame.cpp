/*
 * Stacks the parts of a topic row from top to bottom, each frame starting from the bottom of the
 * one above, and reads the row's height off the dock, which comes last.
 */
#include "app/cloudbuy/ZTAwardTopicCellFrame.h"

#include "app/service/entity/ZTTopicEntity.h"

#include "platform/ui/Font.h"
#include "platform/ui/Screen.h"

void ZTAwardTopicCellFrame::setTopicEntity(std::shared_ptr<ZTTopicEntity> topic)
{
    topicEntity_ = std::move(topic);
    const double W = ui::Screen::main().applicationFrame().width();
    titleFrame = {kMargin, kTitleTop, W - 2 * kMargin, ui::Font::systemFont(kTitleFontSize).lineHeight()};
    detailFrame = {kMargin, titleFrame.maxY() + 4, W - 2 * kMargin, ui::Font::systemFont(kDetailFontSize).lineHeight()};
    double dockTop = detailFrame.maxY();
    imageListFrame = {};
    // Without pictures the dock sits directly under the text; with them it moves down by 8 + 55 =
    // 63 points.
    if (topicEntity_ && !topicEntity_->images.empty()) {
        imageListFrame = {kMargin, detailFrame.maxY() + kImageListGap, W - 2 * kMargin, kImageListHeight};
        dockTop = imageListFrame.maxY();
    }
    footerDockFrame = {0, dockTop, W, kDockHeight};
    cellHeight = static_cast<float>(footerDockFrame.maxY());
}
