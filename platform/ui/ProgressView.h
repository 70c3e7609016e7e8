/*
 * Holds the state of a progress bar: a style fixed at construction, a progress value, and an
 * optional colour and an image for each of its two parts. The value goes in through setProgress(),
 * which bounds it and asks for a redraw.
 */
#pragma once

#include "platform/ui/Image.h"
#include "platform/ui/View.h"

#include <optional>

namespace ui {

enum class ProgressViewStyle { Default, Bar };

// A progress bar, 2 points high; progress is kept within 0...1.
class ProgressView : public View {
public:
    explicit ProgressView(ProgressViewStyle style = ProgressViewStyle::Default);
    static std::shared_ptr<ProgressView> make(ProgressViewStyle style = ProgressViewStyle::Default);
    const char* className() const override { return "ProgressView"; }

    ProgressViewStyle style() const { return style_; }
    double progress() const { return progress_; }
    void setProgress(double progress, bool animated = false);
    std::optional<Color> progressTintColor() const { return progressTint_; }
    void setProgressTintColor(std::optional<Color> c) { progressTint_ = c; }
    std::optional<Color> trackTintColor() const { return trackTint_; }
    void setTrackTintColor(std::optional<Color> c) { trackTint_ = c; }
    Image progressImage() const { return progressImage_; }
    void setProgressImage(Image i) { progressImage_ = std::move(i); }
    Image trackImage() const { return trackImage_; }
    void setTrackImage(Image i) { trackImage_ = std::move(i); }
    // Takes the whole width offered and ignores the height: {300, 50} gives {300, 2}, the same
    // height the constructor sets.
    Size sizeThatFits(Size size) const override { return {size.width, 2}; }

private:
    ProgressViewStyle style_;
    double progress_ = 0;
    // Empty until a colour is set, and again after the setter is given nullopt.
    std::optional<Color> progressTint_;
    std::optional<Color> trackTint_;
    Image progressImage_;
    Image trackImage_;
};

} // namespace ui
