#pragma once

#include "app/orders/confirm/ZTAmountCell.h"

#include "platform/ui/TableView.h"
#include "platform/ui/View.h"

#include <array>
#include <memory>

struct ZTMakeOrderEntity;

// The confirmation's settlement: "结算明细", then the goods total, the
// delivery fee ("包邮" when free) and the saving of the priced order, in a
// table of its own that never scrolls.
class ZTAmountView : public ui::View, public ui::TableViewDataSource, public ui::TableViewDelegate {
public:
    static constexpr std::string_view kReuseIdentifier = "amountCell";

    ZTAmountView();
    const char* className() const override { return "ZTAmountView"; }

    static double contentHeight() { return 176; }
    // The four rows of a reply's settlement.
    static std::array<ZTAmountRow, 4> rowsOf(const ZTMakeOrderEntity* reply);

    // Kept (shared with the screen); reloads the table.
    void setOrderEntity(std::shared_ptr<ZTMakeOrderEntity> reply);
    const std::shared_ptr<ui::TableView>& tableView() const { return tableView_; }

    int numberOfRows(ui::TableView&, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRow(ui::TableView&, const ui::IndexPath&) override;

private:
    std::shared_ptr<ZTMakeOrderEntity> orderEntity_;
    std::shared_ptr<ui::TableView> tableView_;
    bool wired_ = false;
};
