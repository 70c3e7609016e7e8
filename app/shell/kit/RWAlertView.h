#pragma once

// A grey veil over a whole view holding one framed box (the jump-to-floor
// box). It has no tap handling: only its owner closes it.

#include "platform/ui/View.h"

#include <memory>

class RWAlertView : public ui::View {
public:
    static constexpr double kCornerRadius = 6;
    static constexpr ui::Color kVeilColor = ui::Color::white(0.4, 0.4);
    static constexpr ui::Color kBorderColor = ui::Color::white(0.9, 0.9);

    RWAlertView();
    explicit RWAlertView(const ui::Rect& frame);
    const char* className() const override { return "RWAlertView"; }

    // Covers the whole of `view` with the veil at once.
    void show(const std::shared_ptr<ui::View>& view);
    // Keeps the box and adds it framed, centred on the veil as it is now.
    void setContentView(const std::shared_ptr<ui::View>& contentView);
    // Takes the veil and everything on it away when `view` holds it; otherwise nothing.
    void hidden(const std::shared_ptr<ui::View>& view);

    const std::shared_ptr<ui::View>& contentView() const { return contentView_; }

private:
    std::shared_ptr<ui::View> contentView_;
};
