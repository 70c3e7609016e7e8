#pragma once

// The sheet that carries a content view (the style chooser) at the bottom
// edge of the screen over a dimming mask: it slides up on show, down on
// hidden, and closes on a tap above it. The holder itself never goes on
// screen, only its `baseView`. The mask is dimmed before the sheet moves, or,
// for a sheet made to fade it, darkens while the sheet slides up and clears
// while it slides down.

#include "platform/ui/View.h"

#include <memory>

namespace ui {
class TapGestureRecognizer;
}

class RWMasksView;

class ZTGoodsStyleShowView : public ui::View {
public:
    static constexpr double kSlideSeconds = 0.3;
    static constexpr double kMaskAlpha = 0.6;

    // init: the main screen's bounds and a white `baseView`.
    ZTGoodsStyleShowView();
    explicit ZTGoodsStyleShowView(bool fadesMask);
    static std::shared_ptr<ZTGoodsStyleShowView> make();
    const char* className() const override { return "ZTGoodsStyleShowView"; }

    // Sets `baseView` at the bottom of the screen at the view's height and
    // adds the view to it once; the view's own frame stays as the host set it.
    void setContentView(const std::shared_ptr<ui::View>& contentView);
    // Slides `baseView` up over a new mask on the first window; taps on the
    // mask count only once it has arrived.
    void show();
    // Slides `baseView` down, then takes the mask away with it.
    void hidden();
    // A tap on the mask: above the sheet closes it, on it does nothing.
    void tapMethod(ui::TapGestureRecognizer& recognizer);

    const std::shared_ptr<ui::View>& contentView() const { return contentView_; }
    const std::shared_ptr<ui::View>& baseView() const { return baseView_; }
    // The mask handle of the current showing.
    const std::shared_ptr<RWMasksView>& masksview() const { return masksview_; }

private:
    bool fadesMask_ = false;
    std::shared_ptr<ui::View> baseView_;
    std::shared_ptr<ui::View> contentView_;
    std::shared_ptr<RWMasksView> masksview_;
    // Where `baseView` rests while shown.
    ui::Rect restingFrame_;
};
