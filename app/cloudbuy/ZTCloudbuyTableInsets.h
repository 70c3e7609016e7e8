#pragma once

// The cloud-buy tables run their separators 5 points past the left edge and
// stop them 5 points short of the right; their rows take it back on the left.

#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"

namespace ZTCloudbuyTableInsets {

inline constexpr ui::EdgeInsets kTable{0, -5, 0, 5};
inline constexpr ui::EdgeInsets kRow{0, 5, 0, 5};

inline void applyToTable(ui::TableView& table)
{
    table.setLayoutMargins(kTable);
    table.setSeparatorInset(kTable);
}

inline void applyToRow(ui::TableViewCell& row)
{
    row.setLayoutMargins(kRow);
    row.setSeparatorInset(kRow);
}

} // namespace ZTCloudbuyTableInsets
