#pragma once

#include "platform/ui/TableViewCell.h"

#include <memory>
#include <string_view>

namespace ui {
class ViewController;
}

class ZTPurchasedCellFrame;
class ZTPurchasedContentView;
class ZTPurchasedFootDockView;
class ZTPurchasedFootDockViewExtend;
class ZTPurchasedTopDockView;

// One order card of the orders list: goods rows, head line, foot line and,
// for an own-store order, the action bar, placed and filled from the layout.
class ZTPurchasedCell : public ui::TableViewCell {
public:
    static constexpr std::string_view kReuseIdentifier = "PurchaseCell";

    ZTPurchasedCell();
    const char* className() const override { return "ZTPurchasedCell"; }

    // The list screen, held weakly; set before the layout.
    void setParentVC(const std::shared_ptr<ui::ViewController>& parent) { parentVC_ = parent; }
    std::shared_ptr<ui::ViewController> parentVC() const { return parentVC_.lock(); }
    // Held weakly (the list owns its layouts).
    void setCellFrame(const std::shared_ptr<ZTPurchasedCellFrame>& frame);
    std::shared_ptr<ZTPurchasedCellFrame> cellFrame() const { return cellFrame_.lock(); }

    const std::shared_ptr<ZTPurchasedContentView>& purchasedContentView() const { return contentView_; }
    const std::shared_ptr<ZTPurchasedTopDockView>& topDockView() const { return topDockView_; }
    const std::shared_ptr<ZTPurchasedFootDockView>& footDockView() const { return footDockView_; }
    const std::shared_ptr<ZTPurchasedFootDockViewExtend>& footDockViewExtend() const { return footDockViewExtend_; }

private:
    std::weak_ptr<ui::ViewController> parentVC_;
    std::weak_ptr<ZTPurchasedCellFrame> cellFrame_;
    std::shared_ptr<ZTPurchasedContentView> contentView_;
    std::shared_ptr<ZTPurchasedTopDockView> topDockView_;
    std::shared_ptr<ZTPurchasedFootDockView> footDockView_;
    std::shared_ptr<ZTPurchasedFootDockViewExtend> footDockViewExtend_;
};
