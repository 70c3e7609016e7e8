#pragma once

#include "platform/ui/TableView.h"
#include "platform/ui/View.h"

#include <memory>

namespace ui {
class ViewController;
}

struct ZTMakeOrderEntity;

// The confirmation's goods section: one row per goods line of the priced
// order, then the delivery option (which opens the delivery choice) and the
// message to the seller, in a table of its own that never scrolls.
class ZTGoodsInfoView : public ui::View, public ui::TableViewDataSource, public ui::TableViewDelegate {
public:
    ZTGoodsInfoView();
    const char* className() const override { return "ZTGoodsInfoView"; }

    // 44 + 55 + 67 per goods line of the reply's order; 0 without lines.
    static double contentHeight(const ZTMakeOrderEntity* reply);

    // The confirmation screen, held weakly.
    void setParentVC(const std::shared_ptr<ui::ViewController>& parentVC) { parentVC_ = parentVC; }
    // Held weakly (the screen keeps it); sizes the table and reloads it.
    void setOrderEntity(const std::shared_ptr<ZTMakeOrderEntity>& reply);
    const std::shared_ptr<ui::TableView>& tableView() const { return tableView_; }

    int numberOfRows(ui::TableView&, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRow(ui::TableView&, const ui::IndexPath&) override;
    double heightForRow(ui::TableView&, const ui::IndexPath&) override;
    void didSelectRow(ui::TableView&, const ui::IndexPath&) override;

private:
    int linesCount() const;

    std::weak_ptr<ui::ViewController> parentVC_;
    std::weak_ptr<ZTMakeOrderEntity> orderEntity_;
    std::shared_ptr<ui::TableView> tableView_;
    bool wired_ = false;
};
