/*
 * Declares a spinner view whose style sets its size and colour, and whose two flags, running and
 * hide-when-stopped, together decide when it is hidden.
 */
#pragma once

#include "platform/ui/View.h"

namespace ui {

enum class ActivityIndicatorStyle { WhiteLarge, White, Gray };

// The spinner: 20 x 20 (37 x 37 large). Hidden when stopped unless told otherwise.
class ActivityIndicatorView : public View {
public:
    explicit ActivityIndicatorView(ActivityIndicatorStyle style = ActivityIndicatorStyle::White);
    static std::shared_ptr<ActivityIndicatorView> make(ActivityIndicatorStyle style = ActivityIndicatorStyle::White);
    const char* className() const override { return "ActivityIndicatorView"; }

    ActivityIndicatorStyle style() const { return style_; }
    void setStyle(ActivityIndicatorStyle style);
    Color color() const { return color_; }
    // Lasts until the next setStyle(), which puts the style's own colour back.
    void setColor(const Color& c) { color_ = c; }
    bool hidesWhenStopped() const { return hidesWhenStopped_; }
    void setHidesWhenStopped(bool v);
    void startAnimating();
    void stopAnimating();
    bool isAnimating() const { return animating_; }
    // Ignores the offered size; the result depends on the style alone.
    Size sizeThatFits(Size) const override;

private:
    ActivityIndicatorStyle style_;
    Color color_;
    bool hidesWhenStopped_ = true;
    // Changed by startAnimating() and stopAnimating(), which also update the hidden state.
    bool animating_ = false;
};

} // namespace ui
