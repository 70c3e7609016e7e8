#pragma once

#include "platform/ui/CollectionView.h"
#include "platform/ui/TableView.h"
#include "platform/ui/ViewController.h"

#include <memory>

namespace ui {

// A screen whose view is a table, with itself as the table's data source
// and delegate. Subclasses answer the data source's questions.
class TableViewController : public ViewController, public TableViewDataSource, public TableViewDelegate {
public:
    explicit TableViewController(TableViewStyle style = TableViewStyle::Plain) : style_(style) {}
    const char* className() const override { return "TableViewController"; }

    std::shared_ptr<TableView> tableView();
    void setTableView(std::shared_ptr<TableView> table);
    // Deselects the selected rows each time the screen is about to appear.
    bool clearsSelectionOnViewWillAppear() const { return clearsSelection_; }
    void setClearsSelectionOnViewWillAppear(bool v) { clearsSelection_ = v; }

    int numberOfRows(TableView&, int) override { return 0; }
    std::shared_ptr<TableViewCell> cellForRow(TableView&, const IndexPath&) override { return nullptr; }

    void loadView() override;
    void viewWillAppear(bool animated) override;

private:
    TableViewStyle style_;
    bool clearsSelection_ = true;
};

// A screen whose view is a collection view made with the given layout,
// with itself as its data source and delegate.
class CollectionViewController : public ViewController,
                                 public CollectionViewDataSource,
                                 public CollectionViewDelegate {
public:
    explicit CollectionViewController(std::shared_ptr<CollectionViewLayout> layout = nullptr)
        : layout_(std::move(layout))
    {
    }
    const char* className() const override { return "CollectionViewController"; }

    std::shared_ptr<CollectionView> collectionView();
    const std::shared_ptr<CollectionViewLayout>& collectionViewLayout() const { return layout_; }

    int numberOfItems(CollectionView&, int) override { return 0; }
    std::shared_ptr<CollectionViewCell> cellForItem(CollectionView&, const IndexPath&) override { return nullptr; }

    void loadView() override;

private:
    std::shared_ptr<CollectionViewLayout> layout_;
};

} // namespace ui
