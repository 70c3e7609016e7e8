#pragma once

// A row of two goods tiles of the category goods list and of the search
// results; the right tile hides for an odd last goods.

#include "platform/ui/TableViewCell.h"

#include <memory>
#include <string_view>

namespace ui {
class ViewController;
}

class ZTGoodsCategoryCellFrame;
class ZTGoodsShowView;

class ZTGoodsCategoryCell : public ui::TableViewCell {
public:
    static constexpr std::string_view kReuseIdentifier = "GoodsCategoryCell";
    static constexpr std::string_view kSearchReuseIdentifier = "goodsCell";

    explicit ZTGoodsCategoryCell(std::string reuseIdentifier = std::string(kReuseIdentifier));
    const char* className() const override { return "ZTGoodsCategoryCell"; }

    // The screen whose stack receives goods pages; set before setCellFrame.
    void setParentVC(const std::shared_ptr<ui::ViewController>& parentVC) { parentVC_ = parentVC; }
    std::shared_ptr<ui::ViewController> parentVC() const { return parentVC_.lock(); }
    // Places and fills both tiles; the layout is the list's.
    void setCellFrame(const std::shared_ptr<ZTGoodsCategoryCellFrame>& cellFrame);
    std::shared_ptr<ZTGoodsCategoryCellFrame> cellFrame() const { return cellFrame_.lock(); }

    const std::shared_ptr<ZTGoodsShowView>& leftItemView() const { return leftItemView_; }
    const std::shared_ptr<ZTGoodsShowView>& rightItemView() const { return rightItemView_; }

private:
    std::weak_ptr<ZTGoodsCategoryCellFrame> cellFrame_;
    std::weak_ptr<ui::ViewController> parentVC_;
    std::shared_ptr<ZTGoodsShowView> leftItemView_;
    std::shared_ptr<ZTGoodsShowView> rightItemView_;
};
