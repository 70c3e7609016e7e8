#pragma once

// The shared loading box that web pages and the news search put in the
// middle of their views while they load: a dark rounded square with a white
// spinner. At most one box shows at a time.

#include "platform/ui/ActivityIndicatorView.h"

#include <memory>

class VQActivityIndicatorView : public ui::ActivityIndicatorView {
public:
    static constexpr double kBoxSize = 100;
    static constexpr double kCornerRadius = 10;

    // The one instance, made on first use.
    static std::shared_ptr<VQActivityIndicatorView> sharedIndicator();
    const char* className() const override { return "VQActivityIndicatorView"; }

    // Shows a new box centred in `view`, removing the previous one first.
    void showIndicatorInView(const std::shared_ptr<ui::View>& view);
    // Removes the current box when `view` holds it; otherwise nothing.
    void hideIndicatorInView(const std::shared_ptr<ui::View>& view);

    // The box currently shown (the latest one), or null before the first show.
    const std::shared_ptr<ui::View>& indicatorBox() const { return box_; }

    // Tests: drops the instance.
    static void resetForTesting();

    VQActivityIndicatorView();

private:
    std::shared_ptr<ui::View> box_;
};
