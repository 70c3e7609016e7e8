/*
 * Builds the view that fills a list screen and makes the controller its data source and delegate.
 * Each loadView creates its view at the screen's size and lets it stretch both ways; the table
 * goes through setTableView, so a table supplied by a caller is wired the same way.
 */
#include "platform/ui/ListControllers.h"

#include "platform/ui/Screen.h"

namespace ui {

std::shared_ptr<TableView> TableViewController::tableView() { return viewAs<TableView>(); }

void TableViewController::setTableView(std::shared_ptr<TableView> table)
{
    if (table) {
        auto self = sharedAs<TableViewController>();
        // Handed over as weak pointers, so the table's link back does not keep its controller
        // alive.
        table->setDataSource(std::weak_ptr<TableViewDataSource>(self));
        table->setDelegate(std::weak_ptr<TableViewDelegate>(self));
    }
    setView(std::move(table));
}

void TableViewController::loadView()
{
    auto table = TableView::make(Screen::main().bounds(), style_);
    table->setAutoresizingMask(Autoresizing::FlexibleWidth | Autoresizing::FlexibleHeight);
    setTableView(table);
}

void TableViewController::viewWillAppear(bool animated)
{
    ViewController::viewWillAppear(animated);
    if (!clearsSelection_)
        return;
    if (auto table = tableView())
        for (auto& ip : table->indexPathsForSelectedRows())
            table->deselectRow(ip, animated);
}

std::shared_ptr<CollectionView> CollectionViewController::collectionView() { return viewAs<CollectionView>(); }

void CollectionViewController::loadView()
{
    // The default layout is stored as well as used, so collectionViewLayout() returns it from here
    // on; before loading it is null unless one was given.
    if (!layout_)
        layout_ = std::make_shared<CollectionViewFlowLayout>();
    auto collection = CollectionView::make(Screen::main().bounds(), layout_);
    collection->setAutoresizingMask(Autoresizing::FlexibleWidth | Autoresizing::FlexibleHeight);
    auto self = sharedAs<CollectionViewController>();
    collection->setDataSource(std::weak_ptr<CollectionViewDataSource>(self));
    collection->setDelegate(std::weak_ptr<CollectionViewDelegate>(self));
    setView(collection);
}

} // namespace ui
