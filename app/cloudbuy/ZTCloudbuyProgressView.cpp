/*
 * Draws a bar from two nested plain views: a grey track and, inside it, an orange fill whose width
 * is the shown share. setFrame sizes both, while setProgress takes its width from the track's
 * current bounds, so it has to run again after each change of frame.
 */
#include "app/cloudbuy/ZTCloudbuyProgressView.h"

#include "app/shell/categories/UIColor+RWColor.h"

#include <algorithm>
#include <cmath>

ZTCloudbuyProgressView::ZTCloudbuyProgressView()
{
    baseView_ = ui::View::make();
    baseView_->setBackgroundColor(RWColor::colorWithHex("f5f5f5", 1));
    addSubview(baseView_);
    progressView_ = ui::View::make();
    progressView_->setBackgroundColor(RWColor::colorWithHex("f7943d", 1));
    baseView_->addSubview(progressView_);
}

std::shared_ptr<ZTCloudbuyProgressView> ZTCloudbuyProgressView::make()
{
    return std::make_shared<ZTCloudbuyProgressView>();
}

void ZTCloudbuyProgressView::setFrame(const ui::Rect& frame)
{
    ui::View::setFrame(frame);
    baseView_->setFrame({bounds().origin.x, 0, frame.size.width, kTrackHeight});
    // The fill has no radius of its own; clipping to the track is what rounds its ends.
    baseView_->setClipsToBounds(true);
    baseView_->layer().cornerRadius = kCornerRadius;
    progressView_->setFrame(baseView_->bounds());
}

void ZTCloudbuyProgressView::setProgress(float progress)
{
    progress_ = progress;
    // NaN > 1 is false, so NaN needs its own test; without it the fill would drop to width 0
    // instead of staying as it was.
    if (std::isnan(progress) || progress > 1)
        return;
    // Below 0 (counts that contradict each other): an empty track.
    const auto track = baseView_->bounds();
    // On a track 200 wide, 0.25 gives a fill of 50 and -0.5 gives 0.
    const double width = std::max(0.0f, progress) * track.size.width;
    progressView_->setFrame({track.origin.x, track.origin.y, width, track.size.height});
}
