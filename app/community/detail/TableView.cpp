/*
 * Runs the click block ahead of the base class's handling, for touches on the table and touches on
 * a cell alike. Without a block, the touch goes straight on.
 */
#include "app/community/detail/TableView.h"

std::shared_ptr<TableView> TableView::make(const ui::Rect& frame) { return std::make_shared<TableView>(frame); }

void TableView::runClickBlock()
{
    // A copy: the block may replace itself.
    if (auto block = clickBlock_)
        block();
}

void TableView::touchesBegan(const ui::TouchSet& touches, const ui::Event& event)
{
    runClickBlock();
    ui::TableView::touchesBegan(touches, event);
}

void TableView::cellTouchBegan(ui::TableViewCell& cell)
{
    runClickBlock();
    ui::TableView::cellTouchBegan(cell);
}
