#pragma once

#include "platform/ui/TableViewCell.h"

#include <memory>
#include <string>
#include <string_view>

namespace ui {
class Button;
class ImageView;
class Label;
class ViewController;
} // namespace ui

class ZTPurchasedDetailCellFrame;

// One goods row of an order card, placed and filled from its layout. A row
// that may be rated shows the rating button ("前往评分", or "已评分" that does
// nothing); any other shows "查看商品", which opens the own-store goods page,
// and a closing hairline. Every fill sets both buttons, so a reused row
// never keeps what it showed before.
class ZTPurchasedDetailCell : public ui::TableViewCell {
public:
    static constexpr std::string_view kReuseIdentifier = "PurchaseDetailCell";
    static constexpr std::string_view kScoreTitle = "前往评分";
    static constexpr std::string_view kScoredTitle = "已评分";
    static constexpr std::string_view kGoodsTitle = "查看商品";

    ZTPurchasedDetailCell();
    const char* className() const override { return "ZTPurchasedDetailCell"; }

    // Both held weakly: the list owns the layouts and is the screen pushed from.
    void setParentVC(const std::shared_ptr<ui::ViewController>& parent) { parentVC_ = parent; }
    std::shared_ptr<ui::ViewController> parentVC() const { return parentVC_.lock(); }
    void setDetailCellFrame(const std::shared_ptr<ZTPurchasedDetailCellFrame>& frame);
    std::shared_ptr<ZTPurchasedDetailCellFrame> detailCellFrame() const { return detailCellFrame_.lock(); }

    const std::shared_ptr<ui::ImageView>& iconView() const { return iconView_; }
    const std::shared_ptr<ui::Label>& nameLabel() const { return nameLabel_; }
    const std::shared_ptr<ui::Label>& priceLabel() const { return priceLabel_; }
    const std::shared_ptr<ui::Label>& numberLabel() const { return numberLabel_; }
    const std::shared_ptr<ui::Button>& commentButton() const { return commentButton_; }
    const std::shared_ptr<ui::Button>& reportButton() const { return reportButton_; }
    const std::shared_ptr<ui::View>& lineView() const { return lineView_; }

    // The rating button: the comment editor for the goods.
    void commentAction();
    // The goods button: the own-store goods page, whatever the platform.
    void reportAction();

private:
    std::weak_ptr<ui::ViewController> parentVC_;
    std::weak_ptr<ZTPurchasedDetailCellFrame> detailCellFrame_;
    std::shared_ptr<ui::ImageView> iconView_;
    std::shared_ptr<ui::Label> nameLabel_;
    std::shared_ptr<ui::Label> priceLabel_;
    std::shared_ptr<ui::Label> numberLabel_;
    std::shared_ptr<ui::Button> commentButton_;
    std::shared_ptr<ui::Button> reportButton_;
    std::shared_ptr<ui::View> lineView_;
};
