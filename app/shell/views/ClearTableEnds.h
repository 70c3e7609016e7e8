#pragma once

// An empty clear view above a table's rows and another under them, so no
// separator lines run on below the last row. Each table its own pair: a view
// has one superview.

#include "platform/ui/TableView.h"

namespace ClearTableEnds {

inline void apply(ui::TableView& table)
{
    for (const bool header : {true, false}) {
        auto clear = ui::View::make();
        clear->setBackgroundColor(ui::Color::clear());
        header ? table.setTableHeaderView(std::move(clear)) : table.setTableFooterView(std::move(clear));
    }
}

} // namespace ClearTableEnds
