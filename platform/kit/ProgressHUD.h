#pragma once

#include "platform/foundation/RunLoop.h"
#include "platform/ui/Font.h"
#include "platform/ui/View.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace ui {
class Label;
}

namespace kit {

// The heads-up display: a box over a view with a spinner, a text or a custom
// view, optionally dimming what is behind it. It covers the whole view it is
// added to; whether touches pass through to the view below is its user
// interaction flag (on by default: the heads-up swallows touches).
class ProgressHUD : public ui::View {
public:
    enum class Mode { Indeterminate, Text, CustomView };
    using CompletionBlock = std::function<void()>;

    // Fade in and out on the run loop's clock.
    static constexpr double kAnimationDuration = 0.3;

    explicit ProgressHUD(const ui::Rect& frame);
    ~ProgressHUD() override;
    // A heads-up sized to cover `view` (not added to it).
    static std::shared_ptr<ProgressHUD> make(const std::shared_ptr<ui::View>& view);
    const char* className() const override { return "ProgressHUD"; }

    // Adds a new heads-up on top of `view` and shows it; removed from the
    // view when hidden.
    static std::shared_ptr<ProgressHUD> showHUDAddedTo(const std::shared_ptr<ui::View>& view, bool animated);
    // Hides the topmost heads-up of `view` that is not already hiding and
    // removes it when hidden. False when there was none.
    static bool hideHUDForView(const std::shared_ptr<ui::View>& view, bool animated);
    // Hides every heads-up of `view`; returns how many.
    static int hideAllHUDsForView(const std::shared_ptr<ui::View>& view, bool animated);
    // The topmost heads-up of `view` that is not already hiding, or null.
    static std::shared_ptr<ProgressHUD> HUDForView(const std::shared_ptr<ui::View>& view);
    // Every heads-up directly on `view`, back to front.
    static std::vector<std::shared_ptr<ProgressHUD>> allHUDsForView(const std::shared_ptr<ui::View>& view);

    void show(bool animated);
    void hide(bool animated);
    void hide(bool animated, double afterDelay);

    Mode mode() const { return mode_; }
    void setMode(Mode mode);
    const std::string& labelText() const { return labelText_; }
    void setLabelText(std::string text);
    const ui::Font& labelFont() const { return labelFont_; }
    void setLabelFont(const ui::Font& font);
    ui::Color labelColor() const { return labelColor_; }
    void setLabelColor(const ui::Color& color);
    // Space between the box's edge and its content.
    double margin() const { return margin_; }
    void setMargin(double margin);
    // Offset of the box's centre from the view's centre.
    double xOffset() const { return xOffset_; }
    void setXOffset(double offset);
    double yOffset() const { return yOffset_; }
    void setYOffset(double offset);
    bool dimBackground() const { return dimBackground_; }
    void setDimBackground(bool dim);
    // Box colour (translucent black by default).
    ui::Color color() const { return color_; }
    void setColor(const ui::Color& color);
    double cornerRadius() const { return cornerRadius_; }
    void setCornerRadius(double radius);
    const std::shared_ptr<ui::View>& customView() const { return customView_; }
    void setCustomView(std::shared_ptr<ui::View> view);
    bool removeFromSuperViewOnHide() const { return removeOnHide_; }
    void setRemoveFromSuperViewOnHide(bool remove) { removeOnHide_ = remove; }
    // Runs once the heads-up is hidden (after the fade when animated).
    const CompletionBlock& completionBlock() const { return completion_; }
    void setCompletionBlock(CompletionBlock block) { completion_ = std::move(block); }

    // Shown and not hiding.
    bool isShowing() const { return showing_; }
    // A hide has started (the heads-up is fading out or gone).
    bool isFinished() const { return finished_; }
    // The box in the heads-up's coordinates (after layout).
    ui::Rect boxFrame() const;
    std::shared_ptr<ui::View> indicatorView() const;
    std::shared_ptr<ui::Label> label() const { return label_; }

    void layoutSubviews() override;
    void draw(ui::GraphicsContext& context, const ui::Rect& rect) override;
    ui::Rect drawnRect() const override { return dimBackground_ ? bounds() : box_; }
    bool hasCustomDrawing() const override { return true; }
    std::optional<std::string> visibleText() const override;

private:
    void updateIndicator();
    void done();
    void cancelDelayedHide();

    Mode mode_ = Mode::Indeterminate;
    std::string labelText_;
    ui::Font labelFont_ = ui::Font::boldSystemFont(16);
    ui::Color labelColor_ = ui::Color::white();
    double margin_ = 20;
    double xOffset_ = 0;
    double yOffset_ = 0;
    bool dimBackground_ = false;
    ui::Color color_ = ui::Color::white(0, 0.8);
    double cornerRadius_ = 10;
    std::shared_ptr<ui::View> customView_;
    std::shared_ptr<ui::View> indicator_;
    std::shared_ptr<ui::Label> label_;
    bool removeOnHide_ = false;
    CompletionBlock completion_;
    bool showing_ = false;
    bool finished_ = false;
    unsigned hideGeneration_ = 0;
    fnd::RunLoop::TaskId delayedHide_ = 0;
    ui::Rect box_;
};

} // namespace kit
