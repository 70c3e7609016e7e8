#pragma once

#include "platform/ui/IndexPath.h"

#include <cstddef>
#include <memory>
#include <vector>

// Rows laid out ahead by frame objects that carry their `cellHeight`.
namespace FrameRows {

// The height of the row's frame; 0 for a row past the frames held.
template <class Frame>
double height(const std::vector<std::shared_ptr<Frame>>& frames, const ui::IndexPath& indexPath)
{
    const auto row = static_cast<std::size_t>(indexPath.row);
    return indexPath.row >= 0 && row < frames.size() && frames[row] ? frames[row]->cellHeight : 0;
}

} // namespace FrameRows
