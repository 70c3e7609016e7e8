/*
 * Turns one message into the texts and rectangles of its row, without touching a view. Storing a
 * message lays the row out at once: cellEndEditing asks showContent for the texts, then works
 * through the rectangles in an order where later ones build on earlier ones, ending with the row's
 * height. The results stay in the public fields. The official flag is read during layout, so a
 * change to it takes effect at the next cellEndEditing.
 */
#include "app/messages/ZTUserMessageCellFrame.h"

#include "app/messages/ZTMessageSubtype.h"
#include "app/messages/ZTMessageTexts.h"
#include "app/service/entity/ZTMessagesEntity.h"
#include "app/shell/categories/NSString+Qen.h"
#include "app/shell/kit/ZTCommonMethod.h"

#include "platform/foundation/Strings.h"
#include "platform/ui/Font.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Text.h"

namespace {

// One line of the text in the font: its measured size.
ui::Size oneLine(const std::string& text, const ui::Font& font)
{
    // With no width limit word wrap has no edge to break at, so the text is measured on one line.
    return NSStringQen::stringSizeWithFont(text, font, ui::kUnboundedSize, font.lineHeight(),
                                           ui::LineBreakMode::WordWrap);
}

} // namespace

void ZTUserMessageCellFrame::setUserMessage(std::shared_ptr<ZTMessagesEntity> message)
{
    userMessage_ = std::move(message);
    cellEndEditing();
}

ZTUserMessageCellFrame::Texts ZTUserMessageCellFrame::showContent(const ZTMessagesEntity& message) const
{
    using namespace ZTMessageTexts;
    Texts texts;
    const ZTContextEntity* context = message.context.get();
    const ZTTopicEntity* topic = context ? context->topic.get() : nullptr;
    const ZTPostEntity* post = context ? context->post.get() : nullptr;
    // A named local, so that title and goodsName can refer to it when a link of the context is
    // missing.
    const std::optional<std::string> none;
    const auto& title = topic ? topic->title : none;
    const std::int32_t amount = context ? context->amount : 0;
    const auto& goodsName = context && context->good ? context->good->name : none;

    switch (message.subtype) {
    case ZTMessageSubtype::kReplyToTopic:
        // A missing title turns the relay into the deleted text; the floor's content below does
        // not depend on it.
        texts.relay = title ? fnd::format(kReplyTemplate, title) : std::string(kRelayFloorDeletedText);
        if (post)
            texts.content = post->content;
        break;
    case ZTMessageSubtype::kReplyToFloor:
        if (post)
            texts.content = post->content;
        break;
    case ZTMessageSubtype::kTeacherWork:
        texts.relay = fnd::format(kTeacherRelayTemplate, title);
        texts.content = fnd::format(kTeacherTemplate, message.sender ? message.sender->nick : none);
        break;
    case ZTMessageSubtype::kTopicLiked:
        texts.content = topic ? liked(context) : std::string(kLikedTopicGoneText);
        break;
    case ZTMessageSubtype::kTopicMoved:
        texts.relay = moved(context);
        break;
    case ZTMessageSubtype::kLevelUp:
        texts.content = levelUp(kLevelUpTemplate, context);
        break;
    case ZTMessageSubtype::kTopicReward:
        if (amount >= 1)
            texts.content = fnd::format(kTopicRewardTemplate, title, amount);
        break;
    case ZTMessageSubtype::kFloorTip:
        if (post && post->rewards && !post->rewards->rewards.empty()) {
            std::vector<std::shared_ptr<ZTAccountEntity>> users;
            // A null reward still adds a null user, so names gets one entry per reward.
            for (const auto& reward : post->rewards->rewards)
                users.push_back(reward ? reward->user : nullptr);
            texts.relay = fnd::format(kFloorTipRelayTemplate, post->content);
            texts.content = fnd::format(kFloorTipTemplate, names(users), post->rewards->amount);
        }
        break;
    case ZTMessageSubtype::kGradingReward:
        if (amount >= 1)
            texts.content = fnd::format(kGradingRewardTemplate, goodsName, amount);
        break;
    case ZTMessageSubtype::kReportReward:
        if (amount >= 1)
            texts.content = fnd::format(kReportRewardTemplate, goodsName, amount);
        break;
    case ZTMessageSubtype::kCloudbuyReward:
        // Zero, which also stands for a missing context, gives no text; unlike the rewards above,
        // a negative amount does.
        if (amount != 0)
            texts.content = fnd::format(kCloudbuyRewardTemplate, amount);
        break;
    default:
        break;
    }

    // Runs after the switch so that it can replace the content chosen there. It looks at the
    // stored message, not the argument; cellEndEditing passes the stored one, so there both are
    // the same.
    if (userMessage_ && ZTMessageSubtype::isAboutFloor(userMessage_->subtype)) {
        const ZTContextEntity* stored = userMessage_->context.get();
        if (hasTitledTopic(stored) && !stored->post)
            texts.content = std::string(kFloorDeletedText);
    }
    texts.official = isOfficial_;
    return texts;
}

