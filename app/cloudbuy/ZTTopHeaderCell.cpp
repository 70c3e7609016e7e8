/*
 * Builds the header row's subviews once and refills them for each issue. The factory creates the
 * shared cell and adds the subviews; a later fill hides whatever depends on the status, takes
 * ready rectangles from the layout object and shows either the winner lines or the share bar with
 * its counts. No geometry is worked out here, so the layout must have been given its issue before
 * it reaches the cell. Wording and label styles come from ZTCloudbuyTexts, which the member's own
 * rows use too.
 */
#include "app/cloudbuy/ZTTopHeaderCell.h"

#include "app/cloudbuy/ZTCloudbuyProgressView.h"
#include "app/cloudbuy/ZTCloudbuyTexts.h"
#include "app/cloudbuy/ZTTopHeaderCellFrame.h"
#include "app/service/entity/ZTAccountEntity.h"
#include "app/service/entity/ZTCloudbuyEntity.h"
#include "app/service/entity/ZTCloudbuyWinEntity.h"
#include "app/service/entity/ZTImageEntity.h"
#include "app/shell/categories/UIImageView+Qen.h"
#include "app/shell/kit/ZTCommonMethod.h"

#include "platform/foundation/Strings.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Text.h"

namespace {

using ZTCloudbuyTexts::hex;
using ZTCloudbuyTexts::label;

} // namespace

ZTTopHeaderCell::ZTTopHeaderCell(std::string reuseIdentifier)
    : ui::TableViewCell(ui::TableViewCellStyle::Default, std::move(reuseIdentifier))
{
    setSelectionStyle(ui::TableViewCellSelectionStyle::None);
}

std::shared_ptr<ZTTopHeaderCell> ZTTopHeaderCell::make(std::string reuseIdentifier)
{
    // The constructor leaves the subview pointers null and createUI fills them. A cell must come
    // through here before setCellFrame, which dereferences them at once.
    auto cell = std::make_shared<ZTTopHeaderCell>(std::move(reuseIdentifier));
    cell->createUI();
    return cell;
}

void ZTTopHeaderCell::createUI()
{
    const auto content = contentView();
    iconView_ = ui::ImageView::make();
    iconView_->setContentMode(ui::ContentMode::ScaleAspectFit);
    content->addSubview(iconView_);
    // The tag's background and text are children of the picture: their rectangles count from its
    // top left corner, and they vanish with it when the row is empty.
    tipBgView_ = ui::ImageView::make();
    iconView_->addSubview(tipBgView_);
    tipLabel_ = label(11, "ffffff", ui::TextAlignment::Natural);
    iconView_->addSubview(tipLabel_);

    nameLabel_ = label(14, "333333", ui::TextAlignment::Natural);
    // The layout measures the title in this same bold 14 font with a height limit of three lines.
    // Change the font or the line count in both places, or the text no longer fits its rectangle.
    nameLabel_->setFont(ui::Font::boldSystemFont(14));
    nameLabel_->setNumberOfLines(3);
    content->addSubview(nameLabel_);

    progressView_ = ZTCloudbuyProgressView::make();
    content->addSubview(progressView_);
    ZTCloudbuyTexts::makeSaleCountLabels(readyCountLabel_, readyBuyLabel_, allCountLabel_, allNeedLabel_,
                                         remainCountLabel_, remainLabel_);
    for (const auto& view : {readyCountLabel_, readyBuyLabel_, allCountLabel_, allNeedLabel_, remainCountLabel_,
                             remainLabel_})
        content->addSubview(view);

    winnerLabel_ = ui::Label::make();
    content->addSubview(winnerLabel_);
    annoucesLabel_ = label(11, "aaaaaa", ui::TextAlignment::Natural);
    content->addSubview(annoucesLabel_);
}

