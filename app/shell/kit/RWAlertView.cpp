/*
 * Lays a translucent veil over a host view and centres one framed box on it. The box is placed by
 * the veil's current size, which show() takes from the host, so a veil built without a frame has
 * to be shown before setContentView(). Closing detaches the box first and then the veil.
 */
#include "app/shell/kit/RWAlertView.h"

RWAlertView::RWAlertView() : RWAlertView(ui::Rect{}) {}

RWAlertView::RWAlertView(const ui::Rect& frame) : ui::View(frame) { setBackgroundColor(ui::Color::clear()); }

void RWAlertView::show(const std::shared_ptr<ui::View>& view)
{
    if (!view)
        return;
    // In the view's own space, so it covers it wherever the view sits.
    setFrame(view->bounds());
    setBackgroundColor(kVeilColor);
    view->addSubview(sharedAs<ui::View>());
}

void RWAlertView::setContentView(const std::shared_ptr<ui::View>& contentView)
{
    contentView_ = contentView;
    if (!contentView)
        return;
    contentView->setCenter(bounds().center());
    contentView->layer().cornerRadius = kCornerRadius;
    contentView->setClipsToBounds(true);
    contentView->layer().borderWidth = 1;
    contentView->layer().borderColor = kBorderColor;
    addSubview(contentView);
}

void RWAlertView::hidden(const std::shared_ptr<ui::View>& view)
{
    if (!view || superview() != view)
        return;
    // A copy, since each removal changes the list of subviews being walked.
    const auto subviews = this->subviews();
    for (const auto& subview : subviews)
        subview->removeFromSuperview();
    removeFromSuperview();
}
