/*
 * Computes the positions of a topic row's parts and the row's total height before a cell shows it.
 * setTopicEntity works from top to bottom, each frame starting from the bottom of the one above,
 * so its steps cannot be reordered. The cell reads the resulting frames and uses the same
 * shownText for display.
 */
#include "app/community/ZTV2TopicCellFrame.h"

#include "app/service/entity/ZTTopicEntity.h"
#include "app/shell/categories/NSString+Size.h"

#include "platform/ui/Font.h"
#include "platform/ui/Screen.h"

// Leaves 12 points on each side, matching the x of backViewFrame: a screen 360 wide gives a card
// of 336.
float ZTV2TopicCellFrame::cardWidth()
{
    return static_cast<float>(ui::Screen::main().applicationFrame().width()) - 24.0f;
}

// Copies the pieces between the pairs. For "a\r\nb\nc" it finds the pair at 1, appends "a",
// continues at 3 and appends "b\nc", giving "ab\nc".
std::string ZTV2TopicCellFrame::shownText(std::string_view content)
{
    std::string text;
    text.reserve(content.size());
    std::size_t from = 0;
    for (std::size_t at; (at = content.find("\r\n", from)) != std::string_view::npos; from = at + 2)
        text.append(content.substr(from, at - from));
    text.append(content.substr(from));
    return text;
}

void ZTV2TopicCellFrame::setTopicEntity(std::shared_ptr<ZTTopicEntity> topic)
{
    topicEntity_ = std::move(topic);
    static const ZTTopicEntity none;
    const ZTTopicEntity& t = topicEntity_ ? *topicEntity_ : none;
    const float card = cardWidth();

    // Looked up once: rows are laid out a page at a time.
    static const ui::Font titleFont = ui::Font::boldSystemFont(kTitleFontSize);
    static const ui::Font detailFont = ui::Font::systemFont(kDetailFontSize);
    static const ui::Font footerFont = ui::Font::systemFont(kFooterFontSize);
    titleFrame = {9, 12, card - 18.0f, static_cast<float>(titleFont.lineHeight())};

    const float maxHeight = kDetailLines * static_cast<float>(detailFont.lineHeight());
    const std::string_view content = t.content ? std::string_view(*t.content) : std::string_view();
    // The frame takes the measured size, so short text gives a lower card and long text stops at
    // three lines.
    const ui::Size textSize = NSStringSize::sizeWithFont(shownText(content), detailFont, card - 18.0f, maxHeight,
                                                         ui::LineBreakMode::WordWrap);
    detailFrame = {9, static_cast<float>(titleFrame.maxY()) + 12.0f, textSize.width, textSize.height};

    const float stripHeight = ZTV2TopicImageListFrame::contentHeight(t);
    const float footerHeight = static_cast<float>(footerFont.lineHeight());
    // A strip height above zero is what decides that the row has a thumbnail strip.
    if (stripHeight > 0) {
        if (!imageListFrame)
            imageListFrame = std::make_shared<ZTV2TopicImageListFrame>();
        imageListFrame->setShowImages(t.images);
        listFrame = {0, detailFrame.maxY(), card, stripHeight};
        footerDockFrame = {0, listFrame.maxY(), card, footerHeight};
    } else {
        // Without a strip the 12 point gap is added here; with one, the footer starts directly at
        // the strip's bottom.
        footerDockFrame = {0, static_cast<float>(detailFrame.maxY()) + 12.0f, card, footerHeight};
    }
    // For a title 20 high, text 34 high, no strip and a footer 12 high, the title ends at 32, the
    // text spans 44 to 78, the footer 90 to 102, and the card is 114 high.
    backViewFrame = {12, 0, card, static_cast<float>(footerDockFrame.maxY()) + 12.0f};
    cellHeight = static_cast<float>(backViewFrame.maxY());
}
