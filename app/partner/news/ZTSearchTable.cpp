#include "app/partner/news/ZTSearchTable.h"

#include "platform/ui/TableViewCell.h"

std::shared_ptr<ui::TableViewCell> ZTSearchTable::cellForRow(ui::TableView& table, const ui::IndexPath&)
{
    // Nothing registers the identifier: a fresh cell when none is free.
    if (auto cell = table.dequeueReusableCell(kSearchCellIdentifier))
        return cell;
    return std::make_shared<ui::TableViewCell>(ui::TableViewCellStyle::Default, kSearchCellIdentifier);
}