ZTUserMessageCellFrame& ZTUserMessageCellFrame::cellEndEditing()
{
    // Stands in when no message is stored, so the layout below needs no null checks on the message
    // itself.
    static const ZTMessagesEntity noMessage;
    const ZTMessagesEntity& message = userMessage_ ? *userMessage_ : noMessage;
    const Texts texts = showContent(message);

    const ui::Rect app = ui::Screen::main().applicationFrame();
    const double H = app.height();
    const double W = app.width();
    const double s = 12 * H / 640;
    const double e = 40 * H / 640;
    const ui::Font nameFont = ui::Font::systemFont(kNameFontSize);
    const ui::Font dateFont = ui::Font::systemFont(kDateFontSize);
    const double nameLine = nameFont.lineHeight();

    iconViewFrame = {s, s, e, e};

    const std::string nick = message.sender && message.sender->nick ? *message.sender->nick : std::string();
    const ui::Size nameSize = oneLine(nick, nameFont);
    // Centred on the icon's height: with s = 12, e = 40 and a 16 point line the top is 12 + 12 =
    // 24.
    nameLabelFrame = {iconViewFrame.maxX() + s, s + (e - nameLine) / 2, nameSize.width, nameSize.height};

    levelLabelFrame = isOfficial_ ? ui::Rect()
                                  : ui::Rect(nameLabelFrame.maxX() + kLevelGap,
                                             nameLabelFrame.minY() + (nameLabelFrame.height() - kLevelHeight) / 2,
                                             kLevelWidth, kLevelHeight);

    const ui::Size icon = ZTCommonMethod::imageNamed(kDeleteImage).size();
    // The frame is the image with s added on each side. Its top leaves out s, because that padding
    // brings a centred image level with the top of the name.
    const double deleteWidth = 2 * s + icon.width;
    deleteFrame = {W - deleteWidth, (e - nameLine) / 2, deleteWidth, 2 * s + icon.height};

    const ui::Size dateSize = oneLine(ZTMessageTexts::age(message.create_time).value_or(""), dateFont);
    // Ends where the delete frame begins, so deleteFrame has to be set first.
    dateLabelFrame = {deleteFrame.minX() - dateSize.width, s + (e - dateFont.lineHeight()) / 2, dateSize.width,
                      dateSize.height};

    // The text starts at 2s + e and keeps s free on the right: on a 360 by 640 frame it runs from
    // 64 to 348, 284 wide.
    const double textWidth = W - 3 * s - e;
    const double gap = 6 * W / 360;
    if (texts.relay) {
        const double top = iconViewFrame.height() > 0 ? iconViewFrame.maxY() : nameLabelFrame.maxY() + gap;
        relayLabelFrame = {nameLabelFrame.minX(), top, textWidth, nameLine + kRelayPadding};
    } else {
        // Cleared because the same object may be laid out again after a message that had a relay.
        relayLabelFrame = {};
    }

    const ui::Size contentSize =
        NSStringQen::stringSizeWithFont(texts.content.value_or(""), ui::Font::systemFont(kContentFontSize), textWidth,
                                        ui::kUnboundedSize, ui::LineBreakMode::WordWrap);
    // On a 360 by 640 frame the gap is 6 and the icon ends at 52, so content starts at 58; under a
    // relay 22 high it starts at 52 + 22 + 6 = 80.
    const double contentTop = gap + (texts.relay ? relayLabelFrame.maxY() : iconViewFrame.maxY());
    contentLabelFrame = {nameLabelFrame.minX(), contentTop, contentSize.width, contentSize.height};
    cellHeight = static_cast<float>(contentLabelFrame.maxY() + kBottomMargin);
    return *this;
}
