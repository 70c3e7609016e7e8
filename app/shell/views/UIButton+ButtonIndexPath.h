#pragma once

#include "platform/ui/Button.h"
#include "platform/ui/IndexPath.h"

#include <optional>

// A row and a yes/no answer carried by a button (the cart's plus and minus
// buttons): the cell's handler sets isResponse, the screen reads it and the row.
namespace ButtonIndexPath {

void setIndexPath(ui::Button& button, const std::optional<ui::IndexPath>& indexPath);
std::optional<ui::IndexPath> indexPath(const ui::Button& button);
void setIsResponse(ui::Button& button, bool isResponse);
// No for a button never given an answer.
bool isResponse(const ui::Button& button);

} // namespace ButtonIndexPath
