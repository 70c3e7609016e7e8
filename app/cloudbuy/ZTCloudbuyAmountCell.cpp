/*
 * Builds a row of one text label and an arrow picture. Cells have to come from make(), because the
 * constructor alone leaves the label null and setShowText() writes to it.
 */
#include "app/cloudbuy/ZTCloudbuyAmountCell.h"

#include "app/shell/categories/UILabel+ZTAddition.h"
#include "app/shell/kit/ZTCommonMethod.h"

#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"

ZTCloudbuyAmountCell::ZTCloudbuyAmountCell(std::string reuseIdentifier)
    : ui::TableViewCell(ui::TableViewCellStyle::Default, std::move(reuseIdentifier))
{
    setSelectionStyle(ui::TableViewCellSelectionStyle::None);
}

std::shared_ptr<ZTCloudbuyAmountCell> ZTCloudbuyAmountCell::make(std::string reuseIdentifier)
{
    auto cell = std::make_shared<ZTCloudbuyAmountCell>(std::move(reuseIdentifier));
    cell->createUI();
    return cell;
}

void ZTCloudbuyAmountCell::createUI()
{
    const double W = ui::Screen::main().applicationFrame().width();
    contentLabel_ = ZTAddition::labelWithFont(14, "333333");
    // On a screen 320 points wide the label gets 320 - 20 - 44 = 256, so the arrow's square runs
    // from 266 to 310 and leaves 10 points free at the right, as at the left.
    contentLabel_->setFrame({10, 0, W - 20 - kHeight, kHeight});
    contentView()->addSubview(contentLabel_);
    arrowView_ = ui::ImageView::make({contentLabel_->frame().maxX(), 0, kHeight, kHeight});
    arrowView_->setContentMode(ui::ContentMode::Right);
    arrowView_->setImage(ZTCommonMethod::imageNamed(kArrowImage));
    contentView()->addSubview(arrowView_);
}

void ZTCloudbuyAmountCell::setShowText(std::string text)
{
    showText_ = std::move(text);
    contentLabel_->setText(showText_);
}
