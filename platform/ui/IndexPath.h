/*
 * Holds a section and row pair as a small value that can be compared, ordered and printed.
 */
#pragma once

#include <compare>
#include <string>

namespace ui {

// A row (tables) or item (collection views) in a section.
struct IndexPath {
    int section = 0;
    int row = 0;
    constexpr IndexPath() = default;
    constexpr IndexPath(int section_, int row_) : section(section_), row(row_) {}
    // The arguments come in the opposite order to the constructor's: forRow(2, 0) is section 0,
    // row 2.
    static constexpr IndexPath forRow(int row, int section) { return {section, row}; }
    static constexpr IndexPath forItem(int item, int section) { return {section, item}; }
    constexpr int item() const { return row; }
    // Compares in declaration order, so section decides before row.
    friend constexpr auto operator<=>(const IndexPath&, const IndexPath&) = default;
    std::string description() const { return "[" + std::to_string(section) + ", " + std::to_string(row) + "]"; }
};

} // namespace ui
