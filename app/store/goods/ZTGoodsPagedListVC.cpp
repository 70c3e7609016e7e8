/*
 * Runs the paging that the goods' full lists share, leaving the request and the list itself to the
 * subclass. Both pull controls lead to load, which stamps each request with the current
 * generation; the answer changes the list only if that number still holds.
 */
#include "app/store/goods/ZTGoodsPagedListVC.h"

#include "app/service/entity/ZTInnerGoodsEntity.h"
#include "app/shell/views/RefreshControls.h"

void ZTGoodsPagedListVC::createUI()
{
    const std::string title(listTitle());
    setTitle(title);
    showNavigationBar(title);
    ui::Rect frame = view()->bounds();
    frame.origin.y += kBarHeight;
    frame.size.height -= kBarHeight;
    auto table = ui::TableView::make(frame, listStyle());
    auto self = sharedAs<ZTGoodsPagedListVC>();
    table->setDataSource(std::static_pointer_cast<ui::TableViewDataSource>(self));
    table->setDelegate(std::static_pointer_cast<ui::TableViewDelegate>(self));
    table->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
    view()->addSubview(table);
    // The view owns the table and this member is weak, so users of tableView() check for null.
    tableView_ = table;
    // The subclass's hook runs before the first load, so its setup is in place when an answer
    // reloads the table.
    tableMade(*table);
    RefreshControls::add(*table, self, &ZTGoodsPagedListVC::loadNewData, &ZTGoodsPagedListVC::loadMoreData,
                         kRefreshFontSize);
    loadNewData();
}

void ZTGoodsPagedListVC::loadNewData() { load(std::nullopt); }

void ZTGoodsPagedListVC::loadMoreData()
{
    // An empty list has no last item to page from, so the control is ended here because no answer
    // will do it.
    if (itemCount() == 0) {
        if (auto table = tableView())
            RefreshControls::endRefreshing(*table);
        return;
    }
    load(lastSortValue());
}

void ZTGoodsPagedListVC::load(const std::optional<std::string>& lastSort)
{
    auto goods = goodsEntity();
    if (!goods || !goods->id) {
        // Nothing to ask by.
        if (auto table = tableView())
            RefreshControls::endRefreshing(*table);
        return;
    }
    const bool firstPage = !lastSort;
    // If a pull-up is asked at generation 3 and a refresh raises it to 4, the late pull-up answer
    // no longer matches and cannot append old rows to the new list.
    if (firstPage)
        ++generation_;
    const std::uint64_t generation = generation_;
    std::weak_ptr<ZTGoodsPagedListVC> weak = sharedAs<ZTGoodsPagedListVC>();
    requestPage(*goods->id, lastSort, [weak, generation, firstPage](Apply apply) {
        auto self = weak.lock();
        if (!self)
            return;
        auto table = self->tableView();
        if (generation != self->generation_) {
            // Only this request's own control ends; the other may belong to a newer request still
            // running.
            if (table)
                RefreshControls::endRefreshing(*table, firstPage, !firstPage);
            return;
        }
        // A failure passes an empty change: the list stays, but the controls still end.
        if (apply)
            apply();
        if (table) {
            RefreshControls::endRefreshing(*table);
            table->reloadData();
        }
    });
}
