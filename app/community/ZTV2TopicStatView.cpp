/*
 * Turns a topic's statistics into three short texts and places each behind its icon in a single
 * row. The same text, font and icon helpers serve contentWidth, which measures without a view, and
 * setTopicEntity, which does the placing, so the two agree as long as both are changed together.
 */
#include "app/community/ZTV2TopicStatView.h"

#include "app/service/entity/ZTTopicEntity.h"
#include "app/shell/categories/NSString+Qen.h"
#include "app/shell/categories/UIColor+RWColor.h"

#include "platform/foundation/Strings.h"
#include "platform/ui/Font.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

#include <array>
#include <limits>

namespace {

ui::Font countFont() { return ui::Font::systemFont(ZTV2TopicStatView::kFontSize); }

float lineHeight() { return static_cast<float>(countFont().lineHeight()); }

// The width of the scan icon serves as width and height of all three icons, in measuring as well
// as in placing.
float iconSide() { return static_cast<float>(ui::Image::named(ZTV2TopicStatView::kScanIcon).size().width); }

// One line in the counters' font, as wide as it needs.
float textWidth(const std::string& text)
{
    return static_cast<float>(NSStringQen::stringSizeWithFont(text, countFont(), std::numeric_limits<float>::max(),
                                                              lineHeight(), ui::LineBreakMode::WordWrap)
                                  .width);
}

// Views, likes and replies, in that order.
std::array<std::string, 3> countTexts(const ZTTopicEntity& topic)
{
    // A topic without statistics shows three zeros.
    const auto* stat = topic.stat.get();
    return {ZTV2TopicStatView::countText(stat ? stat->view_count : 0),
            ZTV2TopicStatView::countText(stat ? stat->like_count : 0),
            ZTV2TopicStatView::countText(stat ? stat->post_count : 0)};
}

} // namespace

ZTV2TopicStatView::ZTV2TopicStatView() : ZTV2TopicStatView(ui::Rect{}) {}

ZTV2TopicStatView::ZTV2TopicStatView(const ui::Rect& frame) : ui::View(frame)
{
    const ui::Color color = RWColor::colorWithHex(kTextColor, 1);
    auto label = [&] {
        auto l = ui::Label::make();
        // The labels must use the font that textWidth measures with, or the numbers would not fit
        // their frames.
        l->setFont(countFont());
        l->setTextColor(color);
        addSubview(l);
        return l;
    };
    auto icon = [&](std::string_view name) {
        auto v = ui::ImageView::make(ui::Image::named(name));
        addSubview(v);
        return v;
    };
    scanIcon_ = icon(kScanIcon);
    scanNumber_ = label();
    favorIcon_ = icon(kFavourIcon);
    favorLabel_ = label();
    replyIcon_ = icon(kReplyIcon);
    replyNumber_ = label();
}

std::shared_ptr<ZTV2TopicStatView> ZTV2TopicStatView::make(const ui::Rect& frame)
{
    return std::make_shared<ZTV2TopicStatView>(frame);
}

std::string ZTV2TopicStatView::countText(std::int32_t value)
{
    // Exactly 10000 is still written in digits, while 10001 becomes "1.0万" and 12345 becomes
    // "1.2万".
    if (value > 10000)
        return fnd::format("%0.1f万", static_cast<double>(static_cast<float>(value) / 10000.0f));
    return std::to_string(value);
}

float ZTV2TopicStatView::contentWidth(const ZTTopicEntity& topic)
{
    // The 24 is two gaps of 12 between the counters, and the 9 is three gaps of 3 between an icon
    // and its number.
    float width = 3 * iconSide() + 24 + 9;
    for (const auto& text : countTexts(topic))
        width += textWidth(text);
    return width;
}

void ZTV2TopicStatView::setTopicEntity(std::shared_ptr<ZTTopicEntity> topic)
{
    topicEntity_ = std::move(topic);
    // An empty topic replaces a null one, so a reused view is laid out again instead of keeping
    // old numbers.
    static const ZTTopicEntity none;
    const auto texts = countTexts(topicEntity_ ? *topicEntity_ : none);
    const float d = iconSide();
    const float line = lineHeight();
    // Centres the icons on the text line: a line of 13 and an icon of 11 give 1. The result is
    // negative when the icon is taller than the line.
    const float iconY = (line - d) / 2;

    const std::array<std::shared_ptr<ui::ImageView>, 3> icons{scanIcon_, favorIcon_, replyIcon_};
    const std::array<std::shared_ptr<ui::Label>, 3> labels{scanNumber_, favorLabel_, replyNumber_};
    float x = 0;
    for (std::size_t i = 0; i < 3; ++i) {
        icons[i]->setFrame({x, iconY, d, d});
        labels[i]->setText(texts[i]);
        labels[i]->setFrame({static_cast<float>(icons[i]->frame().maxX()) + 3.0f, 0, textWidth(texts[i]), line});
        // With icons of 11 and a first number 20 wide, the label runs from 14 to 34 and the next
        // icon starts at 46. The gap added after the last number is not used.
        x = static_cast<float>(labels[i]->frame().maxX()) + 12.0f;
    }
}
