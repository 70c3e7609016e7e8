/*
 * Shows one goods line and lets the member open its goods page or rate it. A fill copies the
 * places and texts from the layout, then chooses which of two buttons is visible and what it does.
 * A tap later reads the goods from the same layout, which is held weakly, so the cell must be
 * refilled whenever its row changes.
 */
#include "app/orders/list/ZTPurchasedDetailCell.h"

#include "app/orders/list/ZTPurchasedDetailCellFrame.h"
#include "app/orders/list/ZTPurchasedStyle.h"
#include "app/service/entity/ZTOrderDetailEntity.h"
#include "app/shell/categories/UILabel+ZTAddition.h"
#include "app/store/StoreScreens.h"
#include "app/store/ZTGoodsItemFrame.h"
#include "app/store/ZTGoodsPicture.h"
#include "app/store/goods/ZTCommentEditVC.h"
#include "app/store/goods/ZTStoreGoodsInfoVC.h"

#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"

ZTPurchasedDetailCell::ZTPurchasedDetailCell() : ui::TableViewCell(std::string(kReuseIdentifier))
{
    setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    iconView_ = ui::ImageView::make();
    nameLabel_ = ZTAddition::labelWithFont(ZTPurchasedDetailCellFrame::kNameFontSize, ZTPurchasedStyle::kTextColor);
    nameLabel_->setNumberOfLines(2);
    priceLabel_ = ZTAddition::labelWithFont(ZTPurchasedDetailCellFrame::kPriceFontSize, ZTPurchasedStyle::kTextColor);
    numberLabel_ =
        ZTAddition::labelWithFont(ZTPurchasedDetailCellFrame::kPriceFontSize, ZTPurchasedStyle::kLightTextColor);
    commentButton_ = ZTPurchasedStyle::makeOutlinedButton();
    reportButton_ = ZTPurchasedStyle::makeOutlinedButton();
    reportButton_->setTitle(std::string(kGoodsTitle), ui::ControlState::Normal);
    lineView_ = ZTPurchasedStyle::makeHairline();
    // The line and both buttons are added once; later fills only move, show or hide them.
    for (const auto& v : std::initializer_list<std::shared_ptr<ui::View>>{
             iconView_, nameLabel_, priceLabel_, numberLabel_, commentButton_, reportButton_, lineView_})
        contentView()->addSubview(v);
}

void ZTPurchasedDetailCell::setDetailCellFrame(const std::shared_ptr<ZTPurchasedDetailCellFrame>& frame)
{
    detailCellFrame_ = frame;
    if (!frame)
        return;
    const auto& line = frame->detailEntity();
    // A missing line or missing goods still fills the row, with an empty name and, without a line,
    // a price of 0 and \"x0\".
    const auto goods = line ? line->good : nullptr;

    iconView_->setFrame(frame->iconViewFrame);
    nameLabel_->setFrame(frame->nameLabelFrame);
    priceLabel_->setFrame(frame->priceLabelFrame);
    numberLabel_->setFrame(frame->numberLabelFrame);

    ZTGoodsPicture::showFirst(*iconView_, goods);
    nameLabel_->setText(goods ? goods->name.value_or("") : std::string());
    priceLabel_->setText(ZTGoodsItemFrame::priceText(line ? line->price : 0));
    numberLabel_->setText(ZTPurchasedDetailCellFrame::numberText(line ? line->num : 0));

    // Both buttons and their single actions are set on every fill.
    constexpr auto kTap = ui::ControlEvent::TouchUpInside;
    // Without the removal, a row reused for goods already scored would keep the action of its
    // former goods and still open the editor.
    commentButton_->removeTarget(this, &ZTPurchasedDetailCell::commentAction, kTap);
    reportButton_->removeTarget(this, &ZTPurchasedDetailCell::reportAction, kTap);
    if (frame->isCanScore) {
        // Missing goods count as not scored, so the button keeps its action.
        const bool scored = goods && goods->is_score;
        // Only one of the two buttons is visible at a time, so the rating button also takes the
        // right-hand slot, not the layout's commentButtonFrame.
        commentButton_->setFrame(frame->reportButtonFrame);
        commentButton_->setTitle(std::string(scored ? kScoredTitle : kScoreTitle), ui::ControlState::Normal);
        if (!scored)
            commentButton_->addTarget(this, &ZTPurchasedDetailCell::commentAction, kTap);
        commentButton_->setHidden(false);
        reportButton_->setHidden(true);
        lineView_->setHidden(true);
    } else {
        reportButton_->setFrame(frame->reportButtonFrame);
        reportButton_->addTarget(this, &ZTPurchasedDetailCell::reportAction, kTap);
        reportButton_->setHidden(false);
        commentButton_->setHidden(true);
        const double W = ui::Screen::main().applicationFrame().width();
        // The line fills the last half point of the 67-point row, inset by 6 at both ends: on a
        // width of 320 it runs from 6 to 314.
        lineView_->setFrame({6, 66.5, W - 12, 0.5});
        lineView_->setHidden(false);
    }
}

// The goods are looked up at the time of the tap, so the editor gets those of the latest fill. If
// the layout or its goods line is gone, the tap does nothing.
void ZTPurchasedDetailCell::commentAction()
{
    auto frame = detailCellFrame();
    if (!frame || !frame->detailEntity())
        return;
    auto editor = std::make_shared<ZTCommentEditVC>();
    editor->setGoodsEntity(frame->detailEntity()->good);
    StoreScreens::pushOnStackOf(parentVC(), editor);
}

// Looks the goods up as commentAction does, but goes straight to one page class, unlike a tap on
// the row itself, which lets StoreScreens::goodsPage choose the page.
void ZTPurchasedDetailCell::reportAction()
{
    auto frame = detailCellFrame();
    if (!frame || !frame->detailEntity())
        return;
    auto page = std::make_shared<ZTStoreGoodsInfoVC>();
    page->setGoodsEntity(frame->detailEntity()->good);
    StoreScreens::pushOnStackOf(parentVC(), page);
}
