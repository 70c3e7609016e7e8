/*
 * Stretches or slides a header's picture as its table scrolls. The scroll events all turn the
 * table's offset into one pull value and hand it to place(), which sets the picture's frame and
 * the clipping. The last pull is kept so that the setters can lay the picture out again without a
 * scroll event.
 */
#include "platform/kit/ParallaxHeaderView.h"

#include "platform/ui/ImageView.h"
#include "platform/ui/ScrollView.h"

#include <algorithm>

namespace kit {

ParallaxHeaderView::ParallaxHeaderView(const ui::Rect& frame) : ui::View(frame)
{
    imageView_ = ui::ImageView::make(bounds());
    imageView_->setContentMode(ui::ContentMode::ScaleAspectFill);
    imageView_->setClipsToBounds(true);
    imageView_->setIdentifier("parallaxBackground");
    addSubview(imageView_);
    setClipsToBounds(true);
}

std::shared_ptr<ParallaxHeaderView> ParallaxHeaderView::make(const ui::Rect& frame)
{
    return std::make_shared<ParallaxHeaderView>(frame);
}

void ParallaxHeaderView::setBackgroundImage(ui::Image image) { imageView_->setImage(std::move(image)); }
const ui::Image& ParallaxHeaderView::backgroundImage() const { return imageView_->image(); }

void ParallaxHeaderView::setZoomEnabled(bool enabled)
{
    zoomEnabled_ = enabled;
    place(pull_);
}

void ParallaxHeaderView::setParallaxHeight(double height)
{
    // A negative height counts as 0, which keeps the picture still while scrolling up.
    parallaxHeight_ = std::max(0.0, height);
    place(pull_);
}

double ParallaxHeaderView::pullOf(const ui::ScrollView& scrollView)
{
    // At rest the offset equals minus the top inset. With an inset of 64, an offset of -64 gives 0
    // and -124 gives a pull of 60.
    return -(scrollView.contentOffset().y + scrollView.contentInset().top);
}

void ParallaxHeaderView::place(double pull)
{
    pull_ = pull;
    const double w = bounds().width(), h = bounds().height();
    if (pull > 0) {
        // Stretched to the top of what shows; the header must not clip it.
        setClipsToBounds(false);
        // Widening by the same ratio keeps the frame's shape: a 320 by 160 header pulled by 40
        // widens by 80, giving 400 by 200 at (-40, -40). A header without height is not widened,
        // which avoids dividing by zero.
        const double widen = zoomEnabled_ && h > 0 ? pull * w / h : 0;
        imageView_->setFrame({-widen / 2, -pull, w + widen, h + pull});
        return;
    }
    setClipsToBounds(true);
    // With a parallax height of 20, scrolling up by 30 moves the picture down 15, and scrolling up
    // by 50 stops it at 20.
    imageView_->setFrame({0, std::min(-pull / 2, parallaxHeight_), w, h});
}

void ParallaxHeaderView::scrollViewDidScroll(ui::ScrollView& scrollView) { place(pullOf(scrollView)); }

void ParallaxHeaderView::scrollViewWillBeginDragging(ui::ScrollView& scrollView) { place(pullOf(scrollView)); }

void ParallaxHeaderView::scrollViewDidEndDragging(ui::ScrollView& scrollView, bool)
{
    place(pullOf(scrollView));
    // Checked only on release and after place() has stored the current pull, so passing the
    // threshold during a drag reports nothing.
    if (pull_ >= kRefreshPull && refreshHandler_) {
        auto handler = refreshHandler_; // the handler may replace itself
        handler();
    }
}

void ParallaxHeaderView::scrollViewDidEndDecelerating(ui::ScrollView& scrollView) { place(pullOf(scrollView)); }

} // namespace kit
