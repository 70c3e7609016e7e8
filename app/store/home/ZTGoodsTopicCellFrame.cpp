/*
 * Computes all rectangles of a report row from the screen's application frame, stacking them
 * downwards: each block starts from the bottom of the one above. The results are stored, so a
 * later change to the topic or the screen shows only after the topic is set again.
 */
#include "app/store/home/ZTGoodsTopicCellFrame.h"

#include "app/community/ZTV2TopicStatView.h"
#include "app/service/entity/ZTTopicEntity.h"
#include "app/shell/categories/NSDate+Qen.h"
#include "app/shell/categories/NSString+Size.h"
#include "app/shell/categories/UIFont+height.h"

#include "platform/ui/Font.h"
#include "platform/ui/Screen.h"

#include <limits>
#include <string>

namespace {

// One line of the 10-point font, as wide as it needs.
ui::Size footText(const std::string& text)
{
    // The width limit is practically unbounded, so the text is measured on one line and never
    // wraps.
    const auto font = ui::Font::systemFont(10);
    return NSStringSize::sizeWithFont(text, font, std::numeric_limits<float>::max(),
                                      static_cast<float>(font.lineHeight()), ui::LineBreakMode::WordWrap);
}

} // namespace

void ZTGoodsTopicCellFrame::setTopicEntity(std::shared_ptr<ZTTopicEntity> topic)
{
    topicEntity_ = std::move(topic);
    // An empty topic stands in for null, so a row without a topic takes the same path and still
    // gets a valid height.
    static const ZTTopicEntity none;
    const ZTTopicEntity& t = topicEntity_ ? *topicEntity_ : none;
    const auto frame = ui::Screen::main().applicationFrame();
    const double W = frame.width();
    const double H = frame.height();
    const double E = H * 12 / 640;
    const double N = H * 6 / 640;

    const auto font16 = ui::Font::systemFont(16);
    titleLabelFrame = {E, E - UIFontHeight::repairHeightForYEdge(font16) / 2, W - 2 * E, font16.lineHeight()};
    detailLabelFrame = {E, titleLabelFrame.maxY() + N, W - 2 * E, ui::Font::systemFont(12).lineHeight()};
    double blockBottom = detailLabelFrame.maxY();
    imageListViewFrame = {};
    // At H = 640 pictures add a gap of 12 and a height of 60, making the row 72 points taller.
    if (!t.images.empty()) {
        imageListViewFrame = {E, detailLabelFrame.maxY() + E, W - 2 * E, H * 60 / 640};
        blockBottom = imageListViewFrame.maxY();
    }

    const std::string nick = t.creator ? t.creator->nick.value_or("") : std::string();
    nameLabelFrame = {{E, blockBottom + E}, footText(nick)};
    // No gap after an author without a name.
    const double gap = nameLabelFrame.width() == 0 ? 0 : N;
    dateLabelFrame = {{nameLabelFrame.maxX() + gap, nameLabelFrame.y()},
                      footText(NSDateQen::ageOfServerTime(t.latest_post_time))};
    const double Q = ZTV2TopicStatView::contentWidth(t);
    // Aligned from the right: with W = 360, E = 12 and Q = 100 it starts at 248 and ends at 348.
    statViewFrame = {W - Q - E, nameLabelFrame.y(), Q, ui::Font::systemFont(10).lineHeight()};
    cellHeight = static_cast<float>(statViewFrame.maxY() + E);
}
