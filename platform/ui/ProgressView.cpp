/*
 * Sets up a thin bar that takes no touches and keeps its progress a number from 0 to 1.
 */
#include "platform/ui/ProgressView.h"

#include <algorithm>
#include <cmath>

namespace ui {

ProgressView::ProgressView(ProgressViewStyle style) : style_(style)
{
    setFrame({0, 0, 0, 2});
    setUserInteractionEnabled(false);
}

std::shared_ptr<ProgressView> ProgressView::make(ProgressViewStyle style) { return std::make_shared<ProgressView>(style); }

void ProgressView::setProgress(double progress, bool)
{
    // NaN is caught first, since clamping would not remove it; 1.7 becomes 1.
    progress_ = std::isnan(progress) ? 0 : std::clamp(progress, 0.0, 1.0);
    setNeedsDisplay();
}

} // namespace ui
