/*
 * Shows pop-up content on a full-screen mask that the handle creates once and reuses. A show
 * attaches the mask to the window, renews the tap recognizer and adds the content. A tap action
 * binds to the current recognizer, so it has to be set again after each show.
 */
#include "app/shell/kit/RWMasksView.h"

#include "platform/ui/Application.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Window.h"

std::shared_ptr<RWMasksView> RWMasksView::masksview() { return std::make_shared<RWMasksView>(); }

void RWMasksView::masksviewWithContentView(const std::shared_ptr<ui::View>& contentView)
{
    if (!masksview_) {
        masksview_ = masksview();
        masksview_->setBackgroundColor(ui::Color::clear());
        masksview_->setFrame(ui::Screen::main().bounds());
    }
    // The first window, not the key one: alert windows come and go above it.
    const auto& windows = ui::Application::shared().windows();
    if (!windows.empty())
        windows.front()->addSubview(masksview_);

    tapGesture_ = std::make_shared<ui::TapGestureRecognizer>();
    tapGesture_->numberOfTapsRequired = 1;
    tapGesture_->numberOfTouchesRequired = 1;
    masksview_->addGestureRecognizer(tapGesture_);

    setContentView(contentView);
}

// Before the first show there is no mask, so the view is only remembered and not displayed.
void RWMasksView::setContentView(const std::shared_ptr<ui::View>& contentView)
{
    contentView_ = contentView;
    if (masksview_ && contentView)
        masksview_->addSubview(contentView);
}

void RWMasksView::setMasksBackgroundColor(const ui::Color& color)
{
    if (masksview_)
        masksview_->setBackgroundColor(color);
}

void RWMasksView::removemasksview()
{
    if (!masksview_)
        return;
    // Copied because removing a view alters the mask's own list during the loop.
    const auto subviews = masksview_->subviews();
    for (const auto& view : subviews)
        view->removeFromSuperview();
    masksview_->removeFromSuperview();
}
