/*
 * Shows one purchase in a table row from a prepared ZTCloudbuyRecordCellFrame. The constructor
 * builds the subviews once, and setCellFrame then places and fills them whenever the row is given
 * another purchase, so a reused cell is overwritten rather than rebuilt. The number and date texts
 * come from the same functions the layout measured, which keeps each width in step with the string
 * drawn in it.
 */
#include "app/cloudbuy/ZTCloudbuyRecordCell.h"

#include "app/cloudbuy/ZTCloudbuyRecordCellFrame.h"
#include "app/cloudbuy/ZTCloudbuyTexts.h"
#include "app/service/entity/ZTCloudbuyRecordEntity.h"
#include "app/shell/categories/UIImageView+Qen.h"
#include "app/shell/categories/UILabel+ZTAddition.h"
#include "app/shell/kit/ZTCommonMethod.h"

#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

// The labels take their font sizes from the frame class, which measures with the same constants; a
// different size here would no longer fit the measured widths.
ZTCloudbuyRecordCell::ZTCloudbuyRecordCell(std::string reuseIdentifier)
    : ui::TableViewCell(ui::TableViewCellStyle::Default, std::move(reuseIdentifier)),
      avatarView_(ui::ImageView::make()),
      userNameLabel_(ZTAddition::labelWithFont(ZTCloudbuyRecordCellFrame::kNameFontSize, "333333")),
      buyNumberLabel_(ZTAddition::labelWithFont(ZTCloudbuyRecordCellFrame::kNameFontSize, "aaaaaa")),
      dateTimeLabel_(ZTAddition::labelWithFont(ZTCloudbuyRecordCellFrame::kDateFontSize, "aaaaaa"))
{
    setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    for (const auto& view : std::initializer_list<std::shared_ptr<ui::View>>{avatarView_, userNameLabel_,
                                                                             buyNumberLabel_, dateTimeLabel_})
        contentView()->addSubview(view);
}

std::shared_ptr<ZTCloudbuyRecordCell> ZTCloudbuyRecordCell::make(std::string reuseIdentifier)
{
    return std::make_shared<ZTCloudbuyRecordCell>(std::move(reuseIdentifier));
}

void ZTCloudbuyRecordCell::setCellFrame(const std::shared_ptr<ZTCloudbuyRecordCellFrame>& cellFrame)
{
    cellFrame_ = cellFrame;
    // Without a frame, or with a frame that has no purchase, the views keep what they showed
    // before; only the weak reference has changed by then.
    const auto* record = cellFrame ? cellFrame->cloudbuyRecordEntity.get() : nullptr;
    if (!record)
        return;
    avatarView_->setFrame(cellFrame->avatarFrame);
    userNameLabel_->setFrame(cellFrame->nameFrame);
    buyNumberLabel_->setFrame(cellFrame->numberFrame);
    dateTimeLabel_->setFrame(cellFrame->dateFrame);

    // Half the width makes a circle, 15 for the 30-point avatar, and the clipping makes the
    // picture follow it.
    avatarView_->layer().cornerRadius = cellFrame->avatarFrame.width() / 2;
    avatarView_->setClipsToBounds(true);
    const auto& user = record->user;
    const auto& avatar = user ? user->avatar : nullptr;
    UIImageViewQen::setImageWithURL(
        *avatarView_, avatar ? avatar->getImageURLFitSize(cellFrame->avatarFrame.size) : std::nullopt,
        kAvatarPlaceholder);
    // A missing user or nick still writes an empty text, so a reused row does not keep the
    // previous buyer's name.
    userNameLabel_->setText(user ? user->nick.value_or("") : std::string());
    buyNumberLabel_->setAttributedText(ZTCloudbuyTexts::digitsInOrange(
        ZTCloudbuyRecordCellFrame::numberText(*record), ui::Font::systemFont(ZTCloudbuyRecordCellFrame::kNameFontSize),
        ZTCommonMethod::hexColor("333333", 1)));
    dateTimeLabel_->setText(ZTCloudbuyRecordCellFrame::dateText(*record));
}
