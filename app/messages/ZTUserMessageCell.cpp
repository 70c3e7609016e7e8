/*
 * Builds and fills one message row. The constructor creates the subviews without positions;
 * setCellFrame then stores a ZTUserMessageCellFrame, and applyFrame takes both geometry and
 * message from it. setEditing changes that same frame object and runs applyFrame again inside an
 * animation. The frame is held weakly, so a row whose frame is gone keeps its last look.
 */
#include "app/messages/ZTUserMessageCell.h"

#include "app/messages/ZTMessageSubtype.h"
#include "app/messages/ZTMessageTexts.h"
#include "app/messages/ZTUserMessageCellFrame.h"
#include "app/service/entity/ZTMessagesEntity.h"
#include "app/shell/categories/UIImageView+Qen.h"
#include "app/shell/kit/ZTCommonMethod.h"

#include "platform/foundation/Strings.h"
#include "platform/ui/Font.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"

namespace {

std::shared_ptr<ui::Label> label(double fontSize, std::string_view colour)
{
    auto l = ui::Label::make();
    l->setFont(ui::Font::systemFont(fontSize));
    l->setTextColor(ZTCommonMethod::hexColor(colour, 1));
    return l;
}


} // namespace

ZTUserMessageCell::ZTUserMessageCell(ui::TableViewCellStyle style, std::string reuseIdentifier)
    : ui::TableViewCell(style, std::move(reuseIdentifier))
{
    setSelectionStyle(ui::TableViewCellSelectionStyle::None);

    iconView_ = ui::ImageView::make();
    contentView()->addSubview(iconView_);

    nameLabel_ = label(ZTUserMessageCellFrame::kNameFontSize, kTextColor);
    contentView()->addSubview(nameLabel_);

    dateLabel_ = label(ZTUserMessageCellFrame::kDateFontSize, kGreyColor);
    contentView()->addSubview(dateLabel_);

    levelLabel_ = label(kLevelFontSize, kTextColor);
    levelLabel_->setTextColor(ui::Color::white());
    levelLabel_->setTextAlignment(ui::TextAlignment::Center);
    // Rounded corners show on a label only when it clips to its bounds, hence the line after next.
    levelLabel_->layer().cornerRadius = kLevelCornerRadius;
    levelLabel_->setClipsToBounds(true);
    contentView()->addSubview(levelLabel_);

    contentLabel_ = label(ZTUserMessageCellFrame::kContentFontSize, kTextColor);
    // Zero means no limit on lines, so the text wraps within the height the frame object gives it.
    contentLabel_->setNumberOfLines(0);
    contentView()->addSubview(contentLabel_);

    // Added before relayLabel_, so the band lies behind the text; both get the same rectangle in
    // applyFrame.
    relayBack_ = ui::View::make();
    relayBack_->setBackgroundColor(ZTCommonMethod::hexColor(kRelayColor, 1));
    contentView()->addSubview(relayBack_);

    relayLabel_ = label(ZTUserMessageCellFrame::kNameFontSize, kGreyColor);
    relayLabel_->setNumberOfLines(1);
    contentView()->addSubview(relayLabel_);

    lineView_ = ui::View::make();
    lineView_->setBackgroundColor(ui::Color::rgb(kLineGrey, kLineGrey, kLineGrey));
    contentView()->addSubview(lineView_);

    deletebtn_ = ui::Button::make();
    deletebtn_->setImage(ZTCommonMethod::imageNamed(kDeleteImage), ui::ControlState::Normal);
    deletebtn_->setIdentifier(std::string(kDeleteIdentifier));
    contentView()->addSubview(deletebtn_);
}

void ZTUserMessageCell::setCellFrame(const std::shared_ptr<ZTUserMessageCellFrame>& cellFrame)
{
    cellFrame_ = cellFrame;
    applyFrame();
}

