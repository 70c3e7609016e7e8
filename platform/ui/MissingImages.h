#pragma once

#include <string>
#include <vector>

namespace ui {

// Every name asked of `Image::named` or `Image::themed` that the bundle lacks,
// in the order first asked, less the names the bundle's manifest lists under
// "expectedMissing". Tests and automation scripts fail on them.
std::vector<std::string> missingImageNames();
void clearMissingImageNames();

} // namespace ui