void ZTTopHeaderCell::hiddenContentItem()
{
    progressView_->setHidden(true);
    for (const auto& view : {readyCountLabel_, readyBuyLabel_, allCountLabel_, allNeedLabel_, remainCountLabel_,
                             remainLabel_, winnerLabel_, annoucesLabel_})
        view->setHidden(true);
}

void ZTTopHeaderCell::setCellFrame(const std::shared_ptr<ZTTopHeaderCellFrame>& cellFrame)
{
    // Hiding first lets each branch below show just its own views. Without it, a row going from an
    // announced issue to one on sale would keep the winner lines over the share bar.
    hiddenContentItem();
    cellFrame_ = cellFrame;
    const auto cloud = cellFrame ? cellFrame->cloudbuyEntity() : nullptr;
    iconView_->setHidden(!cloud);
    nameLabel_->setHidden(!cloud);
    if (!cloud)
        return;
    const ZTTopHeaderCellFrame& frame = *cellFrame;
    // The layout makes the same test to choose which rectangles to fill. If the two differed, the
    // views shown here would get zero rectangles.
    const bool announced = cloud->status == 3;

    // Must come before the image request, which asks for a URL fitting the view's current size.
    iconView_->setFrame(frame.iconFrame);
    tipBgView_->setFrame(frame.tipBgFrame);
    tipLabel_->setFrame(frame.tipFrame);
    nameLabel_->setFrame(frame.nameFrame);
    UIImageViewQen::setImageWithURL(
        *iconView_, cloud->image ? cloud->image->getImageURLFitSize(iconView_->frame().size) : std::nullopt,
        kPlaceholderImage);
    tipBgView_->setImage(ZTCommonMethod::imageNamed(kTipImage).stretchable(10, 0));
    tipLabel_->setAttributedText(ZTCloudbuyTexts::stateTag(cloud->status));
    // The same text the layout measured: number 12 and name "A" give "【第12云】A", and a missing name
    // leaves the bracketed part alone.
    nameLabel_->setText(fnd::format("【第%d云】%@", cloud->cloud_num, cloud->name.value_or("")));

    if (announced) {
        winnerLabel_->setHidden(false);
        annoucesLabel_->setHidden(false);
        winnerLabel_->setFrame(frame.winnerFrame);
        annoucesLabel_->setFrame(frame.annouceFrame);
        const auto& reward = cloud->cloud_reward;
        // A draw without a reward or without a user ends up as nullopt, so winnerLine decides what
        // to show for an unknown winner.
        const auto& user = reward ? reward->user : nullptr;
        winnerLabel_->setAttributedText(ZTCloudbuyTexts::winnerLine(user ? user->nick : std::nullopt));
        annoucesLabel_->setText("揭晓时间:" +
                                ZTCloudbuyTexts::shownTime(reward ? reward->announce_time : std::nullopt));
        return;
    }

    progressView_->setHidden(false);
    for (const auto& view : {readyCountLabel_, readyBuyLabel_, allCountLabel_, allNeedLabel_, remainCountLabel_,
                             remainLabel_})
        view->setHidden(false);
    progressView_->setFrame(frame.progressFrame);
    progressView_->setProgress(cloud->boughtProgress());
    readyCountLabel_->setFrame(frame.readyCountFrame);
    readyBuyLabel_->setFrame(frame.readybuyFrame);
    allCountLabel_->setFrame(frame.allCountFrame);
    allNeedLabel_->setFrame(frame.allNeedFrame);
    remainCountLabel_->setFrame(frame.remainCountFrame);
    remainLabel_->setFrame(frame.remainFrame);
    // The three counts come first, then their three captions, whereas makeSaleCountLabels takes
    // each count next to its caption. All are label pointers, so the compiler would not notice a
    // swap.
    ZTCloudbuyTexts::fillSaleCounts({readyCountLabel_.get(), allCountLabel_.get(), remainCountLabel_.get(),
                                     readyBuyLabel_.get(), allNeedLabel_.get(), remainLabel_.get()},
                                    *cloud);
}
