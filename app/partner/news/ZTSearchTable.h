#pragma once

#include "app/shell/views/ZTBaseTableView.h"

#include "platform/ui/ViewController.h"

#include <memory>

// A table of search rows that no screen makes yet: each row is an empty
// "searchCell" cell. It keeps a row kind and its owning screen for whoever
// fills it.
class ZTSearchTable : public ZTBaseTableView {
public:
    static constexpr const char* kSearchCellIdentifier = "searchCell";

    using ZTBaseTableView::ZTBaseTableView;
    const char* className() const override { return "ZTSearchTable"; }

    int cellType = 0;
    std::shared_ptr<ui::ViewController> parentVC() const { return parentVC_.lock(); }
    void setParentVC(const std::shared_ptr<ui::ViewController>& controller) { parentVC_ = controller; }

    using ZTBaseTableView::cellForRow;
    std::shared_ptr<ui::TableViewCell> cellForRow(ui::TableView& table, const ui::IndexPath&) override;

private:
    std::weak_ptr<ui::ViewController> parentVC_;
};
