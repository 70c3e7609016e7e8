/*
 * Draws one issue as a centred text chip, its wording chosen by the issue's status and its colours
 * by a separate highlight flag. The two setters do not touch each other's state, so a reused cell
 * needs both calls to lose its former look.
 */
#include "app/cloudbuy/ZTCloudNumberCell.h"

#include "app/cloudbuy/ZTCloudbuyTexts.h"
#include "app/service/entity/ZTCloudStatusEntity.h"

#include "platform/foundation/Strings.h"
#include "platform/ui/Label.h"

namespace {

constexpr ui::Color kChipGrey = ui::Color::rgb(128, 128, 128);
constexpr ui::Color kBorderGrey = ui::Color::rgb(231, 231, 231);

} // namespace

ZTCloudNumberCell::ZTCloudNumberCell() : cloudNumberLabel_(ui::Label::make())
{
    cloudNumberLabel_->setTextAlignment(ui::TextAlignment::Center);
    cloudNumberLabel_->setFont(ui::Font::systemFont(kFontSize));
    contentView()->addSubview(cloudNumberLabel_);
    // Goes through the setter because the field's initial value alone would not give a new chip
    // its grey text and border.
    setIsSelected(false);
}

// Issue 12 reads "第12云(进行中)" with status 1 and plain "第12云" with any status other than 1 or 2.
std::string ZTCloudNumberCell::chipText(const ZTCloudStatusEntity& issue)
{
    switch (issue.status) {
    case 1:
        return fnd::format("第%d云(进行中)", issue.cloud_num);
    case 2:
        return fnd::format("第%d云(计算中)", issue.cloud_num);
    default:
        return fnd::format("第%d云", issue.cloud_num);
    }
}

void ZTCloudNumberCell::setCloudStatus(const std::shared_ptr<ZTCloudStatusEntity>& cloudStatus)
{
    cloudStatus_ = cloudStatus;
    // A null issue empties the text, so a reused chip does not keep its old number.
    cloudNumberLabel_->setText(cloudStatus ? chipText(*cloudStatus) : std::string());
}

void ZTCloudNumberCell::setIsSelected(bool isSelected)
{
    isSelected_ = isSelected;
    auto& layer = cloudNumberLabel_->layer();
    if (isSelected) {
        cloudNumberLabel_->setBackgroundColor(ZTCloudbuyTexts::orange());
        cloudNumberLabel_->setTextColor(ui::Color::white());
        layer.borderWidth = 0;
    } else {
        // Each property the highlighted branch changes is set here too, so a chip can switch back
        // and forth.
        cloudNumberLabel_->setBackgroundColor(ui::Color::clear());
        cloudNumberLabel_->setTextColor(kChipGrey);
        layer.borderColor = kBorderGrey;
        layer.borderWidth = 0.5;
    }
}

void ZTCloudNumberCell::layoutSubviews()
{
    ui::CollectionViewCell::layoutSubviews();
    cloudNumberLabel_->setFrame(bounds());
}
