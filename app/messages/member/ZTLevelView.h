#pragma once

#include "platform/ui/View.h"

#include <memory>
#include <string>
#include <string_view>

namespace ui {
class ImageView;
class Label;
} // namespace ui

class ZTProgressView;

// The level pill: the level text at its left, then a 140-point bar of the way
// through the level, on a stretched pill picture. Laid out again, from its
// current size, at every change of text or progress.
class ZTLevelView : public ui::View {
public:
    static constexpr double kFontSize = 10;
    static constexpr std::string_view kColor = "3c3c3c";
    static constexpr double kTextX = 5;
    static constexpr double kBarGap = 5;
    static constexpr ui::Size kBarSize{140, 5};
    static constexpr double kBarRadius = 2.5;
    static constexpr float kInitialProgress = 0.5f;
    static constexpr double kPillCap = 20;
    static constexpr std::string_view kPillImage = "zt_progress_bg";
    static constexpr std::string_view kTrackImage = "zt_progress_normal";
    static constexpr std::string_view kFillImage = "zt_progress_select";

    ZTLevelView();
    static std::shared_ptr<ZTLevelView> make();
    const char* className() const override { return "ZTLevelView"; }

    const std::string& lvName() const { return lvName_; }
    void setLvName(std::string name);
    float progress() const { return progress_; }
    void setProgress(float progress);

    // The width of the text in the pill's font, on one line.
    static double textWidth(std::string_view text);

    const std::shared_ptr<ui::ImageView>& bgView() const { return bgView_; }
    const std::shared_ptr<ui::Label>& levelLabel() const { return levelLabel_; }
    const std::shared_ptr<ZTProgressView>& progressView() const { return progressView_; }

private:
    void contentFill();

    std::string lvName_;
    float progress_ = kInitialProgress;
    std::shared_ptr<ui::ImageView> bgView_;
    std::shared_ptr<ui::Label> levelLabel_;
    std::shared_ptr<ZTProgressView> progressView_;
};
