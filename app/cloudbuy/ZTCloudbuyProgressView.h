#pragma once

#include "platform/ui/View.h"

#include <memory>

// The share bar of an issue: a 6-point grey track along the top edge with an
// orange fill from the left. A new frame fills the whole track until the next
// setProgress, so callers set the frame first.
class ZTCloudbuyProgressView : public ui::View {
public:
    static constexpr double kTrackHeight = 6;
    static constexpr double kCornerRadius = 3;

    ZTCloudbuyProgressView();
    static std::shared_ptr<ZTCloudbuyProgressView> make();
    const char* className() const override { return "ZTCloudbuyProgressView"; }

    void setFrame(const ui::Rect& frame) override;
    // Values above 1 or not a number are kept but change nothing drawn.
    void setProgress(float progress);
    float progress() const { return progress_; }

    const std::shared_ptr<ui::View>& baseView() const { return baseView_; }
    const std::shared_ptr<ui::View>& progressView() const { return progressView_; }

private:
    float progress_ = 0;
    std::shared_ptr<ui::View> baseView_;
    std::shared_ptr<ui::View> progressView_;
};
