/*
 * Builds the texts of a notice from its subtype and computes the rectangles and the height of its
 * row. setUserMessage does all the measuring in one pass from top to bottom: each rectangle starts
 * from the bottom edge of the one before it, so the order of the steps matters. titleText and
 * contentText are static and touch no layout state; they can be asked at any time for the words to
 * show.
 */
#include "app/messages/ZTUserNoticeCellFrame.h"

#include "app/messages/ZTMessageSubtype.h"
#include "app/messages/ZTMessageTexts.h"
#include "app/service/entity/ZTMessagesEntity.h"
#include "app/shell/categories/NSString+Qen.h"

#include "platform/foundation/Strings.h"
#include "platform/ui/Font.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Text.h"

namespace {

ui::Size noticeOneLine(const std::string& text, const ui::Font& font)
{
    // The width is unbounded and the height is that of one line, so the result is the natural
    // width of the text without wrapping.
    return NSStringQen::stringSizeWithFont(text, font, ui::kUnboundedSize, font.lineHeight(),
                                           ui::LineBreakMode::WordWrap);
}

// The text the layout measures: the level-up as first written, the moved topic.
std::optional<std::string> measuredText(const ZTMessagesEntity& message)
{
    switch (message.subtype) {
    case ZTMessageSubtype::kLevelUp:
        return ZTMessageTexts::levelUp(ZTMessageTexts::kLevelUpTemplate, message.context.get());
    case ZTMessageSubtype::kTopicMoved:
        return ZTMessageTexts::moved(message.context.get());
    default:
        return std::nullopt;
    }
}

} // namespace

std::optional<std::string> ZTUserNoticeCellFrame::titleText(const ZTMessagesEntity& message)
{
    if (message.subtype != ZTMessageSubtype::kTeacherWork)
        return std::nullopt;
    return fnd::format(kTeacherTemplate, message.sender ? message.sender->nick : std::nullopt);
}

std::optional<std::string> ZTUserNoticeCellFrame::contentText(const ZTMessagesEntity& message)
{
    switch (message.subtype) {
    case ZTMessageSubtype::kTeacherWork:
        // A teacher notice has one sentence, built in titleText and used again here.
        return titleText(message);
    case ZTMessageSubtype::kTopicLiked:
        return ZTMessageTexts::liked(message.context.get());
    case ZTMessageSubtype::kTopicMoved:
        return ZTMessageTexts::moved(message.context.get());
    case ZTMessageSubtype::kLevelUp:
        return ZTMessageTexts::levelUp(ZTMessageTexts::kShownLevelUpTemplate, message.context.get());
    default:
        return std::nullopt;
    }
}

void ZTUserNoticeCellFrame::setUserMessage(std::shared_ptr<ZTMessagesEntity> message)
{
    // The argument is empty after this move, so everything below reads the member instead.
    userMessage_ = std::move(message);
    // A null message is laid out as a default-made one, which spares the steps below a null check;
    // userMessage() still returns null.
    static const ZTMessagesEntity noMessage;
    const ZTMessagesEntity& m = userMessage_ ? *userMessage_ : noMessage;
    // The width is read once per call, so a layout made for one width stays as it is until the
    // message is set again.
    const double W = ui::Screen::main().applicationFrame().width();
    const ui::Font nameFont = ui::Font::systemFont(kNameFontSize);
    const ui::Font textFont = ui::Font::systemFont(kTextFontSize);

    const ui::Size nameSize = noticeOneLine(m.sender && m.sender->nick ? *m.sender->nick : std::string(), nameFont);
    nameLabelFrame = {kMargin, kMargin, nameSize.width, nameSize.height};

    const ui::Size dateSize = noticeOneLine(ZTMessageTexts::age(m.create_time).value_or(""), textFont);
    // Flush right and centred on the name's line: with a width of 320 and an age 60 wide, x is 320
    // - 5 - 60 = 255. Line heights of 17 and 14 give y = 1.5 + 5 = 6.5.
    dateLabelFrame = {W - kMargin - dateSize.width, (nameFont.lineHeight() - textFont.lineHeight()) / 2 + kMargin,
                      dateSize.width, dateSize.height};

    // The running top edge of the next block: a name 17 high ends at 22, so the next block starts
    // at 28.
    double top = nameLabelFrame.maxY() + kGap;
    if (m.subtype == ZTMessageSubtype::kTeacherWork) {
        titleLabelFrame = {kMargin, top, 0, 0};
        top = titleLabelFrame.maxY() + kGap;
    } else {
        titleLabelFrame = {};
    }
    // Subtypes 30 and 40 measure no text: their content has no size.
    const ui::Size contentSize = NSStringQen::stringSizeWithFont(
        measuredText(m).value_or(""), textFont, W - 2 * kMargin, ui::kUnboundedSize, ui::LineBreakMode::WordWrap);
    contentLabelFrame = {kMargin, top, contentSize.width, contentSize.height};
    // Has to come last, because the height is taken from the content's bottom edge.
    cellHeight = static_cast<float>(contentLabelFrame.maxY() + kBottomMargin);
}
