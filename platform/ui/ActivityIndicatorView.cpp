/*
 * Keeps the spinner's size, colour and hidden state in step with its style and its running state.
 * The style gives the size and the starting colour, and starting or stopping changes the hidden
 * state.
 */
#include "platform/ui/ActivityIndicatorView.h"

namespace ui {

namespace {
Color styleColor(ActivityIndicatorStyle s) { return s == ActivityIndicatorStyle::Gray ? Color::gray() : Color::white(); }
} // namespace

ActivityIndicatorView::ActivityIndicatorView(ActivityIndicatorStyle style) : style_(style), color_(styleColor(style))
{
    Size s = sizeThatFits({});
    setFrame({0, 0, s.width, s.height});
    // Matches the initial flags: not animating, and hidden when stopped.
    setHidden(true);
    setUserInteractionEnabled(false);
}

std::shared_ptr<ActivityIndicatorView> ActivityIndicatorView::make(ActivityIndicatorStyle style)
{
    return std::make_shared<ActivityIndicatorView>(style);
}

void ActivityIndicatorView::setStyle(ActivityIndicatorStyle style)
{
    style_ = style;
    color_ = styleColor(style);
    Rect f = frame();
    Size s = sizeThatFits({});
    // Resizes around the centre: a 20-point frame at 10 has its middle at 20, so the large style
    // moves it to 20 - 18.5 = 1.5.
    setFrame({f.midX() - s.width / 2, f.midY() - s.height / 2, s.width, s.height});
}

void ActivityIndicatorView::setHidesWhenStopped(bool v)
{
    hidesWhenStopped_ = v;
    // While it is animating only the flag changes; stopAnimating() applies it later.
    if (!animating_)
        setHidden(v);
}

void ActivityIndicatorView::startAnimating()
{
    animating_ = true;
    setHidden(false);
}

void ActivityIndicatorView::stopAnimating()
{
    animating_ = false;
    if (hidesWhenStopped_)
        setHidden(true);
}

Size ActivityIndicatorView::sizeThatFits(Size) const
{
    return style_ == ActivityIndicatorStyle::WhiteLarge ? Size{37, 37} : Size{20, 20};
}

} // namespace ui