// Sets every text, colour, image and visibility that depends on the message, with a fallback for
// missing data, because a reused cell still carries the previous row's values. A new field needs
// the same treatment.
void ZTUserMessageCell::applyFrame()
{
    auto frame = cellFrame_.lock();
    if (!frame || !frame->userMessage())
        return;
    const ZTMessagesEntity& message = *frame->userMessage();
    const auto texts = frame->showContent(message);

    iconView_->setFrame(frame->iconViewFrame);
    nameLabel_->setFrame(frame->nameLabelFrame);
    dateLabel_->setFrame(frame->dateLabelFrame);
    contentLabel_->setFrame(frame->contentLabelFrame);
    relayBack_->setFrame(frame->relayLabelFrame);
    relayLabel_->setFrame(frame->relayLabelFrame);
    deletebtn_->setFrame(frame->deleteFrame);
    levelLabel_->setFrame(frame->levelLabelFrame);
    // The line takes the row's last point: a cellHeight of 80 puts it at y = 79, across the whole
    // screen width.
    lineView_->setFrame({0, frame->cellHeight - 1.0, ui::Screen::main().bounds().width(), 1});
    // Half the width makes a square avatar round, 40 points wide giving a radius of 20. It is read
    // back from the view, so the frame must be set first; the image request below depends on that
    // size too.
    iconView_->layer().cornerRadius = iconView_->frame().width() / 2;
    iconView_->setClipsToBounds(true);

    const auto& sender = message.sender;
    // A missing sender or avatar ends in an empty URL, leaving the placeholder image.
    const auto& avatar = sender ? sender->avatar : nullptr;
    UIImageViewQen::setImageWithURL(*iconView_, avatar ? avatar->getImageURLFitSize(iconView_->frame().size)
                                                       : std::nullopt,
                                    kAvatarPlaceholder);

    nameLabel_->setFont(ui::Font::systemFont(ZTUserMessageCellFrame::kNameFontSize));
    nameLabel_->setText(sender && sender->nick ? *sender->nick : std::string());
    dateLabel_->setText(ZTMessageTexts::age(message.create_time).value_or(""));

    const ZTContextEntity* context = message.context.get();
    // The real texts are used when the topic still has a title or the subtype isn't about a topic.
    // Otherwise both labels say the topic is gone.
    if (ZTMessageTexts::hasTitledTopic(context) || !ZTMessageSubtype::isAboutTopic(message.subtype)) {
        // A relay text gets a leading space to keep it off the band's edge. Without one, the label
        // stays empty if the context has a post and says "无内容" if there is no post or no context.
        if (texts.relay)
            relayLabel_->setText(fnd::format(" %@", *texts.relay));
        else
            relayLabel_->setText(context && context->post ? std::string() : std::string(kNoRelayText));
        contentLabel_->setText(texts.content.value_or(""));
    } else {
        relayLabel_->setText(std::string(kTopicGoneText));
        contentLabel_->setText(std::string(kTopicGoneText));
    }
    // Visibility follows the frame's rectangle, not the text: an empty rectangle hides band and
    // label even though a text was set above.
    const bool hasRelay = !frame->relayLabelFrame.isEmpty();
    relayBack_->setHidden(!hasRelay);
    relayLabel_->setHidden(!hasRelay);

    // Without a sender or grade, a default-constructed grade supplies level and colour, so the
    // badge is still filled. A level of 3 reads "LV3".
    const auto grade = sender && sender->grade ? sender->grade : std::make_shared<ZTGradeEntity>();
    levelLabel_->setText(fnd::format(kLevelTemplate, grade->level));
    levelLabel_->setBackgroundColor(grade->levelColor());
}

void ZTUserMessageCell::setEditing(bool editing, bool /*animated*/)
{
    auto frame = cellFrame_.lock();
    if (!frame)
        return;
    // The frame object recalculates first, outside the animation; applyFrame then moves the views
    // to the new rectangles inside it, which is what makes the change glide. Without a frame there
    // is nothing to lay out, so the call is ignored.
    editing ? frame->cellEditing() : frame->cellEndEditing();
    std::weak_ptr<ZTUserMessageCell> weak = sharedAs<ZTUserMessageCell>();
    ui::View::animate(kEditingDuration, [weak] {
        if (auto self = weak.lock())
            self->applyFrame();
    });
}
