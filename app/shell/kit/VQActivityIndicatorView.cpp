/*
 * Puts a dark rounded square with a running spinner in the middle of a host view and takes it off
 * again. The shared instance remembers the latest box, so showing on a second view first clears
 * the box on the first. A hide works only with the view that holds the box, so a late hide from an
 * earlier page leaves the newer box alone.
 */
#include "app/shell/kit/VQActivityIndicatorView.h"

namespace {

constexpr ui::Color kBoxColor = ui::Color::rgb(20, 20, 20);

std::shared_ptr<VQActivityIndicatorView>& instance()
{
    static std::shared_ptr<VQActivityIndicatorView> shared;
    return shared;
}

} // namespace

VQActivityIndicatorView::VQActivityIndicatorView() : ui::ActivityIndicatorView(ui::ActivityIndicatorStyle::White) {}

std::shared_ptr<VQActivityIndicatorView> VQActivityIndicatorView::sharedIndicator()
{
    auto& shared = instance();
    if (!shared)
        shared = std::make_shared<VQActivityIndicatorView>();
    return shared;
}

void VQActivityIndicatorView::resetForTesting() { instance().reset(); }

void VQActivityIndicatorView::showIndicatorInView(const std::shared_ptr<ui::View>& view)
{
    // After a hide, box_ still points at the removed box, so the superview test tells whether it
    // is showing. This runs before the null check: a null view still clears the old box.
    if (box_ && box_->superview())
        box_->removeFromSuperview();
    if (!view)
        return;

    auto box = ui::View::make(ui::Rect{0, 0, kBoxSize, kBoxSize});
    box->layer().cornerRadius = kCornerRadius;
    box->setBackgroundColor(kBoxColor);
    // Stays in the middle when the view changes size.
    box->setAutoresizingMask(ui::Autoresizing::FlexibleLeftMargin | ui::Autoresizing::FlexibleRightMargin |
                             ui::Autoresizing::FlexibleTopMargin | ui::Autoresizing::FlexibleBottomMargin);
    box->setCenter(view->bounds().center());
    view->addSubview(box);

    // The visible spinner is a fresh view inside the box; the shared instance itself is not added
    // to the host.
    auto spinner = ui::ActivityIndicatorView::make(ui::ActivityIndicatorStyle::White);
    spinner->layer().cornerRadius = kCornerRadius;
    spinner->setBackgroundColor(kBoxColor);
    spinner->setFrame(ui::Rect{0, 1, kBoxSize, kBoxSize});
    spinner->setAutoresizingMask(ui::Autoresizing::FlexibleWidth);
    box->addSubview(spinner);
    spinner->startAnimating();

    box_ = std::move(box);
}

void VQActivityIndicatorView::hideIndicatorInView(const std::shared_ptr<ui::View>& view)
{
    if (box_ && view && box_->superview() == view)
        box_->removeFromSuperview();
}
