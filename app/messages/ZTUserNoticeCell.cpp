/*
 * Shows one official notice in a table row. The constructor builds the labels and the separator
 * once, and setCellFrame then refills them from a frame object whenever the cell is used for
 * another row. Positions come ready from that object, while the texts are taken from its message.
 */
#include "app/messages/ZTUserNoticeCell.h"

#include "app/messages/ZTMessageTexts.h"
#include "app/messages/ZTUserNoticeCellFrame.h"
#include "app/service/entity/ZTMessagesEntity.h"
#include "app/shell/kit/ZTCommonMethod.h"

#include "platform/ui/Font.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"

namespace {

std::shared_ptr<ui::Label> label(double fontSize, std::string_view colour, int lines)
{
    auto l = ui::Label::make();
    l->setFont(ui::Font::systemFont(fontSize));
    l->setTextColor(ZTCommonMethod::hexColor(colour, 1));
    // Zero lines means no limit, so the title and content labels can wrap; the name and date get
    // one line.
    l->setNumberOfLines(lines);
    return l;
}

} // namespace

ZTUserNoticeCell::ZTUserNoticeCell(ui::TableViewCellStyle style, std::string reuseIdentifier)
    : ui::TableViewCell(style, std::move(reuseIdentifier))
{
    setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    nameLabel_ = label(ZTUserNoticeCellFrame::kNameFontSize, kNameColor, 1);
    contentView()->addSubview(nameLabel_);
    dateLabel_ = label(ZTUserNoticeCellFrame::kTextFontSize, kDateColor, 1);
    contentView()->addSubview(dateLabel_);
    titleLabel_ = label(ZTUserNoticeCellFrame::kTextFontSize, kTextColor, 0);
    contentView()->addSubview(titleLabel_);
    contentLabel_ = label(ZTUserNoticeCellFrame::kTextFontSize, kTextColor, 0);
    contentView()->addSubview(contentLabel_);
    lineView_ = ui::View::make();
    lineView_->setBackgroundColor(ui::Color::rgb(kLineGrey, kLineGrey, kLineGrey));
    contentView()->addSubview(lineView_);
}

void ZTUserNoticeCell::setCellFrame(std::shared_ptr<ZTUserNoticeCellFrame> cellFrame)
{
    cellFrame_ = std::move(cellFrame);
    // Without a message the cell returns early and keeps the texts and positions it had.
    if (!cellFrame_ || !cellFrame_->userMessage())
        return;
    const ZTMessagesEntity& message = *cellFrame_->userMessage();
    nameLabel_->setFrame(cellFrame_->nameLabelFrame);
    dateLabel_->setFrame(cellFrame_->dateLabelFrame);
    contentLabel_->setFrame(cellFrame_->contentLabelFrame);
    // An empty frame gives the title no room in the row, though its text is still set below.
    titleLabel_->setFrame({});
    // The separator takes the row's last point: in a row 80 high it lies at 79.
    lineView_->setFrame(
        {0, cellFrame_->cellHeight - 1.0, ui::Screen::main().applicationFrame().width(), 1});

    // Missing values become empty strings, so a reused cell does not keep the previous notice's
    // text.
    nameLabel_->setText(message.sender && message.sender->nick ? *message.sender->nick : std::string());
    dateLabel_->setText(ZTMessageTexts::age(message.create_time).value_or(""));
    titleLabel_->setText(ZTUserNoticeCellFrame::titleText(message).value_or(""));
    contentLabel_->setText(ZTUserNoticeCellFrame::contentText(message).value_or(""));
}
