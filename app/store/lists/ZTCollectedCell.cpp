/*
 * Draws one favourite from a layout object that carries both the frames and the goods. The screen
 * owns that object and the row refers to it weakly, so the row does nothing in edit changes or
 * taps once the screen has dropped it. Showing a layout and switching the edit mode both go
 * through contentShow, which also clears the mark; the screen has to set the mark again
 * afterwards.
 */
#include "app/store/lists/ZTCollectedCell.h"

#include "app/service/entity/ZTGoodsStat.h"
#include "app/service/entity/ZTInnerGoodsEntity.h"
#include "app/shell/categories/UIColor+RWColor.h"
#include "app/shell/kit/ZTCommonMethod.h"
#include "app/store/StoreScreens.h"
#include "app/store/goods/ZTGoodsWebShowVC.h"
#include "app/store/ZTGoodsPicture.h"
#include "app/store/ZTCollectedCellFrame.h"
#include "app/store/ZTGoodsItemFrame.h"

#include "platform/ui/Font.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"

ZTCollectedCell::ZTCollectedCell(std::string reuseIdentifier)
    : ui::TableViewCell(ui::TableViewCellStyle::Default, std::move(reuseIdentifier))
{
    setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    iconView_ = ui::ImageView::make();
    addSubview(iconView_);
    titleLabel_ = ui::Label::make();
    titleLabel_->setFont(ui::Font::systemFont(14));
    titleLabel_->setTextColor(RWColor::colorWithHex("333333", 1));
    addSubview(titleLabel_);
    priceLabel_ = ui::Label::make();
    priceLabel_->setFont(ui::Font::systemFont(16));
    priceLabel_->setTextColor(RWColor::colorWithHex("ff5800", 1));
    addSubview(priceLabel_);
    starView_ = ui::ImageView::make();
    addSubview(starView_);

    wentToBuy_ = ui::Button::make(ui::ButtonType::Custom);
    wentToBuy_->setImage(ZTCommonMethod::imageNamed("zt_goods_gotobuy"), ui::ControlState::Normal);
    wentToBuy_->setImage(ZTCommonMethod::imageNamed("zt_goods_gotobuy_s"), ui::ControlState::Highlighted);
    wentToBuy_->setTitle(std::string(kGotoBuyTitle), ui::ControlState::Normal);
    wentToBuy_->setTitleColor(ui::Color::white(), ui::ControlState::Normal);
    wentToBuy_->titleLabel()->setFont(ui::Font::boldSystemFont(12));
    // The title over the picture.
    wentToBuy_->setTitleEdgeInsets({2, -66, 0, 0});
    wentToBuy_->addTarget(this, &ZTCollectedCell::showWebPage, ui::ControlEvent::TouchUpInside);
    addSubview(wentToBuy_);

    selectedbtn_ = ui::Button::make(ui::ButtonType::Custom);
    selectedbtn_->setImage(ZTCommonMethod::imageNamed("zt_goods_choose_unfavor"), ui::ControlState::Normal);
    selectedbtn_->setImage(ZTCommonMethod::imageNamed("zt_goods_choose_unfavor_s"), ui::ControlState::Selected);
    // The mark stays hidden and without a frame until setEditing places it.
    selectedbtn_->setHidden(true);
    addSubview(selectedbtn_);

    lineView_ = ui::View::make();
    lineView_->setBackgroundColor(ui::Color::white(204.0 / 255));
    addSubview(lineView_);
}

void ZTCollectedCell::setCellFrame(const std::shared_ptr<ZTCollectedCellFrame>& cellFrame)
{
    // Stored weakly, so the caller must keep the layout alive. A null layout leaves the views
    // showing the previous goods.
    cellFrame_ = cellFrame;
    if (cellFrame)
        contentShow(*cellFrame);
}

void ZTCollectedCell::contentShow(const ZTCollectedCellFrame& cellFrame)
{
    iconView_->setFrame(cellFrame.iconViewFrame);
    titleLabel_->setFrame(cellFrame.nameLabelFrame);
    priceLabel_->setFrame(cellFrame.priceLabelFrame);
    starView_->setFrame(cellFrame.starViewFrame);
    wentToBuy_->setFrame(cellFrame.buyButtonFrame);
    const double W = ui::Screen::main().applicationFrame().width();
    // The line takes the last point of the row's height, across the whole screen width.
    lineView_->setFrame({0, cellFrame.cellHeight - 1, W, 1});

    const auto& goods = cellFrame.goodsEntity;
    ZTGoodsPicture::showFirst(*iconView_, goods);
    // Missing goods give an empty name, price 0 and score 0, so a reused row shows nothing of the
    // goods it had before.
    titleLabel_->setText(goods ? goods->name.value_or("") : std::string());
    priceLabel_->setText(ZTGoodsItemFrame::priceText(goods ? goods->price : 0));
    starView_->setImage(ZTCommonMethod::imageWithScore(goods && goods->stat ? goods->stat->avg_score : 0));
    // The screen keeps what is chosen; a row never carries a choice over.
    selectedbtn_->setSelected(false);
}

void ZTCollectedCell::setEditing(bool editing, bool animated)
{
    // The platform's editing look stays off: the row moves its own views.
    ui::TableViewCell::setEditing(editing, animated);
    // With no layout set, or one already released, the row has taken over the editing state but
    // its views stay where they are.
    auto cellFrame = cellFrame_.lock();
    if (!cellFrame)
        return;
    if (editing) {
        // The layout is switched before the animation, because contentShow reads its frames inside
        // the block and those are the positions the views move to. The object is the screen's own,
        // so the change outlasts this row's reuse.
        cellFrame->cellEditing();
        ui::View::animate(kEditingSeconds, [this, cellFrame] {
            contentShow(*cellFrame);
            selectedbtn_->setHidden(false);
            // The mark is centred in the row's height: for a cellHeight of 100 its top is (100 -
            // 40) / 2 = 30.
            selectedbtn_->setFrame({6, (cellFrame->cellHeight - kMarkSide) / 2, kMarkSide, kMarkSide});
        });
    } else {
        cellFrame->cellNoEdting();
        ui::View::animate(kEditingSeconds, [this, cellFrame] {
            contentShow(*cellFrame);
            selectedbtn_->setHidden(true);
            // Leaving edit mode drops the mark's choice, so it does not reappear chosen the next
            // time editing starts.
            selectedbtn_->setSelected(false);
            selectedbtn_->setFrame({});
        });
    }
}

void ZTCollectedCell::showWebPage()
{
    // The locked pointer keeps the layout alive for the whole call, even if the screen rebuilds
    // its list meanwhile.
    auto cellFrame = cellFrame_.lock();
    const auto& goods = cellFrame ? cellFrame->goodsEntity : nullptr;
    if (!goods)
        return;
    // Goods of platform 2 open the page built by StoreScreens; those of other platforms open in
    // the web page. Both are pushed on the stack of parentVC_, so the screen has to set that on
    // the row first.
    if (goods->platform == 2) {
        StoreScreens::pushOnStackOf(parentVC_.lock(), StoreScreens::goodsPage(goods));
        return;
    }
    auto page = std::make_shared<ZTGoodsWebShowVC>();
    page->setGoodsEntity(goods);
    StoreScreens::pushOnStackOf(parentVC_.lock(), page);
}
